#include "tovo/components/PrintWizard.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <limits>
#include <vector>

namespace Tovo::Components {

namespace {

constexpr int PreviewWidth = 113;
constexpr int PreviewHeight = 83;

QDoubleSpinBox* ValueBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, std::numeric_limits<double>::max());
    return box;
}

double Number(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toDouble();
}

} // namespace

PrintWizard::PrintWizard(Studies::Study* shown, QWidget* parent) : QDialog(parent), study(shown)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreatePracticeGroup());
    layout->addWidget(CreatePatientGroup());
    layout->addWidget(CreateAdditionalInfoGroup());
    layout->addLayout(CreateSlicesRow());
    layout->addWidget(CreateButtons(), 0, Qt::AlignBottom);
    FillFromStudy();
}

int PrintWizard::CrossSectionCount(const Studies::Study* study)
{
    if (!study)
        return 0;
    std::vector<Layers::SectionPlacement> positions;
    const float offsets[2] = {0.0f, 0.0f};
    study->GetLayerContainer().CreatePanoramicSlices(nullptr, 1.0f, offsets, positions, 0, true);
    return static_cast<int>(positions.size());
}

QGroupBox* PrintWizard::CreatePracticeGroup()
{
    auto* group = new QGroupBox(tr("Practice"), this);
    auto* row = new QHBoxLayout(group);
    auto* form = new QFormLayout;
    logoEdit = new QLineEdit(group);
    logoEdit->setReadOnly(true);
    auto* browse = new QPushButton(tr("Browse"), group);
    connect(browse, &QPushButton::clicked, this, &PrintWizard::Browse);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logoEdit);
    logoRow->addWidget(browse);
    form->addRow(tr("Logo:"), logoRow);
    practiceNameEdit = new QLineEdit(group);
    practiceNameEdit->setObjectName(QStringLiteral("practiceNameEdit"));
    form->addRow(tr("Name:"), practiceNameEdit);
    addressEdit = new QLineEdit(group);
    addressEdit->setObjectName(QStringLiteral("addressEdit"));
    form->addRow(tr("Addres:"), addressEdit);
    row->addLayout(form);
    logoPreview = new QLabel(group);
    logoPreview->setFixedSize(PreviewWidth, PreviewHeight);
    QPixmap black(PreviewWidth, PreviewHeight);
    black.fill(Qt::black);
    logoPreview->setPixmap(black);
    row->addWidget(logoPreview);
    return group;
}

QGroupBox* PrintWizard::CreatePatientGroup()
{
    auto* group = new QGroupBox(tr("Patient"), this);
    auto* form = new QFormLayout(group);
    nameEdit = new QLineEdit(group);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setMinimumWidth(nameEdit->width() * 5 / 2);
    form->addRow(tr("Name:"), nameEdit);
    // The birth date without a time; the scan time to the second, whether or not the locale's
    // format shows seconds.
    QString format = QLocale().dateTimeFormat(QLocale::ShortFormat);
    birthDateEdit = new QDateTimeEdit(group);
    birthDateEdit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    form->addRow(tr("Date of birth:"), birthDateEdit);
    scanDateEdit = new QDateTimeEdit(group);
    if (!format.contains(QStringLiteral("ss")))
        format.replace(QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss"));
    scanDateEdit->setDisplayFormat(format);
    form->addRow(tr("Date of scanning:"), scanDateEdit);
    dosageBox = ValueBox(group);
    dosageBox->setObjectName(QStringLiteral("dosageBox"));
    form->addRow(tr("Dosage [mGyCm<sup>2</sup>]:"), dosageBox);
    kVBox = ValueBox(group);
    form->addRow(QStringLiteral("kV:"), kVBox);
    mABox = ValueBox(group);
    form->addRow(QStringLiteral("mA:"), mABox);
    return group;
}

QGroupBox* PrintWizard::CreateAdditionalInfoGroup()
{
    auto* group = new QGroupBox(tr("Additional information"), this);
    auto* row = new QHBoxLayout(group);
    additionalInfoEdit = new QTextEdit(group);
    additionalInfoEdit->setObjectName(QStringLiteral("additionalInfoEdit"));
    row->addWidget(additionalInfoEdit);
    return group;
}

QLayout* PrintWizard::CreateSlicesRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Print slices:"), this));
    row->addWidget(new QLabel(tr("From"), this));
    const int count = CrossSectionCount(study);
    fromBox = new QSpinBox(this);
    fromBox->setObjectName(QStringLiteral("fromBox"));
    fromBox->setRange(1, count);
    fromBox->setValue(1);
    row->addWidget(fromBox);
    row->addWidget(new QLabel(tr("To"), this));
    toBox = new QSpinBox(this);
    toBox->setObjectName(QStringLiteral("toBox"));
    toBox->setRange(1, count);
    toBox->setValue(1);
    row->addWidget(toBox);
    allBox = new QCheckBox(tr("All"), this);
    connect(allBox, &QCheckBox::stateChanged, this, &PrintWizard::AllStateChanged);
    row->addWidget(allBox, 0, Qt::AlignRight);
    return row;
}

