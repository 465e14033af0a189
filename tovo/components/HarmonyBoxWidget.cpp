/*
 * Converts six values to heights on a chart image, marks them with bars and a joining line, and
 * lays a second image, the box, over the chart. SetValues searches for the box height that suits
 * the first five values best, and dragging then shifts it until the next SetValues. Heights, bars
 * and box share the chart's coordinates, which painting scales down as a whole.
 */
#include "tovo/components/HarmonyBoxWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QtDebug>

#include <cmath>

namespace Tovo::Components {

namespace {

/// A value's column: where its bar lies, the range in which it is drawn and the half-width of
/// its search window (0: not searched).
struct Column {
    // lineX is the middle of the bar, for example 270 + 50 / 2 = 295.
    int barX, barWidth;
    float low, high;
    float searchHalfWidth;
    int lineX;
};

constexpr Column Columns[6] = {
    {80, 40, 61.0f, 104.0f, 42.0f, 100},  {180, 40, 0.0f, 15.0f, 175.0f, 200}, {270, 50, 120.0f, 142.0f, 175.0f, 295},
    {365, 40, 13.0f, 44.0f, 142.0f, 385}, {465, 40, 63.0f, 98.0f, 42.0f, 485}, {570, 40, 12.0f, 29.0f, 0.0f, 590},
};

/// Half the box picture's height: the box is laid centred on the height it is searched for.
constexpr int BoxHalfHeight = 182;

} // namespace

HarmonyBoxWidget::HarmonyBoxWidget(QWidget* parent)
    : QDialog(parent), chart(QStringLiteral(":/resources/hassound_harmony_box.png")),
      box(QStringLiteral(":/resources/harmony_box.png"))
{
    setWindowTitle(tr("Harmony box"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(552, 867);
    setMouseTracking(true);
}

// Heights grow downwards. Values 0 and 4 move down the chart as they increase, the others move up.
// A first value of 82 lies at (82 - 62) * 21.1 + 117 = 539. An index outside 0..5 gives 0.
float HarmonyBoxWidget::GetValueHeight(int k) const
{
    const float v = k >= 0 && k < 6 ? values[static_cast<size_t>(k)] : 0.0f;
    switch (k) {
    case 0:
        return static_cast<float>((static_cast<double>(v) - 62.0) * 21.1 + 117.0);
    case 1:
        return static_cast<float>((14.0 - static_cast<double>(v)) * 62.0 + 145.0);
    case 2:
        return static_cast<float>((141.0 - static_cast<double>(v)) * 43.5 + 109.0);
    case 3:
        return (43.0f - v) * 30.0f + 105.0f;
    case 4:
        return (v - 64.0f) * 27.0f + 93.0f;
    case 5:
        return (28.0f - v) * 55.0f + 101.0f;
    default:
        return 0.0f;
    }
}

void HarmonyBoxWidget::SetValues(float sna, float nlNsl, float snba, float mlNsl, float snb, float nlMl)
{
    values = {sna, nlNsl, snba, mlNsl, snb, nlMl};
    int bestHits = 0;
    float bestSum = 1e10f;
    int best = 0;
    // i is the height of the box's middle, tried from 0 to 1201.
    for (int i = 0; i - BoxHalfHeight < 1020; ++i) {
        int hits = 0;
        float sum = 0.0f;
        for (int k = 0; k < 5; ++k) {
            const float y = GetValueHeight(k);
            const float w = Columns[k].searchHalfWidth;
            // A height inside the window counts as a hit and adds no distance; only misses add to
            // the sum.
            if (y > static_cast<float>(i) - w && y < static_cast<float>(i) + w)
                ++hits;
            else
                sum += static_cast<float>(std::fabs(static_cast<double>(static_cast<float>(i) - y)));
        }
        // Full ties keep the smallest i. If all five heights were 500, the narrowest window of 42
        // would first hold at i = 459, giving a box top of 459 - 182 + 5 = 282.
        if (hits > bestHits || (hits == bestHits && sum < bestSum)) {
            bestHits = hits;
            bestSum = sum;
            best = i;
        }
    }
    boxHeight = best - BoxHalfHeight + 5;
    QMessageLogger("tovo/components/harmonyboxwidget", 142, nullptr).debug() << "Best nY =" << boxHeight;
    update();
}

void HarmonyBoxWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.scale(scaleX, scaleY);
    painter.drawImage(0, 0, chart);
    painter.drawImage(60, boxHeight, box);
    for (int k = 0; k < 6; ++k) {
        const Column& c = Columns[k];
        const float v = values[static_cast<size_t>(k)];
        // A value on or beyond its limits gets no bar, though the line below still passes through
        // its height.
        if (v > c.low && v < c.high)
            painter.fillRect(c.barX, static_cast<int>(GetValueHeight(k)), c.barWidth, 5, QColor(255, 0, 0, 128));
    }
    const QColor orange(255, 128, 0, 255);
    painter.setPen(QPen(orange, 2));
    painter.setBrush(orange);
    // The offset of 2 runs the line through the middle of the 5 pixel high bars.
    for (int k = 0; k + 1 < 6; ++k)
        painter.drawLine(Columns[k].lineX, static_cast<int>(GetValueHeight(k) + 2), Columns[k + 1].lineX,
                         static_cast<int>(GetValueHeight(k + 1) + 2));
}

void HarmonyBoxWidget::mousePressEvent(QMouseEvent* event)
{
    lastX = event->x();
    lastY = event->y();
    dragging = true;
}

void HarmonyBoxWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking also delivers moves with no button held, and those must not shift the box.
    if (!dragging)
        return;
    boxHeight += event->y() - lastY;
    lastX = event->x();
    lastY = event->y();
    update();
}

void HarmonyBoxWidget::mouseReleaseEvent(QMouseEvent* /*event*/) { dragging = false; }

} // namespace Tovo::Components
