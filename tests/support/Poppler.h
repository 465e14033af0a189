#pragma once
// The poppler tools (pdfinfo, pdftotext, pdftoppm) run on a PDF the program wrote: its text, its
// words with their boxes, a page rendered to pixels and the box of one colour on it.

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Tovo::Test {

/// Runs a poppler tool; its standard output goes to *out when given. False when it does not run
/// or fails.
inline bool RunPopplerTool(const QString& program, const QStringList& arguments, QString* out = nullptr)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(tool.readAllStandardOutput());
    return true;
}

/// The standard output of a poppler tool; empty when it does not run or fails.
inline QString RunPoppler(const QString& program, const QStringList& arguments)
{
    QString out;
    return RunPopplerTool(program, arguments, &out) ? out : QString();
}

/// The page of the PDF (counted from 1) rendered in colour at the resolution; null when pdftoppm
/// does not run.
inline QImage PdfPage(const QString& path, int page, int dpi)
{
    const QString stem = path + QStringLiteral("-page");
    const QString number = QString::number(page);
    if (!RunPopplerTool(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number, QStringLiteral("-l"),
                         number, QStringLiteral("-png"), QStringLiteral("-singlefile"), path, stem}))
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

/// The darkest grey of the 3 x 3 pixels around pixel (x, y) of a rendered page.
inline int DarkestAround(const QImage& page, int x, int y)
{
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (page.valid(x + dx, y + dy))
                darkest = std::min(darkest, qGray(page.pixel(x + dx, y + dy)));
    return darkest;
}

/// The text of the PDF as pdftotext reads it; empty when it does not run.
inline QString PdfText(const QString& path)
{
    return RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

/// A word of a page and its box in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

/// The words of one page (from 1), from pdftotext -bbox.
inline std::vector<PdfWord> PdfWords(const QString& pdf, int page)
{
    const QString html = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

/// The first of the words with exactly that text; null when there is none.
inline const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text)
{
    const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    return found == words.end() ? nullptr : &*found;
}

} // namespace Tovo::Test