QWidget* PrintWizard::CreateButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    QPushButton* next = buttons->addButton(tr("Next"), QDialogButtonBox::AcceptRole);
    next->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

void PrintWizard::FillFromStudy()
{
    if (!study)
        return;
    const Layers::LayerContainer& volume = study->GetLayerContainer();
    nameEdit->setText(QStringLiteral("%1 %2").arg(QString::fromStdString(volume.GetPatientFirstName()),
                                                  QString::fromStdString(volume.GetPatientLastName())));
    birthDateEdit->setDate(
        QDate::fromString(QString::fromStdString(volume.GetPatientBirthDate()), QStringLiteral("yyyy.MM.dd")));
    scanDateEdit->setDateTime(
        QDateTime(QDate::fromString(QString::fromStdString(volume.GetStudyDate()), QStringLiteral("yyyy.MM.dd")),
                  QTime::fromString(QString::fromStdString(volume.GetStudyTime()), QStringLiteral("HH:mm:ss"))));
    dosageBox->setValue(Number(volume.GetDoseAreaProduct()) * 10.0);
    kVBox->setValue(Number(volume.GetKVP()));
    mABox->setValue(Number(volume.GetTubeCurrent()));
}

PanoramicPrintData PrintWizard::GetData() const
{
    PanoramicPrintData data;
    data.study = study;
    data.patientName = nameEdit->text();
    data.birthDate = birthDateEdit->date();
    data.scanTime = scanDateEdit->dateTime();
    data.examType = examType;
    data.dosage = dosageBox->value();
    data.tubeVoltage = kVBox->value();
    data.tubeCurrent = mABox->value();
    data.firstSlice = fromBox->value() - 1;
    data.lastSlice = toBox->value() - 1;
    data.allSlices = allBox->isChecked();
    data.logoPath = logoEdit->text();
    data.practiceName = practiceNameEdit->text();
    data.practiceAddress = addressEdit->text();
    data.additionalInformation = additionalInfoEdit->toPlainText();
    return data;
}

void PrintWizard::AllStateChanged(int state)
{
    fromBox->setEnabled(state != Qt::Checked);
    toBox->setEnabled(state != Qt::Checked);
    fromBox->setValue(1);
    toBox->setValue(CrossSectionCount(study));
}

void PrintWizard::Browse()
{
    using ApplicationSettings::Settings;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Select image"), QString::fromStdWString(Settings::Instance().GetOpenPath()),
                                     tr("Image files (*.png)"));
    if (path.isEmpty())
        return;
    Settings::Instance().SetOpenPath(QFileInfo(path).absolutePath().toStdWString());
    const QPixmap picture(path);
    if (picture.isNull())
        return;
    logoPreview->setPixmap(picture.scaled(PreviewWidth, PreviewHeight, Qt::KeepAspectRatio, Qt::FastTransformation));
    logoEdit->setText(path);
}

} // namespace Tovo::Components
