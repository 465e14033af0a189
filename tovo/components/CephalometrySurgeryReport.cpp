/*
 * Prints one report page from a picture and an analysis. Paint opens the painter on the printer,
 * fits the picture to the paper width, and uses the same scale to place the contour points over
 * it. One loop over the contours then draws each outline and writes its text line below the
 * picture, with the same letter in both places.
 */
#include "tovo/components/CephalometrySurgeryReport.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/math/Point.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace Tovo::Components {

namespace {

/// The axis cross at (ax, ay): an arrow of 100 to the right labelled X, one downwards labelled Y.
void DrawAxisCross(QPainter& painter, int ax, int ay)
{
    // The sizes are device pixels, so the cross does not grow with the picture. The pen is left
    // green, so the caller has to set its own before drawing on.
    const int ex = ax + 100, ey = ay + 100;
    painter.setPen(Qt::red);
    painter.drawLine(ex - 10, ay - 5, ex, ay);
    painter.drawLine(ex - 10, ay + 5, ex, ay);
    painter.drawLine(ax, ay, ex, ay);
    painter.setPen(Qt::green);
    painter.drawText(ex, ay, QStringLiteral("X"));
    painter.setPen(Qt::red);
    painter.drawLine(ax - 5, ey - 10, ax, ey);
    painter.drawLine(ax + 5, ey - 10, ax, ey);
    painter.drawLine(ax, ay, ax, ey);
    painter.setPen(Qt::green);
    painter.drawText(ax, ey, QStringLiteral("Y"));
}

} // namespace

bool CephalometrySurgeryReport::Paint(QPrinter& printer, const QImage& picture,
                                      const Cephalometry::Cephalometry& analysis)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        Utils::WriteLog("CephalometrySurgeryReport::Paint can not paint on the printer");
        return false;
    }
    // Measured after begin, because the painter's font metrics depend on the device it paints on.
    const int lineHeight = painter.fontMetrics().boundingRect(QStringLiteral("ABC")).height();
    // A width of zero must not reach the division that gives the scale.
    if (picture.isNull() || picture.width() <= 0)
        return painter.end();

    // The picture three quarters of the page wide, centred, near the top.
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const int pw = paper.width(), ph = paper.height();
    // On paper 800 pixels wide the picture gets 600 and starts at x 100; a picture of 1200 x 900
    // then has scale 0.5 and height 450.
    const int width = pw - pw / 4;
    const float scale = static_cast<float>(width) / static_cast<float>(picture.width());
    const int height = static_cast<int>(static_cast<float>(picture.height()) * scale);
    const int x0 = (pw - width) / 2, y0 = (ph - height) / 20;
    painter.drawImage(QRect(x0, y0, width, height), picture);
    DrawAxisCross(painter, x0 + 20, y0 + 20);

    // Scene y runs to the left and z upwards from the picture's centre, 4 picture pixels a unit.
    const float cx = static_cast<float>(width / 2 + x0), cy = static_cast<float>(height / 2 + y0);
    // The bottom edge of the picture: with height 450 and y0 34, cy is 259 and this is 484.
    const float textTop = static_cast<float>(height / 2) + cy;
    const float k = scale * 4.0f;
    // With scale 0.5, k is 2, so around a centre of (400, 259) a point with y 10 and z 20 lands at
    // (380, 219).
    const auto onPage = [&](const Math::Point& p) { return QPointF(cx - p.y * k, cy - p.z * k); };
    for (int n = 0; n < analysis.GetContourCount(); ++n) {
        const Cephalometry::CephalometryContour& contour = *analysis.GetContour(n);
        const QString letter(QChar('A' + n));
        // A contour without points gets no outline or letter here but still has its text line
        // below.
        if (contour.GetPointCount() > 0) {
            painter.setPen(Qt::red);
            for (int i = 1; i < contour.GetPointCount(); ++i)
                painter.drawLine(onPage(contour.GetPoint(i - 1)), onPage(contour.GetPoint(i)));
            painter.setPen(Qt::green);
            painter.drawText(onPage(contour.GetPoint(0)), letter);
        }
        float horizontal = 0.0f, vertical = 0.0f, rotation = 0.0f;
        contour.GetTransform(horizontal, vertical, rotation);
        // The texts belong to the Cephalometry tab that prints the report. Adding 0 turns an
        // unmoved contour's -0 into 0.
        const QString move = letter + QStringLiteral(": ") +
                             QCoreApplication::translate("Tovo::Components::CephalometryTabWidget", "Rotation") +
                             QLatin1Char(' ') + QString::asprintf("%.2f", static_cast<double>(rotation + 0.0f)) +
                             QLatin1Char(' ') +
                             QCoreApplication::translate("Tovo::Components::CephalometryTabWidget", "angles") +
                             QStringLiteral(". ") +
                             QCoreApplication::translate("Tovo::Components::CephalometryTabWidget", "Translation") +
                             QLatin1Char(' ') +
                             QString::asprintf("X: %.2f Y: %.2f", static_cast<double>(-horizontal + 0.0f),
                                               static_cast<double>(-vertical + 0.0f));
        painter.setPen(Qt::black);
        // Baselines lie one line height apart: with textTop 484 and lineHeight 16, contour A is at
        // 500 and B at 516.
        painter.drawText(QPointF(50.0f, static_cast<float>(lineHeight * (n + 1)) + textTop), move);
    }
    return painter.end();
}

} // namespace Tovo::Components
