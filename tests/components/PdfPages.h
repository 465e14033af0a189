#pragma once
// Printed documents read back with poppler: a page rendered to pixels, the box of one colour on
// it, and the text of the whole file.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>

#include <cstdlib>

namespace Tovo::Test {

/// The page of the PDF (counted from 1) rendered in colour at the resolution; null when pdftoppm
/// does not run.
inline QImage PdfPage(const QString& path, int page, int dpi)
{
    const QString stem = path + QStringLiteral("-page");
    const QString number = QString::number(page);
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number,
                                            QStringLiteral("-l"), number, QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), path, stem});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

/// The box of the page's pixels within a few levels of the colour (empty when there are none).
inline QRect BoxOf(const QImage& page, QColor colour)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 24)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

/// The text of the PDF as pdftotext reads it; empty when it does not run.
inline QString PdfText(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace Tovo::Test
