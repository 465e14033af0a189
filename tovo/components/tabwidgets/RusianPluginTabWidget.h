#pragma once
// The tab of the Russian orthodontic medical card: fills in the card of the study's active scene
// in the card wizard, prints the card, its measurement report and the report of a cephalogram,
// and sets the colours with which the wizard marks how completely each item is filled.
#include "tovo/components/TabVisibility.h"

#include <array>

class QLabel;
class QPushButton;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class ColorPickWidget;

class RusianPluginTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    RusianPluginTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The open study, or null.
    void SetStudy(Studies::Study* study);
    /// Switches every control: true exactly while a study is open.
    void SetControlsEnabled(bool enabled);

public slots:
    /// Runs the card wizard on the active scene's card (made, with the patient's names, when the
    /// scene has none); the names typed in the card become the patient's where they are filled.
    void BeginFillCardClickedSlot();
    /// The swatches' colours become the card colours of this run of the program.
    void SaveColors();
    void GenerateMeasurementPDF();
    void GenerateCardPDF();
    /// Offers the pictures whose cephalometry is complete and meant for the card, and writes the
    /// report of the chosen one beside the study file, then opens it.
    void GenerateCefalometryPDF();

private:
    Studies::Study* m_Study = nullptr;
    QPushButton* m_FillButton = nullptr;
    /// Filled, not filled, partly filled, not applicable.
    std::array<QLabel*, 4> m_ColourLabels{};
    std::array<ColorPickWidget*, 4> m_ColourPickers{};
    QPushButton* m_CardButton = nullptr;
    QPushButton* m_ReportButton = nullptr;
    QPushButton* m_CephalometryButton = nullptr;
};

} // namespace Tovo::Components
