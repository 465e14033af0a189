#include "tovo/components/ImageWidget.h"

namespace Tovo::Components {

ImageWidget::ImageWidget(BaseViewWidget* layout) : QWidget(nullptr), layout(layout)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MouseTracking);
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
    operationMode = (force || mode != operationMode) ? mode : 0;
    update();
}

void ImageWidget::SetOperationSubMode(int mode)
{
    operationSubMode = mode == operationSubMode ? 0 : mode;
    update();
}

void ImageWidget::MovementCommand(int) {}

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
