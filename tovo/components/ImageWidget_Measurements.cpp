// The measurements and reference planes of a scene on one slice of a 2D view: the planes'
// defining points, the measurements that lie on the slice, and the current one's value label.
#include "tovo/components/ImageWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/SegmentMeasurement.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace Tovo::Components {

using Tovo::Math::Point;

// Fills a 3 by 3 pixel square around the point. The coordinates are truncated first, so a point at
// (10.7, 20.2) covers x 9 to 11 and y 19 to 21. The fill takes its colour from the argument, so
// the painter's pen and brush have no effect here.
void ImageWidget::DrawPointMarker(QPainter& painter, const Point& screen, const QColor& colour)
{
    painter.fillRect(QRect(static_cast<int>(screen.x) - 1, static_cast<int>(screen.y) - 1, 3, 3), colour);
}

// Draws the planes first and the measurements after them, so measurements end up on top where they
// overlap. The painter's font, pen and brush are changed and not restored, so whatever is painted
// next with the same painter has to set its own.
void ImageWidget::PaintMeasurements(QPainter& painter, Tovo::Geometry::Geometry& scene, const SliceContext& frame,
                                    float zoom, const Point& pan, int decimals, const QColor& labelFrame)
{
    // Written as a negated comparison so that a NaN zoom is turned away along with zero and
    // negative ones.
    if (!scene.IsMeasurementsTabActive() || !(zoom > 0.0f))
        return;
    QFont font = painter.font();
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const Tovo::Geometry::GeometryParameters& parameters = scene.GetParameters();
    const auto toScreen = [&](const Point& scenePoint) {
        return frame.ToScreen(scenePoint, zoom, pan);
    };
    const auto ToQPointF = [](const Point& p) { return QPointF(p.x, p.y); };
    const auto selectionColour = [](bool selected) { return selected ? QColor(255, 0, 0) : QColor(0, 0, 255); };

    const std::vector<Tovo::Measurements::CustomPlane*>& planes = scene.GetCustomPlanes();
    for (std::size_t index = 0; index < planes.size(); ++index) {
        const Tovo::Measurements::CustomPlane* plane = planes[index];
        if (!plane || !plane->IsVisible())
            continue;
        // The position in the list is the plane's identity here. Skipped null or hidden entries
        // still count, which keeps the index in step with currentPlaneIndex.
        const QColor colour = selectionColour(static_cast<int>(index) == parameters.currentPlaneIndex);
        for (int i = 0; i < plane->GetPointCount(); ++i)
            if (Point p; plane->GetPlanePoint(i, p))
                DrawPointMarker(painter, toScreen(p), colour);
    }

    const std::vector<Tovo::Measurements::Measurement*>& measurements = scene.GetMeasurements();
    for (std::size_t index = 0; index < measurements.size(); ++index) {
        Tovo::Measurements::Measurement* measurement = measurements[index];
        if (!measurement || !measurement->IsVisible())
            continue;
        // Lined measurements are joined point to point and appear only on a slice that holds them.
        // Marked ones show bare points and take no distance test, so they appear on every slice.
        const bool lined = dynamic_cast<Tovo::Measurements::PointToPointMeasurement*>(measurement) ||
                           dynamic_cast<Tovo::Measurements::SegmentMeasurement*>(measurement) ||
                           dynamic_cast<Tovo::Measurements::AngleMeasurement*>(measurement);
        const bool marked = dynamic_cast<Tovo::Measurements::PointToPlaneMeasurement*>(measurement) ||
                            dynamic_cast<Tovo::Measurements::ReferencePointMeasurement*>(measurement);
        if (!lined && !marked)
            continue;
        std::vector<Point> points;
        for (int i = 0; i < measurement->GetPointCount(); ++i)
            if (Point p; measurement->GetWorldPoint(i, p))
                points.push_back(p);
        // One point farther than OnSliceDistance hides the whole measurement, so no partial line
        // is drawn. An empty point list passes the test, but then the loops below have nothing to
        // draw.
        if (lined && !std::all_of(points.begin(), points.end(), [&](const Point& p) {
                return frame.plane.Distance(p) <= OnSliceDistance;
            }))
            continue;
        const bool selected = static_cast<int>(index) == parameters.currentMeasurementIndex;
        const QColor colour = selectionColour(selected);
        painter.setPen(QPen(colour, 1));
        painter.setBrush(colour);
        std::vector<Point> screen;
        for (const Point& p : points)
            screen.push_back(toScreen(p));
        // Starting at 1 pairs each point with its predecessor, so three points give two lines and
        // a single point gives none.
        for (std::size_t i = 1; lined && i < screen.size(); ++i)
            painter.drawLine(ToQPointF(screen[i - 1]), ToQPointF(screen[i]));
        for (const Point& s : screen)
            DrawPointMarker(painter, s, colour);
        // From here on only the current lined measurement is handled: it alone gets a value label,
        // and the label's leader line needs a segment to start from.
        if (!selected || !lined || screen.size() < 2)
            continue;
        const bool angle = dynamic_cast<Tovo::Measurements::AngleMeasurement*>(measurement) != nullptr;
        if (angle && screen.size() < 3)
            continue;
        // The leader line starts at the middle of the segment that ends at this index. For an
        // angle that is the second arm, points 1 and 2; for a two-point distance it is index 1,
        // the middle of the only line.
        const std::size_t last = angle ? 2 : screen.size() - 1;
        const QPointF anchor = (ToQPointF(screen[last - 1]) + ToQPointF(screen[last])) * 0.5;
        const QPointF labelPoint = ToQPointF(toScreen(measurement->GetLabelPosition()));
        const QString text = QLocale().toString(static_cast<double>(measurement->GetValue()), 'f', decimals) + " " +
                             QString::fromStdWString(measurement->GetUnit());
        // Only the size of the text rectangle is of use. The extra 4 leaves 2 pixels on each side,
        // and because setSize keeps the top left corner, the box is centred afterwards.
        QRectF box = QFontMetricsF(painter.font()).boundingRect(text);
        box.setSize(box.size() + QSizeF(4.0, 4.0));
        box.moveCenter(labelPoint);
        painter.setPen(QColor(255, 0, 0));
        // The leader line runs to the centre of the label, so it has to be drawn before the white
        // fill, which covers its end and keeps the text readable.
        painter.drawLine(anchor, labelPoint);
        painter.fillRect(box, Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(labelFrame);
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
        // The box goes back to the measurement in the painter's coordinates. Measurements that
        // left the loop earlier keep the rectangle they had.
        measurement->SetLabelRect(box, false);
    }
}

} // namespace Tovo::Components
