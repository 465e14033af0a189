/*
 * Combines open bite and overbite in one exclusive button group, so choosing one clears the other.
 * Buttons 0 and 1 belong to the open bite and the rest to the overbite, and the setter and getters
 * convert between group positions and the two separate values. The score of a measured open bite
 * comes from the inherited measurement list, which this class supplies with its kind test and its
 * thresholds.
 */
#include "tovo/components/PARIndexOverbiteWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/OverbiteMeasurement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

namespace Tovo::Components {

PARIndexOverbiteWidget::PARIndexOverbiteWidget(QWidget* parent) : PARIndexMeasuredPanel(tr("Overbite"), parent)
{
    setObjectName(QStringLiteral("PARIndexOverbiteWidget"));
    m_Choice = AddChoice(tr("Open bite or overbite"),
                         {QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "No open bite"),
                          QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Open bite scored from the measurement"),
                          QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Overbite up to a third of the lower incisor"),
                          QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Overbite a third to two thirds"),
                          QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Overbite over two thirds"),
                          QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Overbite of the full tooth or more")});
    AddMeasurementControls(tr("Measure overbite"));
    // AddMeasurementControls creates m_Show and m_Make, so the connections have to follow it.
    connect(m_Show, &QPushButton::clicked, this, &PARIndexOverbiteWidget::ShowOverbiteButtonClicked);
    connect(m_Make, &QPushButton::clicked, this, &PARIndexOverbiteWidget::MakeOverbiteButtonClicked);
}

// This overload hides the base class's SetChoice, hence the qualified calls. The overbite is
// applied last and wins when both are given: SetChoice(0, 2) checks button 0 and then button 2 + 2
// = 4.
void PARIndexOverbiteWidget::SetChoice(int openBite, int overbite)
{
    if (openBite >= 0)
        PARIndexPanel::SetChoice(*m_Choice, openBite < OpenBiteButtons ? openBite : -1);
    if (overbite >= 0)
        PARIndexPanel::SetChoice(*m_Choice, OpenBiteButtons + overbite);
    if (openBite < 0 && overbite < 0)
        PARIndexPanel::SetChoice(*m_Choice, -1);
}

int PARIndexOverbiteWidget::GetOpenBite() const
{
    const int chosen = GetChoice(*m_Choice);
    // With nothing checked, chosen is -1, which is below OpenBiteButtons and is returned as it is.
    return chosen < OpenBiteButtons ? chosen : -1;
}

int PARIndexOverbiteWidget::GetOverbite() const
{
    const int chosen = GetChoice(*m_Choice);
    // Button 4 gives overbite 4 - 2 = 2, while an open-bite button or no button gives -1.
    return chosen >= OpenBiteButtons ? chosen - OpenBiteButtons : -1;
}

// Upper limits are inclusive: 2.0 scores 2 and 2.1 scores 3. Zero and negative values score 1, as
// "No open bite" is a button of its own.
int PARIndexOverbiteWidget::ScoreOpenBite(double value)
{
    // A value that compares with nothing (NaN) falls through to the highest score.
    if (value <= 1.0)
        return 1;
    if (value <= 2.0)
        return 2;
    if (value <= 3.0)
        return 3;
    return 4;
}

void PARIndexOverbiteWidget::ShowOverbiteButtonClicked()
{
    if (m_Geometry)
        m_Geometry->UseOverbiteView(m_Measurements->currentIndex());
}

void PARIndexOverbiteWidget::MakeOverbiteButtonClicked()
{
    if (m_Geometry)
        m_Geometry->SetOverbitePicking();
}

bool PARIndexOverbiteWidget::IsOfKind(const Measurements::Measurement& measurement) const
{
    return dynamic_cast<const Measurements::OverbiteMeasurement*>(&measurement) != nullptr;
}

void PARIndexOverbiteWidget::ChooseMeasured()
{
    // Button 1 is "Open bite scored from the measurement"; it has to follow if the captions are
    // reordered.
    PARIndexPanel::SetChoice(*m_Choice, 1);
}

} // namespace Tovo::Components
