#pragma once
// The Selection tab: paints a face selection on the meshes of the active scene with a brush,
// inverts it or clears it.
#include "tovo/components/TabVisibility.h"

#include <functional>

class QPushButton;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class DoubleSpinBox;

/// Keeps no selection data: the brush and the selected faces live in the active scene's
/// selection, and every change is the scene's own undo step. SetStudy is the only refresh.
class SelectionTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    SelectionTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// The study (or null): the brush size from the scene, the buttons by whether it paints.
    void SetStudy(Studies::Study* study);

public slots:
    /// Leaving the tab ends painting.
    void VisibilityChanged(bool visible);
    void BrushSizeChanged(float size);
    void StartClicked();
    void StopClicked();
    void InvertClicked();
    void ClearClicked();

private:
    /// Runs work with the active scene; nothing without one.
    void WithActiveScene(const std::function<void(Geometry::Geometry&)>& work) const;

    Studies::Study* m_Study = nullptr;
    DoubleSpinBox* m_BrushSize = nullptr;
    QPushButton* m_Start = nullptr;
    QPushButton* m_Stop = nullptr;
    QPushButton* m_Invert = nullptr;
    QPushButton* m_Clear = nullptr;
};

} // namespace Tovo::Components
