// Build tool: renders SVG drawings to PNG files, optionally recolouring them first.
//
//   RenderSvg WIDTHxHEIGHT [--color FROM=TO]... INPUT.svg=OUTPUT.png...
//
// Each --color replaces one colour text (for example "#1b1b1b") in every drawing, which is how
// the skins give the same glyphs their own colours. Exits with 1 and one line on stderr when a
// drawing cannot be read, parsed or written.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: RenderSvg WIDTHxHEIGHT [--color FROM=TO]... IN.svg=OUT.png...\n");
        return 1;
    }
    const QStringList size = args[1].split(QLatin1Char('x'));
    const QSize pixels(size.value(0).toInt(), size.value(1).toInt());
    if (pixels.isEmpty()) {
        std::fprintf(stderr, "RenderSvg: bad size %s\n", qPrintable(args[1]));
        return 1;
    }
    std::vector<std::pair<QByteArray, QByteArray>> colors;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--color") && i + 1 < args.size()) {
            const QStringList pair = args[++i].split(QLatin1Char('='));
            colors.emplace_back(pair.value(0).toLatin1(), pair.value(1).toLatin1());
            continue;
        }
        const QStringList job = args[i].split(QLatin1Char('='));
        QFile input(job.value(0));
        if (job.size() != 2 || !input.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "RenderSvg: cannot read %s\n", qPrintable(job.value(0)));
            return 1;
        }
        QByteArray drawing = input.readAll();
        for (const auto& [from, to] : colors)
            drawing.replace(from, to);
        QSvgRenderer renderer(drawing);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "RenderSvg: cannot parse %s\n", qPrintable(job[0]));
            return 1;
        }
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        if (!image.save(job[1], "PNG")) {
            std::fprintf(stderr, "RenderSvg: cannot write %s\n", qPrintable(job[1]));
            return 1;
        }
    }
    return 0;
}
