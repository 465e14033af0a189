/*
 * Builds the form of the panoramic slices report and turns its controls into a PanoramicPrintData.
 * The practice and additional information groups are made here and stacked with the patient group,
 * slices row and buttons inherited from the base class. GetData reads the edits which those group
 * builders create, so the layout must have been built before it is called.
 */
#include "tovo/components/PrintWizard.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Files.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

constexpr int PreviewWidth = 113;
constexpr int PreviewHeight = 83;

} // namespace

PrintWizard::PrintWizard(Studies::Study* shown, QWidget* parent, bool examTypeMode) : BasePrintWizard(shown, parent)
{
    // Calling tr through BasePrintWizard bypasses this class's own translation context; a plain tr
    // would look the texts up under PrintWizard.
    setWindowTitle(BasePrintWizard::tr("Panoramic slices report"));
    // Init is called here, not left to the base constructor: while that one runs, a virtual call
    // cannot reach this class's BuildLayout.
    Init(examTypeMode);
}

void PrintWizard::BuildLayout(bool examTypeMode)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreatePracticeGroup());
    layout->addWidget(CreatePatientGroup(examTypeMode));
    layout->addWidget(CreateAdditionalInfoGroup());
    layout->addLayout(CreateSlicesRow());
    layout->addWidget(CreateButtons(), 0, Qt::AlignBottom);
}

QGroupBox* PrintWizard::CreatePracticeGroup()
{
    auto* group = new QGroupBox(BasePrintWizard::tr("Practice"), this);
    auto* row = new QHBoxLayout(group);
    auto* form = new QFormLayout;
    logoEdit = new QLineEdit(group);
    // Read-only, so that the user can change the path only through Browse, which stores it after
    // the picture has loaded.
    logoEdit->setReadOnly(true);
    auto* browse = new QPushButton(BasePrintWizard::tr("Browse"), group);
    connect(browse, &QPushButton::clicked, this, &PrintWizard::Browse);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(logoEdit);
    logoRow->addWidget(browse);
    form->addRow(BasePrintWizard::tr("Logo:"), logoRow);
    practiceNameEdit = new QLineEdit(group);
    practiceNameEdit->setObjectName(QStringLiteral("practiceNameEdit"));
    form->addRow(BasePrintWizard::tr("Name:"), practiceNameEdit);
    addressEdit = new QLineEdit(group);
    addressEdit->setObjectName(QStringLiteral("addressEdit"));
    form->addRow(BasePrintWizard::tr("Addres:"), addressEdit);
    row->addLayout(form);
    logoPreview = new QLabel(group);
    logoPreview->setFixedSize(PreviewWidth, PreviewHeight);
    // A new pixmap has undefined contents, so it is filled before it serves as the placeholder for
    // a logo.
    QPixmap black(PreviewWidth, PreviewHeight);
    black.fill(Qt::black);
    logoPreview->setPixmap(black);
    row->addWidget(logoPreview);
    return group;
}

QGroupBox* PrintWizard::CreateAdditionalInfoGroup()
{
    auto* group = new QGroupBox(BasePrintWizard::tr("Additional information"), this);
    auto* row = new QHBoxLayout(group);
    additionalInfoEdit = new QTextEdit(group);
    additionalInfoEdit->setObjectName(QStringLiteral("additionalInfoEdit"));
    row->addWidget(additionalInfoEdit);
    return group;
}

PanoramicPrintData PrintWizard::GetData() const
{
    PanoramicPrintData data;
    ReadData(data);
    data.logoPath = logoEdit->text();
    data.practiceName = practiceNameEdit->text();
    data.practiceAddress = addressEdit->text();
    data.additionalInformation = additionalInfoEdit->toPlainText();
    return data;
}

void PrintWizard::Browse()
{
    using ApplicationSettings::Settings;
    const QString path = QFileDialog::getOpenFileName(this, BasePrintWizard::tr("Select image"),
                                                      QString::fromStdWString(Settings::Instance().GetOpenPath()),
                                                      BasePrintWizard::tr("Image files (*.png)"));
    // The path is empty when the user cancels; the logo and the remembered folder then stay as
    // they were.
    if (path.isEmpty())
        return;
    // The folder is remembered before the picture is loaded, so the next file dialog starts there
    // even if this file turns out to be unreadable.
    Settings::Instance().SetOpenPath(Utils::GetFolder(path.toStdWString()));
    const QPixmap picture(path);
    // A file that cannot be decoded gives a null pixmap. Leaving here keeps both the old preview
    // and the old path, so the two still belong together.
    if (picture.isNull())
        return;
    // The picture is fitted inside the preview without distortion: 400 by 400 becomes 83 by 83,
    // limited by the height. The path refers to the unscaled file.
    logoPreview->setPixmap(picture.scaled(PreviewWidth, PreviewHeight, Qt::KeepAspectRatio, Qt::FastTransformation));
    logoEdit->setText(path);
}

} // namespace Tovo::Components
