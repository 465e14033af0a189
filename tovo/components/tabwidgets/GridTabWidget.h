#pragma once
// A dock tab that places the scene's reference grid: which of its three planes show, and its
// position and turn. The tab's X, Y and Z are the patient's axes as the settings name them, not
// the grid's own: X is the grid's -x, Y its z and Z its -y (and the turns follow).
#include "tovo/components/TabVisibility.h"

#include <array>

class QCheckBox;
class QLabel;

namespace Tovo::Geometry {
class Grid;
}

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class DoubleSpinBox;

class GridTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    GridTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Stores the study (or null). The controls are enabled only when the active scene has a grid
    /// that the scene shows; then they take the grid's planes and placement without reporting.
    void SetStudy(Studies::Study* study);

    /// The plane boxes XY, YZ, ZX.
    QCheckBox* GetPlaneBox(int index) const;
    /// The value boxes: position X, Y, Z, then rotation X, Y, Z.
    DoubleSpinBox* GetValueBox(int index) const;

public slots:
    void PositionXChangedSlot(double value, bool addToHistory);
    void PositionYChangedSlot(double value, bool addToHistory);
    void PositionZChangedSlot(double value, bool addToHistory);
    void RotationXChangedSlot(double value, bool addToHistory);
    void RotationYChangedSlot(double value, bool addToHistory);
    void RotationZChangedSlot(double value, bool addToHistory);
    void XYGridCheckBoxChangedSlot(int state);
    void YZGridCheckBoxChangedSlot(int state);
    void ZXGridCheckBoxChangedSlot(int state);
    void visibilityChangedSlot(bool visible);

protected:
    void changeEvent(QEvent* event) override;

private:
    /// The grid the controls act on: null while SetStudy writes them, or without a study, an
    /// active scene or a grid.
    Geometry::Grid* EditedGrid() const;
    /// Sets the grid's component that the value box of this index stands for.
    void ApplyValue(int index, double value, bool addToHistory);
    void Retranslate();

    Studies::Study* m_Study = nullptr;
    bool m_Updating = false;
    std::array<QCheckBox*, 3> m_Planes{};
    std::array<DoubleSpinBox*, 6> m_Values{};
    std::array<QLabel*, 6> m_Labels{};
};

} // namespace Tovo::Components
