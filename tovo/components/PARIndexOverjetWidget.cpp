/*
 * Keeps two independent choices: a single button saying that the score comes from the measured
 * overjet, and a group of five for the anterior crossbite. The measurement list inherited from the
 * base supplies the score, using the thresholds and the kind test given here. Show and Make pass
 * the request to the bound scene and do nothing without one.
 */
#include "tovo/components/PARIndexOverjetWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/OverjetMeasurement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

namespace Tovo::Components {

PARIndexOverjetWidget::PARIndexOverjetWidget(QWidget* parent) : PARIndexMeasuredPanel(tr("Overjet"), parent)
{
    setObjectName(QStringLiteral("PARIndexOverjetWidget"));
    m_Measured = AddChoice(tr("Positive overjet"),
                           {QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Score from the measured overjet")});
    AddMeasurementControls(tr("Measure overjet"));
    m_Crossbite = AddChoice(tr("Anterior crossbite"),
                            {QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "No discrepancy"),
                             QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "One or more teeth edge to edge"),
                             QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "One single tooth in crossbite"),
                             QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Two teeth in crossbite"),
                             QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "More than two teeth in crossbite")});
    // Both buttons are null until AddMeasurementControls has run, so they are connected after it.
    connect(m_Show, &QPushButton::clicked, this, &PARIndexOverjetWidget::ShowOverjetButtonClicked);
    connect(m_Make, &QPushButton::clicked, this, &PARIndexOverjetWidget::MakeOverjetButtonClicked);
}

void PARIndexOverjetWidget::SetOverjet(int value)
{
    // The group has one button, so 0 checks it and every other value clears it. The score itself
    // is not set here but through SetMeasuredScore.
    SetChoice(*m_Measured, value == 0 ? 0 : -1);
}

void PARIndexOverjetWidget::SetCrossbite(int value)
{
    SetChoice(*m_Crossbite, value);
}

int PARIndexOverjetWidget::GetOverjet() const
{
    return GetChoice(*m_Measured) == 0 ? 0 : -1;
}

int PARIndexOverjetWidget::GetCrossbite() const
{
    return GetChoice(*m_Crossbite);
}

// Each limit belongs to the lower score: 5.0 gives 1 and 5.1 gives 2. Zero and negative values
// give 0.
int PARIndexOverjetWidget::ScoreOverjet(double value)
{
    // A value that compares with nothing (NaN) falls through to the highest score.
    if (value <= 3.0)
        return 0;
    if (value <= 5.0)
        return 1;
    if (value <= 7.0)
        return 2;
    if (value <= 9.0)
        return 3;
    return 4;
}

void PARIndexOverjetWidget::ShowOverjetButtonClicked()
{
    if (m_Geometry)
        m_Geometry->UseOverjetView(m_Measurements->currentIndex());
}

void PARIndexOverjetWidget::MakeOverjetButtonClicked()
{
    if (m_Geometry)
        m_Geometry->SetOverjetPicking();
}

bool PARIndexOverjetWidget::IsOfKind(const Measurements::Measurement& measurement) const
{
    // The test is on the object's actual type, so classes derived from OverjetMeasurement count
    // too.
    return dynamic_cast<const Measurements::OverjetMeasurement*>(&measurement) != nullptr;
}

void PARIndexOverjetWidget::ChooseMeasured()
{
    // Only the measured button is checked; the crossbite group keeps its answer.
    SetChoice(*m_Measured, 0);
}

} // namespace Tovo::Components
