#include "tovo/components/tabwidgets/GridTabWidget.h"

#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Grid.h"
#include "tovo/math/Point.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

/// What a value box of the tab stands for: the grid's position or rotation, which component of
/// it, and the sign between the box and the grid.
struct GridTabAxis {
    bool rotation;
    int component;
    float sign;
};

// Position X, Y, Z, then rotation X, Y, Z.
constexpr GridTabAxis GridTabAxes[6] = {{false, 0, -1.0f}, {false, 2, 1.0f}, {false, 1, -1.0f},
                                        {true, 0, 1.0f},   {true, 2, -1.0f}, {true, 1, 1.0f}};

float& GridTabComponent(Math::Point& point, int component)
{
    return component == 0 ? point.x : component == 1 ? point.y : point.z;
}

} // namespace

GridTabWidget::GridTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    auto* contents = new QWidget(this);
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(ContentsMargins());
    column->setSpacing(ContentsSpacing());
    void (GridTabWidget::*const planeSlots[3])(int) = {&GridTabWidget::XYGridCheckBoxChangedSlot,
                                                         &GridTabWidget::YZGridCheckBoxChangedSlot,
                                                         &GridTabWidget::ZXGridCheckBoxChangedSlot};
    for (int i = 0; i < 3; ++i) {
        m_Planes[i] = new QCheckBox(contents);
        column->addWidget(m_Planes[i]);
        connect(m_Planes[i], &QCheckBox::stateChanged, this, planeSlots[i]);
    }
    void (GridTabWidget::*const valueSlots[6])(double, bool) = {
        &GridTabWidget::PositionXChangedSlot, &GridTabWidget::PositionYChangedSlot,
        &GridTabWidget::PositionZChangedSlot, &GridTabWidget::RotationXChangedSlot,
        &GridTabWidget::RotationYChangedSlot, &GridTabWidget::RotationZChangedSlot};
    auto* values = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        m_Values[i] = new DoubleSpinBox(contents);
        m_Values[i]->setDecimals(1);
        m_Values[i]->setSingleStep(GridTabAxes[i].rotation ? 1.0 : 0.5);
        const double limit = GridTabAxes[i].rotation ? 180.0 : 500.0;
        m_Values[i]->setRange(-limit, limit);
        m_Labels[i] = new QLabel(contents);
        values->addWidget(m_Labels[i], i % 3, (i / 3) * 2);
        values->addWidget(m_Values[i], i % 3, (i / 3) * 2 + 1);
        connect(m_Values[i], qOverload<double, bool>(&DoubleSpinBox::valueChanged), this, valueSlots[i]);
    }
    column->addLayout(values);
    column->addStretch(1);
    setWidget(contents);
    connect(this, &QDockWidget::visibilityChanged, this, &GridTabWidget::visibilityChangedSlot);
    Retranslate();
    SetStudy(nullptr);
}

QCheckBox* GridTabWidget::GetPlaneBox(int index) const
{
    return index >= 0 && index < 3 ? m_Planes[index] : nullptr;
}

DoubleSpinBox* GridTabWidget::GetValueBox(int index) const
{
    return index >= 0 && index < 6 ? m_Values[index] : nullptr;
}

void GridTabWidget::Retranslate()
{
    const char* const planes[3] = {QT_TR_NOOP("XY grid"), QT_TR_NOOP("YZ grid"), QT_TR_NOOP("ZX grid")};
    for (int i = 0; i < 3; ++i)
        m_Planes[i]->setText(tr(planes[i]));
    const char* const names[6] = {QT_TR_NOOP("Position X"), QT_TR_NOOP("Position Y"), QT_TR_NOOP("Position Z"),
                                  QT_TR_NOOP("Rotation X"), QT_TR_NOOP("Rotation Y"), QT_TR_NOOP("Rotation Z")};
    for (int i = 0; i < 6; ++i)
        m_Labels[i]->setText(tr(names[i]));
}

void GridTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void GridTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Geometry::Grid* grid = scene ? scene->GetGrid() : nullptr;
    const bool enabled = grid && scene->IsGridShown();
    for (QCheckBox* box : m_Planes)
        box->setEnabled(enabled);
    for (DoubleSpinBox* box : m_Values)
        box->setEnabled(enabled);
    if (!enabled)
        return;
    m_Updating = true;
    const Geometry::GridState& state = grid->GetState();
    const bool shown[3] = {state.showXY, state.showYZ, state.showZX};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker blocker(m_Planes[i]);
        m_Planes[i]->setChecked(shown[i]);
    }
    Math::Point position = state.position;
    Math::Point rotation(state.rotation[0], state.rotation[1], state.rotation[2]);
    for (int i = 0; i < 6; ++i) {
        const GridTabAxis& axis = GridTabAxes[i];
        const float value = GridTabComponent(axis.rotation ? rotation : position, axis.component);
        m_Values[i]->SetValueNoSignal(axis.sign * value);
    }
    m_Updating = false;
}

Geometry::Grid* GridTabWidget::EditedGrid() const
{
    if (m_Updating || !m_Study)
        return nullptr;
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    return scene ? scene->GetGrid() : nullptr;
}

void GridTabWidget::ApplyValue(int index, double value, bool addToHistory)
{
    Geometry::Grid* grid = EditedGrid();
    if (!grid)
        return;
    const GridTabAxis& axis = GridTabAxes[index];
    const Geometry::GridState& state = grid->GetState();
    if (axis.rotation) {
        Math::Point rotation(state.rotation[0], state.rotation[1], state.rotation[2]);
        GridTabComponent(rotation, axis.component) = axis.sign * static_cast<float>(value);
        grid->SetRotation(rotation.x, rotation.y, rotation.z, addToHistory);
    } else {
        Math::Point position = state.position;
        GridTabComponent(position, axis.component) = axis.sign * static_cast<float>(value);
        grid->SetPosition(position, addToHistory);
    }
}

void GridTabWidget::PositionXChangedSlot(double value, bool addToHistory)
{
    ApplyValue(0, value, addToHistory);
}

void GridTabWidget::PositionYChangedSlot(double value, bool addToHistory)
{
    ApplyValue(1, value, addToHistory);
}

void GridTabWidget::PositionZChangedSlot(double value, bool addToHistory)
{
    ApplyValue(2, value, addToHistory);
}

void GridTabWidget::RotationXChangedSlot(double value, bool addToHistory)
{
    ApplyValue(3, value, addToHistory);
}

void GridTabWidget::RotationYChangedSlot(double value, bool addToHistory)
{
    ApplyValue(4, value, addToHistory);
}

void GridTabWidget::RotationZChangedSlot(double value, bool addToHistory)
{
    ApplyValue(5, value, addToHistory);
}

void GridTabWidget::XYGridCheckBoxChangedSlot(int state)
{
    if (Geometry::Grid* grid = EditedGrid())
        grid->SetXYGridVisible(state == Qt::Checked);
}

void GridTabWidget::YZGridCheckBoxChangedSlot(int state)
{
    if (Geometry::Grid* grid = EditedGrid())
        grid->SetYZGridVisible(state == Qt::Checked);
}

void GridTabWidget::ZXGridCheckBoxChangedSlot(int state)
{
    if (Geometry::Grid* grid = EditedGrid())
        grid->SetZXGridVisible(state == Qt::Checked);
}

void GridTabWidget::visibilityChangedSlot(bool visible)
{
    m_TabVisible = visible;
}

} // namespace Tovo::Components
