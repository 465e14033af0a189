/*
 * Draws what the strips have in common on the caller's painter; PaintStripFrame leaves its pen
 * black.
 */
#include "tovo/components/StripPainting.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace Tovo::Components {

QColor PaintStyleBackground(QWidget* widget, QPainter& painter)
{
    QStyleOption option;
    option.initFrom(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
    return option.palette.color(QPalette::Window);
}

void PaintStripFrame(QPainter& painter, int width, int height)
{
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, 0, height);
    // The last pixel column is width - 1: a strip 100 wide has its right line at x = 99.
    painter.drawLine(width - 1, 0, width - 1, height);
    painter.drawLine(0, 0, width, 0);
    painter.drawLine(0, height - 1, width, height - 1);
}

} // namespace Tovo::Components
