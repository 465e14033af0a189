/*
 * Forwards focus, double click and hover events as signals that carry the field itself, so that
 * one slot can serve many fields. Each handler runs QLineEdit's own first, so listeners find the
 * field's state already updated.
 */
#include "tovo/components/MeasurementEdit.h"

namespace Tovo::Components {

MeasurementEdit::MeasurementEdit(const QString& caption, int kind, QWidget* parent)
    : QLineEdit(parent), m_Caption(caption), m_Kind(kind)
{
    // The user cannot type here, but the field still takes focus and setText() still works.
    setReadOnly(true);
    setToolTip(caption);
}

void MeasurementEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit FocusIn(this);
}

void MeasurementEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit FocusOut(this);
}

void MeasurementEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit DoubleClick(this);
}

void MeasurementEdit::enterEvent(QEvent* event)
{
    QLineEdit::enterEvent(event);
    emit HoverEnter(this);
}

void MeasurementEdit::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    emit HoverLeave(this);
}

} // namespace Tovo::Components
