/*
 * Paints a horizontal colour strip one pixel column at a time, blending linearly between the two
 * stops around each column. SetStops replaces the stops and schedules the paint that reads them.
 * With fewer than two stops only the background and the frame appear.
 */
#include "tovo/components/GradientWidget.h"

#include "tovo/components/StripPainting.h"

#include <QPainter>

#include <algorithm>

namespace Tovo::Components {

GradientWidget::GradientWidget() : QWidget(nullptr)
{
    setMinimumSize(150, 20);
    setMaximumSize(800, 20);
}

void GradientWidget::SetStops(const std::vector<GradientStop>& newStops)
{
    stops = newStops;
    update();
}

void GradientWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintStyleBackground(this, painter);
    const int w = width();
    const int h = height();
    if (stops.size() >= 2 && w - 1 > 0) {
        // The 64-bit type keeps i * last from overflowing for large positions.
        const long long last = stops.back().position;
        std::size_t k = 0;
        for (int i = 0; i < w - 1; ++i) {
            // Column to position: with last = 100 and w = 200, column 50 gives t = 25.
            const auto t = static_cast<std::int32_t>(i * last / w);
            // The size check keeps stops[k + 1] valid once the last pair is reached.
            if (k + 2 < stops.size() && t > stops[k + 1].position)
                ++k;
            const GradientStop& a = stops[k];
            const GradientStop& b = stops[k + 1];
            const int span = b.position - a.position;
            // Equal positions give an empty span: that stop's own colour.
            const float d = span != 0 ? static_cast<float>(t - a.position) / static_cast<float>(span) : 0.0f;
            const auto channel = [d](float from, float to) {
                return std::clamp(static_cast<int>((from + (to - from) * d) * 255), 0, 255);
            };
            painter.setPen(QColor(channel(a.red, b.red), channel(a.green, b.green),
                                  channel(a.blue, b.blue), 255));
            painter.drawLine(i, 0, i, h - 1);
        }
    }
    PaintStripFrame(painter, w, h);
}

// The empty handlers leave the event accepted, whereas QWidget's own would ignore it and pass it
// to the parent.
void GradientWidget::mousePressEvent(QMouseEvent*) {}

void GradientWidget::mouseReleaseEvent(QMouseEvent*) {}

void GradientWidget::mouseMoveEvent(QMouseEvent*) {}

} // namespace Tovo::Components
