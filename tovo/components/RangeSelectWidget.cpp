/*
 * Draws a histogram and lets the mouse move the selected range within it. Painting and mouse
 * handling share columnOf, so a marker is grabbed where it is drawn, and valueAt turns a dragged
 * column back into a value. A press sets one of three drag flags, moves are dispatched on that
 * flag, and the release clears it. The drag methods emit a new range before storing it, so a slot
 * that asks the widget for its range during a drag still gets the previous one; SetRange stores
 * first.
 */
#include "tovo/components/RangeSelectWidget.h"

#include "tovo/components/StripPainting.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

namespace {

constexpr int kMaxValue = 65535;

// One column of tolerance on either side: a marker in column 40 is hit from 39 to 41.
bool AtMarker(int x, int marker) { return marker - 1 <= x && x <= marker + 1; }

QColor Scaled(const QColor& color, double factor)
{
    return QColor(static_cast<int>(color.red() * factor), static_cast<int>(color.green() * factor),
                  static_cast<int>(color.blue() * factor));
}

} // namespace

RangeSelectWidget::RangeSelectWidget() : QWidget(nullptr)
{
    setMinimumSize(150, 80);
    setMaximumSize(800, 80);
    // Without tracking, Qt sends moves only while a button is down, and hover could not update the
    // cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void RangeSelectWidget::SetHistogram(const std::vector<std::uint32_t>& bins, unsigned short start,
                                     unsigned short stop, unsigned short low, unsigned short high)
{
    histogram = bins;
    rangeStart = start;
    rangeStop = stop;
    minimum = low;
    maximum = high;
    update();
}

void RangeSelectWidget::SetRange(unsigned short start, unsigned short stop)
{
    rangeStart = start;
    rangeStop = stop;
    emit RangeChangedSignal(start, stop);
    update();
}

void RangeSelectWidget::RepaintRange() { update(); }

// Requires maximum to differ from minimum, or it divides by zero; callers check this first. With
// width 200 and values 0 to 4000, value 1000 lies in column 50.
int RangeSelectWidget::columnOf(int value) const
{
    return static_cast<int>(static_cast<long long>(width()) * (value - minimum) / (maximum - minimum));
}

// Truncates like columnOf, so a round trip can lose a little: with width 150 and values 0 to 4000,
// value 1000 is in column 37, which gives back 986.
int RangeSelectWidget::valueAt(int x) const
{
    return minimum + static_cast<int>(static_cast<long long>(maximum - minimum) * x / width());
}

void RangeSelectWidget::mousePressEvent(QMouseEvent* event)
{
    // An empty value span has no marker positions: the mouse does nothing, as without bins.
    if (histogram.empty() || maximum <= minimum)
        return;
    const int x = event->pos().x();
    const int xs = columnOf(rangeStart);
    const int xe = columnOf(rangeStop);
    // The start marker is tested first, so it wins where the two markers' hit zones overlap.
    if (AtMarker(x, xs)) {
        draggingStart = startDragAllowed;
    } else if (AtMarker(x, xe)) {
        draggingStop = stopDragAllowed;
    } else if (xs < x && x < xe && wholeDragAllowed) {
        // The whole range is dragged relative to this press, so the column and both ends are kept;
        // adding up small moves would accumulate rounding errors.
        pressX = x;
        startAtPress = rangeStart;
        stopAtPress = rangeStop;
        setCursor(Qt::ClosedHandCursor);
        draggingWhole = true;
    }
    if (isDragging())
        emit rangeChangeStarted();
}

void RangeSelectWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (histogram.empty() || maximum <= minimum)
        return;
    const int x = event->pos().x();
    // A move with no button down means the release never arrived here; dropping the flags stops
    // the range from following the mouse.
    if (event->buttons() == Qt::NoButton && isDragging()) {
        draggingStart = draggingStop = draggingWhole = false;
        setCursor(Qt::ArrowCursor);
    }
    if (draggingStart)
        dragStart(x);
    else if (draggingStop)
        dragStop(x);
    else if (draggingWhole)
        dragWhole(x);
    else
        hover(x);
}

void RangeSelectWidget::dragStart(int x)
{
    // The limit at the stop marker is applied last and so outranks the left edge: with stop in
    // column 80, a mouse at 95 gives 79.
    x = std::min(std::max(x, 1), columnOf(rangeStop) - 1);
    setCursor(Qt::SizeHorCursor);
    const auto start = static_cast<unsigned short>(valueAt(x));
    if (start != rangeStart)
        emit RangeChangedSignal(start, rangeStop);
    rangeStart = start;
    update();
}

