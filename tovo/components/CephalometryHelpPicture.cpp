/*
 * Draws a picture with cross markers and turns mouse input into changes of markers 0 and 1, which
 * span the edit rectangle. A press picks one of three drags (first corner, second corner or
 * border) and sets its flag; the moves that follow read that flag, and the release clears it.
 * Mouse positions serve directly as picture pixels, because the widget is fixed to the picture's
 * size. The marker list is public and may be short, so the handlers check its size before
 * indexing.
 */
#include "tovo/components/CephalometryHelpPicture.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace Tovo::Components {

namespace {

/// Half the side of the square handle around a marker.
constexpr int HandleHalf = 7;
/// How close to a marker's row or column a press (and a drag) on the border moves it.
constexpr int PressReach = 10;
// A dragged edge jumps to the mouse on each move event, so this bounds the step between two
// events: an edge at x 100 follows the mouse to 119 but not to 120.
constexpr int DragReach = 20;
/// Labels near the widget's edges go inside it.
constexpr int EdgeZone = 50;

bool IsDragButton(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }

} // namespace

CephalometryHelpPicture::CephalometryHelpPicture(QWidget* parent)
    : QWidget(parent), markers{QPoint(0, 0), QPoint(0, 0)}, labels{QString(), QString()}
{
    // Without tracking, moves would arrive only with a button held and the hover cursor would not
    // change.
    setMouseTracking(true);
}

void CephalometryHelpPicture::SetPicture(const QImage& shown)
{
    picture = shown;
    while (markers.size() < 2)
        markers.append(QPoint());
    markers[0] = QPoint(0, 0);
    markers[1] = QPoint(picture.width(), picture.height());
    setFixedSize(picture.size());
}

void CephalometryHelpPicture::SetFirstLabel(const QString& text)
{
    if (labels.isEmpty())
        labels.append(text);
    else
        labels[0] = text;
}

QRect CephalometryHelpPicture::EditRectangle() const
{
    const QPoint first = markers.value(0), second = markers.value(1);
    const int width = second.x() - first.x(), height = second.y() - first.y();
    // Markers (30, 40) and (10, 90) give width -20 and height 50, hence QRect(10, 40, 20, 50). Its
    // last column and row lie one pixel before the larger coordinates.
    return QRect(width >= 0 ? first.x() : first.x() + width, height >= 0 ? first.y() : first.y() + height,
                 std::abs(width), std::abs(height));
}

bool CephalometryHelpPicture::InHandle(const QPoint& p, int index) const
{
    if (index >= markers.size())
        return false;
    const QPoint m = markers[index];
    return QRect(m.x() - HandleHalf, m.y() - HandleHalf, 2 * HandleHalf + 1, 2 * HandleHalf + 1).contains(p);
}

void CephalometryHelpPicture::DragEdge(const QPoint& p, int reach)
{
    if (markers.size() < 2)
        return;
    // Marker 0 wins when both are in reach. The axes are handled apart, so a point near a corner
    // moves both coordinates.
    if (std::abs(p.x() - markers[0].x()) < reach)
        markers[0].setX(p.x());
    else if (std::abs(p.x() - markers[1].x()) < reach)
        markers[1].setX(p.x());
    if (std::abs(p.y() - markers[0].y()) < reach)
        markers[0].setY(p.y());
    else if (std::abs(p.y() - markers[1].y()) < reach)
        markers[1].setY(p.y());
}

void CephalometryHelpPicture::Follow(int index, const QPoint& p)
{
    // The right and bottom limits are exclusive: in a 640 x 480 picture, p (640, 100) sends the
    // marker to (640, 480).
    const bool inside = p.x() < picture.width() && p.y() < picture.height();
    markers[index] = inside ? p : QPoint(picture.width(), picture.height());
}

void CephalometryHelpPicture::mousePressEvent(QMouseEvent* event)
{
    if (showAll || !IsDragButton(event->button()) || markers.size() < 2)
        return;
    const QPoint p = event->pos();
    // A second button pressed during a drag leaves the running drag as it is.
    if (!dragging) {
        const QRect r = EditRectangle();
        if (InHandle(p, 0)) {
            firstDrag = true;
            markers[0] = p;
        } else if (InHandle(p, 1)) {
            secondDrag = true;
            markers[1] = p;
        } else if (!r.contains(p) || r.contains(p, true)) {
            // A press off the border, inside or outside, starts a new rectangle at p and drags its
            // second corner.
            secondDrag = true;
            markers[0] = markers[1] = p;
        } else {
            edgeDrag = true;
            DragEdge(p, PressReach);
        }
        dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    update();
    event->accept();
}

void CephalometryHelpPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (showAll || markers.size() < 2)
        return;
    const QPoint p = event->pos();
    if (!dragging) {
        const QRect r = EditRectangle();
        const bool onBorder = r.contains(p) && !r.contains(p, true);
        setCursor(InHandle(p, 0) || InHandle(p, 1) || onBorder ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    setCursor(Qt::ClosedHandCursor);
    if (firstDrag)
        Follow(0, p);
    else if (secondDrag)
        Follow(1, p);
    else if (edgeDrag)
        DragEdge(p, DragReach);
    for (QPoint& marker : markers)
        if (marker.x() > picture.width() && marker.y() > picture.height())
            marker = QPoint(picture.width(), picture.height());
    update();
    event->accept();
}

void CephalometryHelpPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (showAll || !IsDragButton(event->button()))
        return;
    dragging = edgeDrag = firstDrag = secondDrag = false;
    setCursor(Qt::ArrowCursor);
    update();
}

void CephalometryHelpPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    const QPen cross(QColor(255, 0, 0, 255), 2), text(QColor(0, 0, 255, 255), 2);
    // Outside show-all mode marker 1 stays undrawn, though it still bounds the rectangle; the
    // minimum keeps an empty marker list from being indexed.
    const int count = showAll ? markers.size() : std::min(1, static_cast<int>(markers.size()));
    for (int i = 0; i < count; ++i) {
        const int x = markers[i].x(), y = markers[i].y();
        if (i < labels.size() && !labels[i].isEmpty()) {
            // In a widget 400 wide, x 380 gives 370, x 20 gives 30 and x 200 gives 205.
            const int tx = x > width() - EdgeZone ? x - 10 : (x < EdgeZone ? x + 10 : x + 5);
            const int ty = y < EdgeZone ? y + 10 : (y > height() - EdgeZone ? y - 5 : y + 5);
            painter.setPen(text);
            painter.drawText(tx, ty, labels[i]);
        }
        painter.setPen(cross);
        painter.drawLine(x - 5, y, x + 5, y);
        painter.drawLine(x, y - 5, x, y + 5);
    }
}

} // namespace Tovo::Components
