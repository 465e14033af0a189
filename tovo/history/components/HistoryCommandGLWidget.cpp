/*
 * Exchanges a 3D view's camera with a held one, between a raise and a lowering of the view's
 * update counter. BeginUpdate and EndUpdate must therefore be called in pairs.
 */
#include "tovo/history/components/HistoryCommandGLWidget.h"

namespace Tovo::History::Components {

HistoryCommandGLWidget::HistoryCommandGLWidget(HistorySet* owner, Tovo::Components::GLWidget* view)
    : HistoryCommand(owner), view(view)
{
    if (view)
        camera = view->GetCameraState();
}

void HistoryCommandGLWidget::BeginUpdate()
{
    if (view)
        view->BeginHistoryUpdate();
}

void HistoryCommandGLWidget::Swap()
{
    if (!view)
        return;
    const Tovo::Components::GLWidget::CameraState kept = view->GetCameraState();
    view->SetCameraState(camera);
    camera = kept;
}

void HistoryCommandGLWidget::EndUpdate()
{
    if (!view)
        return;
    view->EndHistoryUpdate();
    // If two commands have raised the counter on one view, the first EndUpdate leaves it at 1 and
    // the second reaches 0, so the view refreshes once.
    if (view->GetHistoryUpdateCounter() == 0)
        view->OnHistoryUpdateEnd();
}

void HistoryCommandGLWidget::Release() {}

} // namespace Tovo::History::Components
