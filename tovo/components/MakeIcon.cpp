#include "tovo/components/MakeIcon.h"

#include <QImage>
#include <QPixmap>

namespace Tovo::Components {

QIcon MakeIcon(const QString& filePath)
{
    const QPixmap pixmap(filePath);
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = image.pixel(x, y);
            const unsigned gray = (11u * qRed(v) + 16u * qGreen(v) + 5u * qBlue(v)) >> 7;
            image.setPixel(x, y, (static_cast<unsigned>(qAlpha(v)) / 3u) << 24 | gray << 16 | gray << 8 | gray);
        }
    }
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Disabled, QIcon::Off);
    return icon;
}

} // namespace Tovo::Components
