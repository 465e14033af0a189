#include "tovo/components/ImageWidget.h"

namespace Tovo::Components {

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ImageWidget::SetViewMode(int mode, bool force)
{
    operationMode = (force || mode != operationMode) ? mode : 0;
    update();
}

void ImageWidget::ToggleOperationSubMode(int mode)
{
    operationSubMode = mode == operationSubMode ? 0 : mode;
    update();
}

void ImageWidget::ApplyNudgeCommand(int) {}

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

} // namespace Tovo::Components
