#include "tovo/components/tabwidgets/RusianPluginTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/russiancard/RusianMeasurementReport.h"
#include "tovo/components/rusiancardwizard/RusianCardWizard.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

QColor* CardColour(std::size_t index)
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    QColor* colours[] = {&settings.cardFilledColor, &settings.cardNotFilledColor, &settings.cardPartlyFilledColor,
                         &settings.cardNotApplicableColor};
    return colours[index];
}

/// A name is carried over only when it holds something, so that an empty one never blanks the
/// other record's.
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
    connect(m_CardButton, &QPushButton::clicked, this, &RusianPluginTabWidget::GenerateCardPDF);
    connect(m_ReportButton, &QPushButton::clicked, this, &RusianPluginTabWidget::GenerateMeasurementPDF);
    layout->addWidget(m_CardButton);
    layout->addWidget(m_ReportButton);
    layout->addStretch(1);
    setWidget(contents);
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
}

void RusianPluginTabWidget::BeginFillCardClickedSlot()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    Studies::RusianCardData* card = scene->GetRusianCardData();
    if (!card) {
        card = new Studies::RusianCardData();
        scene->SetRusianCardData(card);
    }
    Studies::PersonalInformation* patient = m_Study->GetPersonalInformation();
    if (patient) {
        CopyFilled(patient->name, card->FirstName);
        CopyFilled(patient->surname, card->Surname);
    }
    {
        RusianCardWizard wizard(m_Study, card, QString::fromUtf8(u8"МЕДИЦИНСКАЯ КАРТА"));
        wizard.exec();
    }
    if (patient) {
        CopyFilled(card->FirstName, patient->name);
        CopyFilled(card->Surname, patient->surname);
    }
    m_Study->NotifyModified();
}

void RusianPluginTabWidget::SaveColors()
{
    for (std::size_t index = 0; index < m_ColourPickers.size(); ++index) {
        QColor colour = m_ColourPickers[index]->GetColor();
        colour.setAlpha(255);
        *CardColour(index) = colour;
    }
}

void RusianPluginTabWidget::GenerateMeasurementPDF()
{
    if (!m_Study || !m_Study->GetActiveGeometry())
        return;
    QString error;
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

} // namespace Tovo::Components
