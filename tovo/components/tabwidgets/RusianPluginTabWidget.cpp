/*
 * Lets the user fill in, colour and print the medical card of the open study. The slots for
 * filling and printing reach the study through a borrowed pointer and return silently when there
 * is no study or no active geometry. Filling carries the patient's names into the card, runs the
 * wizard and carries the names back. The colours live in the shared settings, which the
 * constructor reads and a click on a picker writes. Storing a study does not enable the controls;
 * that takes a separate call to SetControlsEnabled.
 */
#include "tovo/components/tabwidgets/RusianPluginTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/pictures/PicturePickDialog.h"
#include "tovo/components/russiancard/RusianMeasurementReport.h"
#include "tovo/components/rusiancardwizard/RusianCardWizard.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Platform.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// The order here must match the captions in the constructor: index 2, for example, is "Partly
// filled" in both. The pointer leads into the settings singleton, so writing through it changes
// the setting itself. The index is not checked and must stay below 4.
QColor* CardColour(std::size_t index)
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    QColor* colours[] = {&settings.cardFilledColor, &settings.cardNotFilledColor, &settings.cardPartlyFilledColor,
                         &settings.cardNotApplicableColor};
    return colours[index];
}

/// A name is carried into the card only when it holds something, so that an empty one never
/// blanks the card's.
void CopyFilled(const std::wstring& from, std::wstring& to)
{
    if (!from.empty() && &from != &to)
        to = from;
}

} // namespace

RusianPluginTabWidget::RusianPluginTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName(QStringLiteral("Russian card"));
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    m_FillButton = new QPushButton(tr("Fill in the medical card"), contents);
    connect(m_FillButton, &QPushButton::clicked, this, &RusianPluginTabWidget::BeginFillCardClickedSlot);
    layout->addWidget(m_FillButton);

    auto* colours = new QGridLayout();
    const QString captions[] = {tr("Filled"), tr("Not filled"), tr("Partly filled"), tr("Not applicable")};
    for (std::size_t index = 0; index < m_ColourPickers.size(); ++index) {
        m_ColourLabels[index] = new QLabel(captions[index], contents);
        m_ColourPickers[index] = new ColorPickWidget(contents, true);
        m_ColourPickers[index]->setFixedSize(40, 20);
        // Only red, green and blue reach the picker, so the alpha of the stored colour is not
        // shown.
        const QColor colour = *CardColour(index);
        m_ColourPickers[index]->SetColor(colour.red(), colour.green(), colour.blue());
        connect(m_ColourPickers[index], &ColorPickWidget::clicked, this, &RusianPluginTabWidget::SaveColors);
        const int row = static_cast<int>(index);
        colours->addWidget(m_ColourLabels[index], row, 0);
        colours->addWidget(m_ColourPickers[index], row, 1);
    }
    layout->addLayout(colours);

    m_CardButton = new QPushButton(tr("Print the medical card"), contents);
    m_ReportButton = new QPushButton(tr("Print the measurement report"), contents);
    m_CephalometryButton = new QPushButton(tr("Print the cephalometry report"), contents);
    connect(m_CardButton, &QPushButton::clicked, this, &RusianPluginTabWidget::GenerateCardPDF);
    connect(m_ReportButton, &QPushButton::clicked, this, &RusianPluginTabWidget::GenerateMeasurementPDF);
    connect(m_CephalometryButton, &QPushButton::clicked, this, &RusianPluginTabWidget::GenerateCefalometryPDF);
    layout->addWidget(m_CardButton);
    layout->addWidget(m_ReportButton);
    layout->addWidget(m_CephalometryButton);
    layout->addStretch(1);
    setWidget(contents);
    // The controls start disabled because no study is set yet.
    SetControlsEnabled(false);
}

void RusianPluginTabWidget::SetStudy(Studies::Study* study) { m_Study = study; }

void RusianPluginTabWidget::SetControlsEnabled(bool enabled)
{
    m_FillButton->setEnabled(enabled);
    for (std::size_t index = 0; index < m_ColourPickers.size(); ++index) {
        m_ColourLabels[index]->setEnabled(enabled);
        m_ColourPickers[index]->setEnabled(enabled);
    }
    m_CardButton->setEnabled(enabled);
    m_ReportButton->setEnabled(enabled);
    m_CephalometryButton->setEnabled(enabled);
}

