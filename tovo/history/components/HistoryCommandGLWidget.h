#pragma once
// Undo step of a 3D view's camera.

#include "tovo/components/GLWidget.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Components {

/// Holds a copy of a view's whole camera state, taken at construction, and exchanges it with the
/// view's on every Swap. The view is not owned.
class HistoryCommandGLWidget : public HistoryCommand {
public:
    HistoryCommandGLWidget(HistorySet* owner, Tovo::Components::GLWidget* view);

    /// Raises the view's counter (the view draws nothing meanwhile).
    void BeginUpdate() override;
    /// Exchanges the held camera state with the view's.
    void Swap() override;
    /// Lowers the counter; at 0 the owner layout refreshes and the view repaints.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    Tovo::Components::GLWidget* view;
    Tovo::Components::GLWidget::CameraState camera;
};

} // namespace Tovo::History::Components
