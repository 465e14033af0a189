#pragma once
// Turning a picture by a multiple of a right angle, as the pictures' edit commands do.

#include <QImage>
#include <QTransform>

namespace Tovo::Images {

/// The picture turned by angle degrees (clockwise on screen for positive angles).
inline QImage RotatedPicture(const QImage& picture, int angle)
{
    QTransform rotation;
    rotation.rotate(angle);
    return picture.transformed(rotation, Qt::SmoothTransformation);
}

} // namespace Tovo::Images
