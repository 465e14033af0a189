/*
 * Supplies the default behaviour of a 2D slice view: gestures are grabbed but refused, focus is
 * announced through FocusIn, and a new study or size leads to UpdateImage and then an immediate
 * repaint. UpdateImage, ResetZoom and MovementCommand are virtual and empty here.
 * LayoutViewsDragStep passes a mouse drag on to the layout, so that its views move together and
 * the whole drag stays one undo step.
 */
#include "tovo/components/ImageWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/CommandsSetWithLastID.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QGestureEvent>

#include <memory>

namespace Tovo::Components {

ImageWidget::ImageWidget(BaseViewWidget* layout) : QWidget(nullptr), layout(layout)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::PinchGesture);
}

bool ImageWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture)
        return GestureEvent(static_cast<QGestureEvent*>(event));
    return QWidget::event(event);
}

bool ImageWidget::GestureEvent(QGestureEvent*)
{
    return false;
}

void ImageWidget::SetStudy(Tovo::Studies::Study* shown)
{
    study = shown;
    UpdateAndRepaint();
}

void ImageWidget::ResetZoom(Tovo::History::HistorySet*) {}

void ImageWidget::UpdateImage() {}

void ImageWidget::UpdateAndRepaint()
{
    UpdateImage();
    repaint();
}

void ImageWidget::SetOperationMode(int mode, bool force)
{
    // Choosing the current tool again switches it off: with mode 4 set, another 4 gives 0 unless
    // force is set.
    operationMode = (force || mode != operationMode) ? mode : 0;
    update();
}

void ImageWidget::SetOperationSubMode(int mode)
{
    operationSubMode = mode == operationSubMode ? 0 : mode;
    update();
}

void ImageWidget::MovementCommand(int) {}

void ImageWidget::LayoutViewsDragStep(int tool, const QPoint& delta, bool& firstMove, std::uint32_t& dragCommandId)
{
    if (firstMove) {
        auto set = std::make_unique<Tovo::History::HistorySet>();
        layout->OnSliceViewRecorded(set.get(), this);
        // The id is read before release() gives the set away, since set is null afterwards.
        dragCommandId = set->GetFirstCommandId();
        Tovo::History::HistoryManager::GetInstance()->PushSet(set.release());
        firstMove = false;
        layout->UpdateComponents();
    }
    {
        // The views' own records of each step (their rebuilds too) fold into the drag's first
        // step.
        Tovo::History::CommandsSetWithLastID scope(true, &dragCommandId);
        if (tool == 5) {
            // A drag of (30, 20) pixels gives z = 0.05, while (-30, 30) cancels out to 0.
            const float z = static_cast<float>(delta.x() + delta.y()) * 0.001f;
            layout->OnSliceZoomed(&z, this);
        } else {
            const Tovo::Math::Point d(static_cast<float>(delta.x()), static_cast<float>(delta.y()), 0.0f);
            layout->OnSlicePanned(&d, this);
        }
        // Still inside the scope, so that records made by this rebuild join the drag's command as
        // well.
        study->GetLayerContainer().NotifyVolumeImages();
    }
}

void ImageWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit FocusIn(this);
}

void ImageWidget::mousePressEvent(QMouseEvent* event)
{
    emit FocusIn(this);
    QWidget::mousePressEvent(event);
}

void ImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateAndRepaint();
}

} // namespace Tovo::Components
