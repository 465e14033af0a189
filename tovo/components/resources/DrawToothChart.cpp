// Draws the pictures of the interview tooth picker from its chart: the background with every
// tooth's shadow and number, and per tooth a plain and a green overlay of the chart's size,
// transparent outside the tooth.
// Usage: velistra_draw_tooth_chart FOLDER
#include "tovo/components/interviews/InterviewToothChart.h"
#include "tovo/components/resources/SavePicture.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {

namespace Chart = Tovo::Components::InterviewToothChart;

QPolygon Polygon(int k)
{
    const auto& points = Chart::Regions()[static_cast<std::size_t>(k)];
    return QPolygon(QVector<QPoint>(points.begin(), points.end()));
}

// The tooth k filled and outlined, its number at its middle.
void DrawTooth(QPainter& painter, int k, const QColor& fill, const QColor& line)
{
    const QPolygon polygon = Polygon(k);
    painter.setPen(QPen(line, 1.5));
    painter.setBrush(fill);
    painter.drawPolygon(polygon);
    painter.setPen(line);
    painter.drawText(polygon.boundingRect(), Qt::AlignCenter, QString::number(Chart::Fdi(k)));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    const auto canvas = [&] {
        QImage image(Chart::Width, Chart::Height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    };
    QImage background = canvas();
    {
        QPainter painter(&background);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        for (int k = 0; k < static_cast<int>(Chart::Regions().size()); ++k)
            DrawTooth(painter, k, QColor(200, 200, 200, 160), QColor(120, 120, 120));
    }
    bool ok = Tovo::Components::Resources::SavePicture(background, folder.filePath(QStringLiteral("shadows-with-numbers.png")));
    for (int k = 0; k < static_cast<int>(Chart::Regions().size()); ++k) {
        for (const bool green : {false, true}) {
            QImage tooth = canvas();
            QPainter painter(&tooth);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(font);
            DrawTooth(painter, k, green ? QColor(60, 176, 67) : QColor(246, 242, 228),
                      green ? QColor(20, 90, 30) : QColor(90, 90, 90));
            painter.end();
            ok = Tovo::Components::Resources::SavePicture(tooth, folder.filePath(QString::number(Chart::Fdi(k)) + (green ? "green.png" : ".png"))) && ok;
        }
    }
    return ok ? 0 : 1;
}
