/*
 * Turns Qt's own change signal into one with a history flag, which is raised on focus and lowered
 * after each report.
 */
#include "tovo/components/Slider.h"

namespace Tovo::Components {

Slider::Slider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    connect(this, &QSlider::valueChanged, this, &Slider::valueChangedSlot);
}

void Slider::valueChangedSlot(int value)
{
    emit valueChanged(value, bAddHistory);
    bAddHistory = false;
}

void Slider::focusInEvent(QFocusEvent* event)
{
    bAddHistory = true;
    QSlider::focusInEvent(event);
}

} // namespace Tovo::Components
