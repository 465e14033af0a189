#pragma once
// Writes a picture that a build tool has drawn, as PNG whatever the file name's letter case; a
// failure is reported on the error output.

#include <QImage>
#include <QString>

#include <cstdio>

namespace Tovo::Components::Resources {

inline bool SavePicture(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace Tovo::Components::Resources
