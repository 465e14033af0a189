/*
 * Paints one tooth and emits a signal carrying itself when it gains the focus. The index alone
 * decides the shape's direction and the number; the mark and the enabled state change only colours
 * and pen width, and SetMarked schedules a repaint only on a real change.
 */
#include "tovo/components/ToothEdit.h"

#include <QPainter>
#include <QPainterPath>

namespace Tovo::Components {

ToothEdit::ToothEdit(int toothIndex, QWidget* parent) : QWidget(parent), m_ToothIndex(toothIndex)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(18, 36);
}

void ToothEdit::SetMarked(bool marked)
{
    if (m_Marked == marked)
        return;
    m_Marked = marked;
    update();
}

QSize ToothEdit::sizeHint() const
{
    return QSize(22, 40);
}

void ToothEdit::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit FocusIn(this);
}

void ToothEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const bool upper = m_ToothIndex < 16;
    // The crown takes the half towards the occlusal plane, the root narrows away from it.
    const double crownTop = upper ? box.center().y() : box.top();
    const QRectF crown(box.left(), crownTop, box.width(), box.height() / 2);
    QPainterPath path;
    path.addRoundedRect(crown, box.width() / 4, box.width() / 4);
    const double rootEnd = upper ? box.top() : box.bottom();
    // The root starts 2 pixels inside the crown so that the two overlap. For an upper tooth at 22
    // x 40, the crown spans y 20 to 38 and the root runs from 22 up to 2.
    const double rootStart = upper ? crown.top() + 2 : crown.bottom() - 2;
    QPolygonF root;
    root << QPointF(box.left() + box.width() * 0.2, rootStart) << QPointF(box.center().x(), rootEnd)
         << QPointF(box.right() - box.width() * 0.2, rootStart);
    path.addPolygon(root);
    painter.setBrush(isEnabled() ? QColor(250, 248, 240) : QColor(200, 200, 200));
    painter.setPen(QPen(m_Marked ? QColor(255, 64, 64) : palette().color(QPalette::WindowText), m_Marked ? 2.0 : 1.0));
    painter.drawPath(path.simplified());
    // Index 17 gives quadrant 17 / 8 + 1 = 3 and position 17 % 8 + 1 = 2, drawn as 32.
    const int quadrant = m_ToothIndex / 8 + 1;
    painter.setPen(Qt::black);
    painter.drawText(crown, Qt::AlignCenter, QString::number(quadrant * 10 + m_ToothIndex % 8 + 1));
}

} // namespace Tovo::Components
