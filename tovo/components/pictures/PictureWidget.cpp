/*
 * Paints one picture and lets two clicks on it set the scale it is resampled to. The member source
 * keeps the picture as given, while shown is the copy that is painted and measured; Calibrate
 * replaces only shown, and Mirror turns both. In fit mode shown is derived from the parent's size,
 * in SetImage and again in showEvent. Otherwise the widget has the picture's size, so click
 * positions are pixels of shown.
 */
#include "tovo/components/pictures/PictureWidget.h"

#include "tovo/utils/Log.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Tovo::Components {

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent), owner(parent) {}

void PictureWidget::SetImage(const QImage& picture)
{
    source = picture;
    if (fitToParent) {
        // Without a parent there is no size to fit into, so only source is taken over.
        if (owner)
            FitIntoParent(Qt::SmoothTransformation);
        return;
    }
    shown = picture;
    setMinimumSize(picture.size());
    setMaximumSize(picture.size());
}

void PictureWidget::FitIntoParent(Qt::TransformationMode mode)
{
    // Both callers check owner first. In a 400 x 300 parent an 800 x 800 source becomes 300 x 300,
    // and paintEvent leaves 50 pixels free on the left and right.
    const QSize size = owner->size();
    setMinimumSize(size);
    setMaximumSize(size);
    shown = source.isNull() ? QImage() : source.scaled(size, Qt::KeepAspectRatio, mode);
}

void PictureWidget::SetOrientationLabelsVisible(bool on)
{
    orientationLabels = on;
    repaint();
}

void PictureWidget::Mirror(bool horizontal, bool vertical)
{
    // Calibrate resamples source, so mirroring shown alone would be undone by the next
    // calibration.
    source = source.mirrored(horizontal, vertical);
    shown = shown.mirrored(horizontal, vertical);
    update();
}

float PictureWidget::GetPickedDistance() const
{
    if (pointCount != 2)
        return 0.0f;
    const QPoint d = points[1] - points[0];
    return std::sqrt(static_cast<float>(d.x() * d.x() + d.y() * d.y()));
}

bool PictureWidget::Calibrate(unsigned int lengthMm)
{
    const float distance = GetPickedDistance();
    // Two clicks on the same pixel measure nothing to scale by.
    if (distance <= 0.0f || shown.isNull())
        return false;
    // The distance is measured on the shown picture, so the shown size scales by the wanted
    // length over it; the pixels come from the original picture, which keeps its detail when a
    // shrunk picture is calibrated again.
    const float ratio = static_cast<float>(lengthMm) * CalibratedPixelsPerMillimetre / distance;
    // Points 200 pixels apart that should measure 100 mm give a ratio of 100 * 4 / 200 = 2, so a
    // shown picture of 600 x 400 becomes 1200 x 800.
    const float width = static_cast<float>(shown.width()) * ratio;
    const float height = static_cast<float>(shown.height()) * ratio;
    // A length of hundreds of millimetres over a few pixels asks for a picture no memory holds.
    if (width < 1.0f || height < 1.0f || width * height > static_cast<float>(MaxCalibratedPixels)) {
        Utils::WriteLog("PictureWidget::Calibrate refuses a %.0f x %.0f picture", width, height);
        return false;
    }
    // Converted only after the limits are checked: a float beyond the range of int has no defined
    // conversion. Both sides are at least 1 here, so neither can exceed the pixel limit itself.
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    shown = source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setMinimumSize(shown.size());
    setMaximumSize(shown.size());
    // The points belong to the old scale. Until two new ones are picked the distance is 0, and
    // another Calibrate returns false.
    pointCount = 0;
    repaint();
    return true;
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!calibrationMode) {
        emit Clicked();
        return;
    }
    // The signal goes out before the reset, so a directly connected slot still reads two points
    // and their distance. The reset also keeps the index into the two-element array at 0 or 1.
    if (pointCount == 2) {
        emit CalibratePointsCleared();
        pointCount = 0;
    }
    points[pointCount++] = event->pos();
    if (pointCount == 2)
        emit CalibratePointsReady();
    repaint();
}

void PictureWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (fitToParent)
        painter.drawImage(static_cast<int>((width() - shown.width()) * 0.5),
                          static_cast<int>((height() - shown.height()) * 0.5), shown);
    else
        painter.drawImage(0, 0, shown);

    if (orientationLabels) {
        painter.setPen(QColor(0, 255, 0, 255));
        QFont font(painter.font().family(), 10);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        // The place function gets the text's bounding rectangle and returns where its baseline
        // starts, not its top left corner. That is why "Head" is moved down by its own height to
        // be visible at the top.
        const auto draw = [&](const QString& text, auto place) {
            const QRect r = metrics.boundingRect(text);
            painter.drawText(place(r), text);
        };
        draw(tr("Head"), [&](const QRect& r) { return QPoint((width() - r.width()) / 2, r.height()); });
        draw(tr("Feet"), [&](const QRect& r) { return QPoint((width() - r.width()) / 2, height()); });
        draw(tr("Posterior"), [&](const QRect& r) { return QPoint(0, (height() - r.height()) / 2); });
        draw(tr("Anterior"), [&](const QRect& r) { return QPoint(width() - r.width(), (height() - r.height()) / 2); });
    }

    painter.setPen(QPen(QColor(255, 0, 0, 255), 2));
    for (unsigned int i = 0; i < pointCount; ++i) {
        const QPoint& p = points[i];
        painter.drawLine(p.x() - 5, p.y(), p.x() + 5, p.y());
        painter.drawLine(p.x(), p.y() - 5, p.x(), p.y() + 5);
    }
    if (pointCount == 2)
        painter.drawLine(points[0], points[1]);
}

void PictureWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The parent may have been resized since SetImage, so the picture is fitted again whenever the
    // widget is shown.
    if (fitToParent && owner)
        FitIntoParent(Qt::FastTransformation);
}

} // namespace Tovo::Components
