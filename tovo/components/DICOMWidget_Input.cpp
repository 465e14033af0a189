// Keyboard and wheel of the slice view: runs of wheel notches merge into one undo step; the
// arrow keys nudge the current item or implant.
#include "tovo/components/DICOMWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/CommandsSetWithLastID.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace Tovo::Components {

void DICOMWidget::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (event->buttons() != Qt::NoButton || !study)
        return;
    const int steps = event->angleDelta().y() / 120;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    if (modifiers & Qt::ControlModifier) {
        if (Tovo::History::HistoryManager::GetInstance()->TopSetHasCommandId(lastSliceMoveCommandId))
            volume.MoveSection(state.axisU, state.axisV, steps, state.zoom, false, state.curveMode);
        else
            lastSliceMoveCommandId =
                volume.MoveSection(state.axisU, state.axisV, steps, state.zoom, true, state.curveMode);
        return;
    }
    const float delta = static_cast<float>(steps) / 10.0f;
    if ((modifiers & Qt::AltModifier) && layout) {
        Tovo::History::CommandsSetWithLastID scope(true, &lastLayoutZoomCommandId);
        layout->OnSliceZoomed(&delta, this);
        volume.NotifyVolumeImages();
        return;
    }
    if (modifiers & Qt::AltModifier)
        return;
    Tovo::History::CommandsSetWithLastID scope(true, &lastZoomCommandId);
    ZoomBy(delta);
    UpdateAndRepaint();
}

void DICOMWidget::SetButtonsShown(bool shown)
{
    showButtons = shown;
    repaint();
}

void DICOMWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        SetButtonsShown(!showButtons);
    } else if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Up || event->key() == Qt::Key_Right ||
                event->key() == Qt::Key_Down) &&
               !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        HandleArrowKey(event->key());
    } else if (event->key() == Qt::Key_Shift) {
        UpdateAndRepaint();
    }
    QWidget::keyPressEvent(event);
}

void DICOMWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        UpdateAndRepaint();
    QWidget::keyReleaseEvent(event);
}

} // namespace Tovo::Components
