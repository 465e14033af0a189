#include "tovo/components/pictures/CustomPictureWidget.h"

#include <QPainter>
#include <QPen>

namespace Tovo::Components {

CustomPictureWidget::CustomPictureWidget(QWidget* parent) : QWidget(parent) {}

void CustomPictureWidget::SetImage(const QImage& picture)
{
    if (picture == source)
        return;
    source = picture;
    Refit();
    repaint();
}

void CustomPictureWidget::Refit()
{
    if (source.isNull() || width() <= 0 || height() <= 0) {
        shown = QImage();
        scaledMarker = Math::Point();
        return;
    }
    shown = source.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    scaledMarker = Math::Point(marker.x * (static_cast<float>(shown.width()) / static_cast<float>(source.width())),
                               marker.y * (static_cast<float>(shown.height()) / static_cast<float>(source.height())),
                               0.0f);
}

void CustomPictureWidget::paintEvent(QPaintEvent* /*event*/)
{
    Refit();
    QPainter painter(this);
    if (shown.isNull()) {
        painter.eraseRect(rect());
        return;
    }
    const int left = static_cast<int>((width() - shown.width()) * 0.5);
    const int top = static_cast<int>((height() - shown.height()) * 0.5);
    painter.drawImage(left, top, shown);
    if (scaledMarker == Math::Point())
        return;
    QPen pen(Qt::green, 6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(QBrush(Qt::green, Qt::SolidPattern));
    painter.drawPoint(static_cast<int>(scaledMarker.x + (width() - shown.width()) * 0.5),
                      static_cast<int>(scaledMarker.y + (height() - shown.height()) * 0.5));
}

} // namespace Tovo::Components