void RusianPluginTabWidget::BeginFillCardClickedSlot()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    Studies::RusianCardData* card = scene->GetRusianCardData();
    // A new card is attached to the scene before the wizard opens, so the scene holds it however
    // the wizard is closed. This slot never deletes it.
    if (!card) {
        card = new Studies::RusianCardData();
        scene->SetRusianCardData(card);
    }
    Studies::PersonalInformation* patient = m_Study->GetPersonalInformation();
    if (patient) {
        // A filled patient name wins over the card's: patient "Anna" replaces card "Ann", while an
        // empty patient name leaves "Ann" in place.
        CopyFilled(patient->name, card->FirstName);
        CopyFilled(patient->surname, card->Surname);
    }
    {
        // The inner block destroys the wizard before the names are read back. The result of exec
        // is not examined, so the steps after it run on cancel too.
        RusianCardWizard wizard(m_Study, card, QString::fromUtf8(u8"МЕДИЦИНСКАЯ КАРТА"));
        wizard.exec();
    }
    if (patient) {
        // The card's names are the patient's now, a name cleared in the wizard included.
        patient->name = card->FirstName;
        patient->surname = card->Surname;
    }
    m_Study->NotifyModified();
}

// One slot serves every picker and stores all the colours, whichever was clicked.
void RusianPluginTabWidget::SaveColors()
{
    for (std::size_t index = 0; index < m_ColourPickers.size(); ++index) {
        QColor colour = m_ColourPickers[index]->GetColor();
        // Makes the stored colour opaque whatever alpha the picker returns.
        colour.setAlpha(255);
        *CardColour(index) = colour;
    }
}

void RusianPluginTabWidget::GenerateMeasurementPDF()
{
    if (!m_Study || !m_Study->GetActiveGeometry())
        return;
    QString error;
    // Success is silent; on failure the text that Write left in error is shown.
    if (!RusianMeasurementReport::Write(*m_Study, error))
        QMessageBox::warning(this, tr("Error"), error);
}

void RusianPluginTabWidget::GenerateCardPDF()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    if (!scene->GenerateRusianCard(m_Study)) {
        Utils::WriteLog("RusianPluginTabWidget::GenerateCardPDF card not written (1)");
        QMessageBox::warning(this, tr("Error"), tr("The medical card could not be written."));
    }
}

void RusianPluginTabWidget::GenerateCefalometryPDF()
{
    if (!m_Study || !m_Study->GetActiveGeometry())
        return;
    // A cephalogram qualifies once every landmark of its analysis is placed and the analysis is
    // one meant for the card.
    PicturePickDialog dialog(
        m_Study,
        [](Images::InternalImage& picture) {
            // The null test comes first, so a picture without an analysis is rejected before its
            // landmarks are looked at.
            const Cephalometry::Cephalometry* analysis = picture.GetCephalometry();
            return analysis && analysis->AreAllPointsPlaced() && analysis->GetUseR();
        },
        this);
    dialog.setObjectName(QStringLiteral("cephalogramPick"));
    dialog.setWindowTitle(tr("Cephalometry report"));
    // Keep this order: the dialog is built, the study updates its pictures, and only then is the
    // number of offered pictures read.
    m_Study->UpdatePictures();
    // With nothing to offer, the user gets a message instead of an empty dialog.
    if (dialog.GetOfferedCount() == 0) {
        QMessageBox::critical(nullptr, tr("Error"), tr("No cephalometry has been made"), QMessageBox::Ok);
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    Images::InternalImage* picture = dialog.GetChosen();
    if (!picture)
        return;
    QString error;
    // The analysis is used without a null test because the dialog's filter accepts only pictures
    // that have one.
    if (!picture->GetCephalometry()->GenerateCardReport(*m_Study, *picture, error)) {
        QMessageBox::warning(this, tr("Error"), error);
        return;
    }
    // The path is derived again from the study's path rather than returned by the report, so
    // CardReportPath must agree with where GenerateCardReport writes. The document is opened only
    // after a successful write.
    const std::wstring written = Cephalometry::Cephalometry::CardReportPath(m_Study->GetStudyPath());
    Utils::Platform::OpenDocument(QString::fromStdWString(written));
}

} // namespace Tovo::Components
