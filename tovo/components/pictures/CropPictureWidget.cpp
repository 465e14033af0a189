/*
 * Lets the user mark a crop rectangle on a picture drawn unscaled at the widget's origin, so
 * pointer positions are picture pixels. A press decides which drag begins (first corner, second
 * corner or edges), moves carry on with that one, and a release clears the flags. The corners may
 * cross during a drag; GetCropRect puts them in order for the caller and for the border test.
 */
#include "tovo/components/pictures/CropPictureWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace Tovo::Components {

namespace {

// Odd, so the square centres on its corner: 15 / 2 is 7, and a corner at 50 is caught from 43 to
// 57.
constexpr int HandleSize = 15;

} // namespace

CropPictureWidget::CropPictureWidget(QWidget* parent, bool rectangleMode) : QWidget(parent), rectangleMode(rectangleMode)
{
    setWindowModality(Qt::ApplicationModal);
    // Without tracking, moves with no button held would not arrive and the hover cursor could not
    // change.
    setMouseTracking(true);
}

void CropPictureWidget::SetImage(const QImage& newPicture)
{
    picture = newPicture;
    // The last pixels, not one past them: an unchanged rectangle keeps the whole picture and
    // nothing from outside it.
    x1 = 0;
    y1 = 0;
    // A picture 640 pixels wide gives x2 = 639; a null picture gives 0 instead of -1.
    x2 = std::max(0, picture.width() - 1);
    y2 = std::max(0, picture.height() - 1);
    setMinimumSize(picture.size());
    setMaximumSize(picture.size());
    update();
}

QRect CropPictureWidget::GetCropRect() const
{
    // QRect counts both corner points: x from 9 to 2 becomes left 2, right 9 and width 8.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

QPoint CropPictureWidget::OnPicture(const QPoint& point) const
{
    // The inner max keeps the upper bound from falling below 0 for a null picture, which
    // std::clamp does not allow.
    return QPoint(std::clamp(point.x(), 0, std::max(0, picture.width() - 1)),
                  std::clamp(point.y(), 0, std::max(0, picture.height() - 1)));
}

bool CropPictureWidget::OnHandle(int x, int y, const QPoint& point) const
{
    return QRect(x - HandleSize / 2, y - HandleSize / 2, HandleSize, HandleSize).contains(point);
}

// True on the one-pixel outline only. A rectangle one pixel wide or high has no inside, so all of
// it counts as border.
bool CropPictureWidget::OnBorder(const QPoint& point) const
{
    const QRect box = GetCropRect();
    const bool insideOrOn = point.x() >= box.left() && point.x() <= box.right() && point.y() >= box.top() &&
                            point.y() <= box.bottom();
    const bool strictlyInside = point.x() > box.left() && point.x() < box.right() && point.y() > box.top() &&
                                point.y() < box.bottom();
    return insideOrOn && !strictlyInside;
}

void CropPictureWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    const QPoint at = OnPicture(event->pos());
    if (!dragging) {
        dragging = true;
        // Handles are tested before the border because the corners lie on it. Hit tests use the
        // raw position, while the stored corner uses the clamped one.
        if (OnHandle(x1, y1, event->pos())) {
            draggingFirst = true;
            x1 = at.x();
            y1 = at.y();
        } else if (OnHandle(x2, y2, event->pos())) {
            draggingSecond = true;
            x2 = at.x();
            y2 = at.y();
        } else if (!OnBorder(event->pos())) {
            // A press away from handles and border starts a new rectangle: both corners meet here
            // and the second follows the pointer.
            draggingSecond = true;
            x1 = x2 = at.x();
            y1 = y2 = at.y();
        } else {
            draggingEdges = true;
            // Each axis is decided by itself. On the left edge halfway down, x1 takes the
            // pointer's x, while y stays because both horizontal edges are 10 or more pixels away.
            if (std::abs(at.x() - x1) < 10)
                x1 = at.x();
            else if (std::abs(at.x() - x2) < 10)
                x2 = at.x();
            if (std::abs(at.y() - y1) < 10)
                y1 = at.y();
            else if (std::abs(at.y() - y2) < 10)
                y2 = at.y();
        }
        setCursor(Qt::ClosedHandCursor);
    }
    update();
    event->accept();
}

void CropPictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = OnPicture(event->pos());
    if (!dragging) {
        const bool over = OnHandle(x1, y1, event->pos()) || OnHandle(x2, y2, event->pos()) || OnBorder(event->pos());
        setCursor(over ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    setCursor(Qt::ClosedHandCursor);
    if (draggingFirst) {
        x1 = at.x();
        y1 = at.y();
    } else if (draggingSecond) {
        x2 = at.x();
        y2 = at.y();
    } else if (draggingEdges) {
        // The reach is wider than at the press so that an edge keeps up with larger steps: with x1
        // = 100, a move to 115 takes it along.
        if (std::abs(at.x() - x1) < 20)
            x1 = at.x();
        else if (std::abs(at.x() - x2) < 20)
            x2 = at.x();
        if (std::abs(at.y() - y1) < 20)
            y1 = at.y();
        else if (std::abs(at.y() - y2) < 20)
            y2 = at.y();
    }
    update();
    event->accept();
}

void CropPictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    dragging = draggingEdges = draggingFirst = draggingSecond = false;
    setCursor(Qt::ArrowCursor);
    update();
}

void CropPictureWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    painter.setPen(QPen(QColor(255, 0, 0, 255), 2));
    const auto cross = [&painter](int x, int y) {
        painter.drawLine(x - 5, y, x + 5, y);
        painter.drawLine(x, y - 5, x, y + 5);
    };
    cross(x1, y1);
    // The mode affects drawing alone; the mouse handling and GetCropRect treat both corners the
    // same either way.
    if (rectangleMode) {
        cross(x2, y2);
        painter.drawRect(x1, y1, x2 - x1, y2 - y1);
    }
}

} // namespace Tovo::Components
