#pragma once
// Where a test writes the screenshots it takes, so that they can be looked at after the run.
#include <QDir>
#include <QString>

namespace Tovo::Test {

/// The folder at relativePath under the build tree, created when missing.
inline QString ScreenshotFolder(const char* relativePath)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/") + QLatin1String(relativePath);
    QDir().mkpath(folder);
    return folder;
}

} // namespace Tovo::Test