void RangeSelectWidget::dragStop(int x)
{
    const int xs = columnOf(rangeStart);
    // Keeps stop at least three columns right of start: with start in column 50, a mouse at 51
    // gives 53. Otherwise the last column is the limit.
    x = x < xs + 3 ? xs + 3 : std::min(x, width() - 1);
    setCursor(Qt::SizeHorCursor);
    const auto stop = static_cast<unsigned short>(valueAt(x));
    if (stop != rangeStop)
        emit RangeChangedSignal(rangeStart, stop);
    rangeStop = stop;
    update();
}

void RangeSelectWidget::dragWhole(int x)
{
    const long long span = maximum - minimum;
    // The distance moved, as a value: with span 4000, width 200, a press at column 50 and the
    // mouse at 60, it is 1200 - 1000 = 200.
    const int delta = static_cast<int>(span * x / width() - span * pressX / width());
    int start = startAtPress + delta;
    int stop = stopAtPress + delta;
    // An end pushed past its limit is set to the limit and the other end shifts by the same
    // amount, which preserves the length of the range: -30 to 470 becomes 0 to 500.
    if (start < 0) {
        stop -= start;
        start = 0;
    }
    if (stop > kMaxValue) {
        start -= stop - kMaxValue;
        stop = kMaxValue;
    }
    setCursor(Qt::ClosedHandCursor);
    if (delta == 0)
        return;
    if (start != startAtPress || stop != stopAtPress)
        emit RangeChangedSignal(static_cast<ushort>(start), static_cast<ushort>(stop));
    rangeStart = static_cast<unsigned short>(start);
    rangeStop = static_cast<unsigned short>(stop);
    update();
}

void RangeSelectWidget::hover(int x)
{
    const int xs = columnOf(rangeStart);
    const int xe = columnOf(rangeStop);
    if (AtMarker(x, xs))
        setCursor(startDragAllowed ? Qt::SizeHorCursor : Qt::ArrowCursor);
    else if (AtMarker(x, xe))
        setCursor(stopDragAllowed ? Qt::SizeHorCursor : Qt::ArrowCursor);
    else if (xs < x && x < xe && wholeDragAllowed)
        setCursor(Qt::OpenHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void RangeSelectWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Emitted only after a drag, so a click that grabbed nothing stays silent. The check has to
    // come before the flags are cleared.
    if (isDragging())
        emit rangeChangeEnded();
    draggingStart = draggingStop = draggingWhole = false;
    setCursor(Qt::ArrowCursor);
}

void RangeSelectWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor window = PaintStyleBackground(this, painter);
    const int w = width();
    const int h = height();
    if (!histogram.empty() && maximum != minimum) {
        const std::uint32_t maxCount = *std::max_element(histogram.begin(), histogram.end());
        const float logMax = std::log(static_cast<float>(maxCount));
        const int xs = columnOf(rangeStart);
        const int xe = columnOf(rangeStop);
        const QColor markerTop = Scaled(window, 0.2);
        const QColor outsideTop = Scaled(window, 0.5);
        std::size_t b0 = 0;
        for (int i = 0; i < w; ++i) {
            // A column averages the bins from the previous column's end up to b1: with 1000 bins
            // and width 200, column 1 takes bins 0 to 4 and column 2 bins 5 to 9.
            const auto b1 = static_cast<std::size_t>(
                static_cast<unsigned long long>(i) * histogram.size() / static_cast<unsigned>(w));
            std::uint32_t sum = 0;
            for (std::size_t b = b0; b < b1; ++b)
                sum += histogram[b];
            const std::size_t n = b1 - b0;
            b0 = b1;
            // Columns with no counts, and a largest bin of 1 (log 0), have no bar.
            unsigned bar = 0;
            if (n > 0 && maxCount > 0 && logMax > 0.0f) {
                const auto average = static_cast<std::uint32_t>(sum / n);
                // An average of zero has no finite logarithm and must be skipped. The average
                // cannot exceed the largest bin, so the bar fits the height; with a largest bin of
                // 10000, an average of 100 reaches about half of it.
                if (average > 0)
                    bar = static_cast<unsigned>(h * (std::log(static_cast<float>(average)) / logMax));
            }
            // Vertical coordinates grow downwards, so the bar runs from here to the bottom and the
            // shade of markers and unselected columns fills the part above.
            const int top = h - static_cast<int>(bar);
            if (i == xs || i == xe) {
                painter.setPen(QColor(0, 0, 128));
                painter.drawLine(i, top, i, h - 1);
                painter.setPen(markerTop);
                painter.drawLine(i, top - 1, i, 0);
            } else if (xs < i && i < xe) {
                painter.setPen(QColor(128, 128, 255));
                painter.drawLine(i, top, i, h - 1);
            } else {
                painter.setPen(QColor(64, 64, 192));
                painter.drawLine(i, top, i, h - 1);
                painter.setPen(outsideTop);
                painter.drawLine(i, top - 1, i, 0);
            }
        }
    }
    // Painted last so that the columns do not cover the frame.
    PaintStripFrame(painter, w, h);
}

} // namespace Tovo::Components
