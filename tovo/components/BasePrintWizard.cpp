/*
 * Builds the controls shared by the print wizards, fills them from the study and reads them back
 * into a PrintData. Init runs the wizard's BuildLayout first and FillFromStudy second, so
 * BuildLayout has to create the patient group, whose boxes are then filled without a null check.
 * ReadData also needs the row of slices.
 */
#include "tovo/components/BasePrintWizard.h"

#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/PatientName.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <limits>
#include <vector>

namespace Tovo::Components {

namespace {

QDoubleSpinBox* ValueBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // The range is set because a QDoubleSpinBox otherwise stops at 99.99 and would cut larger
    // values.
    box->setRange(0.0, std::numeric_limits<double>::max());
    return box;
}

// Reads the number with a decimal point whatever the user's locale is; empty or unreadable text
// gives 0.
double Number(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toDouble();
}

} // namespace

// Leaves the controls to Init, because a virtual call from this constructor would not reach the
// derived wizard's BuildLayout.
BasePrintWizard::BasePrintWizard(Studies::Study* shown, QWidget* parent) : QDialog(parent), study(shown) {}

void BasePrintWizard::Init(bool examTypeMode)
{
    BuildLayout(examTypeMode);
    FillFromStudy();
}

// Has the container work out the section placements and counts them; without a study the count is
// 0.
int BasePrintWizard::CrossSectionCount(const Studies::Study* study)
{
    if (!study)
        return 0;
    std::vector<Layers::SectionPlacement> positions;
    const float offsets[2] = {0.0f, 0.0f};
    study->GetLayerContainer().CreatePanoramicSlices(nullptr, 1.0f, offsets, positions, 0, true);
    return static_cast<int>(positions.size());
}

QGroupBox* BasePrintWizard::CreatePatientGroup(bool examTypeMode)
{
    auto* group = new QGroupBox(tr("Patient"), this);
    auto* form = new QFormLayout(group);
    nameEdit = new QLineEdit(group);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setMinimumWidth(nameEdit->width() * 5 / 2);
    form->addRow(tr("Name:"), nameEdit);
    examTypeEdit = new QLineEdit(examType, group);
    examTypeEdit->setObjectName(QStringLiteral("examTypeEdit"));
    // The birth date without a time; the scan time to the second, whether or not the locale's
    // format shows seconds.
    birthDateEdit = new QDateTimeEdit(group);
    birthDateEdit->setObjectName(QStringLiteral("birthDateEdit"));
    birthDateEdit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    scanDateEdit = new QDateTimeEdit(group);
    scanDateEdit->setObjectName(QStringLiteral("scanDateEdit"));
    QString format = QLocale().dateTimeFormat(QLocale::ShortFormat);
    // For example, "dd.MM.yyyy HH:mm" becomes "dd.MM.yyyy HH:mm:ss".
    if (!format.contains(QStringLiteral("ss")))
        format.replace(QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss"));
    scanDateEdit->setDisplayFormat(format);
    // The exam type and both dates are created in either mode, so FillFromStudy and ReadData can
    // use them unconditionally. Those left out of the form must be hidden, or they would appear
    // unplaced on top of the group.
    if (examTypeMode) {
        form->addRow(tr("Exam type:"), examTypeEdit);
        birthDateEdit->hide();
        scanDateEdit->hide();
    } else {
        form->addRow(tr("Date of birth:"), birthDateEdit);
        form->addRow(tr("Date of scanning:"), scanDateEdit);
        examTypeEdit->hide();
    }
    dosageBox = ValueBox(group);
    dosageBox->setObjectName(QStringLiteral("dosageBox"));
    form->addRow(tr("Dosage [mGyCm<sup>2</sup>]:"), dosageBox);
    kVBox = ValueBox(group);
    form->addRow(QStringLiteral("kV:"), kVBox);
    mABox = ValueBox(group);
    form->addRow(QStringLiteral("mA:"), mABox);
    return group;
}

QLayout* BasePrintWizard::CreateSlicesRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Print slices:"), this));
    row->addWidget(new QLabel(tr("From"), this));
    const int count = CrossSectionCount(study);
    fromBox = new QSpinBox(this);
    fromBox->setObjectName(QStringLiteral("fromBox"));
    // The user counts slices from 1. For a count of 0 Qt reduces the range to the single value 1.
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
    connect(allBox, &QCheckBox::stateChanged, this, &BasePrintWizard::AllStateChanged);
    row->addWidget(allBox, 0, Qt::AlignRight);
    return row;
}

QWidget* BasePrintWizard::CreateButtons()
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

void BasePrintWizard::FillFromStudy()
{
    // Without a study the controls keep their initial values and can still be filled in by hand.
    if (!study)
        return;
    const Layers::LayerContainer& volume = study->GetLayerContainer();
    nameEdit->setText(QString::fromStdString(
        Layers::PatientNameGivenNameFirst(volume.GetPatientLastName(), volume.GetPatientFirstName())));
    // Text in another form gives an invalid date, which the edit ignores, keeping the date it had.
    birthDateEdit->setDate(
        QDate::fromString(QString::fromStdString(volume.GetPatientBirthDate()), QStringLiteral("yyyy.MM.dd")));
    // A valid date with an unreadable time is shown as midnight of that day.
    scanDateEdit->setDateTime(
        QDateTime(QDate::fromString(QString::fromStdString(volume.GetStudyDate()), QStringLiteral("yyyy.MM.dd")),
                  QTime::fromString(QString::fromStdString(volume.GetStudyTime()), QStringLiteral("HH:mm:ss"))));
    dosageBox->setValue(Number(volume.GetDoseAreaProduct()) * 10.0);
    kVBox->setValue(Number(volume.GetKVP()));
    mABox->setValue(Number(volume.GetTubeCurrent()));
}

void BasePrintWizard::ReadData(PrintData& data) const
{
    data.study = study;
    data.patientName = nameEdit->text();
    data.birthDate = birthDateEdit->date();
    data.scanTime = scanDateEdit->dateTime();
    data.examType = examTypeEdit->text();
    data.dosage = dosageBox->value();
    data.tubeVoltage = kVBox->value();
    data.tubeCurrent = mABox->value();
    // The boxes count from 1 and PrintData from 0: slices 3 to 5 are passed on as 2 to 4.
    data.firstSlice = fromBox->value() - 1;
    data.lastSlice = toBox->value() - 1;
    data.allSlices = allBox->isChecked();
}

// Runs on checking and on unchecking, and both set the full range. After unchecking, the boxes can
// be edited again but start from 1 and the last slice, not from the range chosen before.
void BasePrintWizard::AllStateChanged(int state)
{
    fromBox->setEnabled(state != Qt::Checked);
    toBox->setEnabled(state != Qt::Checked);
    fromBox->setValue(1);
    toBox->setValue(CrossSectionCount(study));
}

} // namespace Tovo::Components
