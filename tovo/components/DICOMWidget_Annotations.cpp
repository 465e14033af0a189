// Annotations of the slice view's cached image: the airway of the active mask with its sections,
// and in curve mode the active panoramic curve with its slice band, slice numbers, control
// points and tooth icons.
#include "tovo/components/DICOMWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SliceProjection.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <set>

namespace Tovo::Components {

using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Overlay points are already in widget pixels here, so z carries nothing and is dropped.
QPointF AnnotationPoint(const Point& p)
{
    return QPointF(p.x, p.y);
}

} // namespace

// Draws the first airway measured on the active mask. The control points and centre line appear
// when the airway lies in the slice, while the two section lines depend on their own flags and are
// drawn even when it does not.
void DICOMWidget::DrawAirwayOverlay(QPainter& painter, const SliceContext& frame)
{
    // The label box is emptied before the early returns, so that a redraw without an airway does
    // not leave the previous rectangle behind.
    minimumSectionLabel = QRectF();
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    // The test is written as a negated comparison so that a NaN zoom is turned away together with
    // zero and negative ones.
    if (!scene || !scene->IsAirwaysTabActive() || !(state.zoom > 0.0f))
        return;
    Tovo::Layers::LayerMaskContainer* active = study->GetLayerContainer().GetActiveMask();
    Tovo::Measurements::AirwaysMeasurement* airway = nullptr;
    for (Tovo::Measurements::AirwaysMeasurement* candidate : scene->GetAirwaysMeasurements())
        if (candidate && active && candidate->GetMask() == active) {
            airway = candidate;
            break;
        }
    if (!airway)
        return;
    const QColor red(255, 0, 0);
    painter.setPen(QPen(red, 1));
    painter.setBrush(red);
    const auto toScreen = [&](const Point& scenePoint) {
        return frame.ToScreen(scenePoint, state.zoom, state.pan);
    };
    // The slice normal, from which sectionEnds later derives the direction of a cut within the
    // slice.
    Vector n = state.axisU.Cross(state.axisV);
    n.Normalize();

    std::vector<Point> controls;
    // One resolved control point farther than OnSliceDistance from the plane clears the flag for
    // the whole airway. Points whose world position cannot be read are skipped and do not count
    // against it.
    bool onSlice = true;
    for (int i = 0; i < airway->GetPointCount(); ++i)
        if (Point p; airway->GetWorldPoint(i, p)) {
            controls.push_back(p);
            onSlice = onSlice && frame.plane.Distance(p) <= OnSliceDistance;
        }
    if (onSlice) {
        for (const Point& p : controls)
            DrawPointMarker(painter, toScreen(p), red);
        const std::vector<Tovo::Measurements::AirwayPathPoint>& samples = airway->GetSamples();
        for (std::size_t i = 1; i < samples.size(); ++i)
            painter.drawLine(AnnotationPoint(toScreen(samples[i - 1].point.point)),
                             AnnotationPoint(toScreen(samples[i].point.point)));
    }
    // The ends of the airway where a section plane cuts the slice, through a point of it.
    const auto sectionEnds = [&](const Tovo::Math::Plane& section, const Point& through, Point& d, Point& e) {
        // The cross product of two plane normals runs along the line the planes share, so w is the
        // direction in which the section crosses this slice. The airway is then measured both ways
        // along it from the given point.
        Vector w = Vector(section.normal).Cross(n);
        w.Normalize();
        Point first, second;
        airway->GetWidthEnds(study, through, w, first, second);
        d = toScreen(first);
        e = toScreen(second);
        // The ends are ordered by screen x, so d is the left one and e the right one. The minimum
        // section's label relies on this, because it hangs on the second end.
        if (e.x < d.x)
            std::swap(d, e);
    };
    if (areaShown) {
        Point d, e;
        sectionEnds(areaPlane, areaPoint, d, e);
        painter.drawLine(AnnotationPoint(d), AnnotationPoint(e));
    }
    // The empty check comes before GetMinimumSectionPoint, so the minimum is asked for only when
    // there are samples to choose from.
    if (minimumSectionShown && !airway->GetSamples().empty() && airway->IsComplete()) {
        const Tovo::Measurements::AirwayPathPoint minimum = airway->GetMinimumSectionPoint();
        Tovo::Math::Plane section;
        float area = 0.0f;
        const bool found = airway->GetSectionAtPoint(minimum, section, area);
        // Without a section the label is still written, showing an area of zero and standing at
        // the minimum point itself.
        if (!found)
            area = 0.0f;
        const QString text = QLocale().toString(static_cast<double>(area), 'f', 1) + "mm2";
        QRectF box = QFontMetricsF(painter.font()).boundingRect(text);
        box.setSize(box.size() + QSizeF(4.0, 4.0));
        // This starting position stays in force when no section was found; otherwise sectionEnds
        // overwrites it with the right end of the cut.
        Point corner = toScreen(minimum.point.point);
        if (found) {
            Point d;
            sectionEnds(section, minimum.point.point, d, corner);
            painter.setPen(QPen(QColor(230, 230, 230), 2));
            painter.drawLine(AnnotationPoint(d), AnnotationPoint(corner));
            painter.setPen(QPen(red, 1));
        }
        // Rounding down to whole pixels keeps the frame and the text on the pixel grid. The box
        // grows up and to the right from this corner, and the text baseline sits 2 pixels in and 4
        // pixels up from it.
        const QPointF at(std::floor(corner.x), std::floor(corner.y));
        box.moveBottomLeft(at);
        minimumSectionLabel = box;
        painter.fillRect(box, Qt::white);
        // The brush is still the solid red set for the markers and would cover the white label
        // when the frame is drawn.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(2.0, -4.0), text);
    }
}

// Works in two spaces: distances along the curve are in slice units, so that the slice step
// applies directly, while offsets across it are in pixels. The onScreen helper is the bridge
// between them.
void DICOMWidget::DrawPanoramicCurveOverlay(QPainter& painter, const SliceContext& frame)
{
    if (!state.curveMode || !(state.zoom > 0.0f))
        return;
    const Tovo::Layers::LayerContainerParameters& parameters = study->GetLayerContainer().GetParameters();
    const Tovo::Layers::PanoramicCurves& curves = parameters.m_Curves;
    const std::vector<Point>& controls = curves.GetActivePoints();
    const QColor yellow(255, 255, 0);
    painter.setPen(yellow);
    painter.setBrush(yellow);
    const float zoom = state.zoom;
    const Point centre(static_cast<float>(frame.halfWidth) + state.pan.x,
                       static_cast<float>(frame.halfHeight) + state.pan.y, 0.0f);
    // Zoom is slice units per pixel, hence the division. With a zoom of 0.5, a half width of 200
    // and no pan, slice x = 10 lands at 10 / 0.5 + 200 = 220.
    const auto onScreen = [&](const Point& slice) {
        return Point(slice.x / zoom + centre.x, slice.y / zoom + centre.y, 0.0f);
    };
    std::vector<Point> p;
    // The control points are projected onto the slice plane first, so the curve is drawn even
    // where its points lie off this slice.
    for (const Point& control : controls)
        p.push_back(Tovo::Utils::WorldToSlice(frame.plane.ProjectPoint(control), frame.worldToSlice, 1.0f,
                                              frame.screenAxes));
    std::vector<Point> samples = PanoramicCurveSamples(p);
    for (std::size_t i = 1; i < samples.size(); ++i)
        painter.drawLine(AnnotationPoint(onScreen(samples[i - 1])), AnnotationPoint(onScreen(samples[i])));

    const float step = parameters.m_fSliceStep;
    // Half the band in pixels: a thickness of 20 at zoom 0.5 gives 10 / 0.5 = 20 pixels to either
    // side of the curve.
    const float halfBand = parameters.m_fPanoramicThickness * 0.5f / zoom;
    const bool iconsDrawn = state.showToothIcons && controls.size() > 1;
    // A step of zero would keep the slice loop below from ever passing the end of a segment, so it
    // must be excluded here.
    if (samples.size() > 1 && step > 0.0f) {
        QPolygonF lowerEdge, upperEdge;
        QFont numberFont = painter.font();
        numberFont.setPointSizeF(numberFont.pointSizeF() * 1.5);
        // The numbers stand outside the band, and outside the tooth icons centred on the curve:
        // their descenders reach back towards the curve.
        const QFontMetricsF numberMetrics(numberFont, painter.device());
        float iconReach = 0.0f;
        if (iconsDrawn)
            for (const Tovo::Layers::ToothMark& mark : curves.m_vecToothMarks[curves.GetActiveIndex()])
                iconReach = std::max(iconReach, ToothIconRadius(mark) + ToothIconPenWidth() * 0.5f);
        // With a half band of 10, an icon reach of 12 and a descent of 4 the numbers stand max(10,
        // 12 + 4 + 2) = 18 pixels from the curve.
        const float numberDistance =
            iconReach > 0.0f ? std::max(halfBand, iconReach + static_cast<float>(numberMetrics.descent()) + 2.0f)
                             : halfBand;
        // A number that would lie under a text of the information panel or the ruler is left out.
        const std::vector<QRect> reserved = ReservedTextBoxes();
        // Both counters run on across the segments, which keeps the slices evenly spaced along the
        // whole polyline instead of restarting at every sample.
        int k = 0;
        float walked = 0.0f;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const Vector along = samples[i] - samples[i - 1];
            const float length = along.Length();
            // Neighbouring Bezier pieces repeat their shared point, which yields segments of zero
            // length. They are skipped because the next line divides by the length.
            if (!(length > 0.0f))
                continue;
            const Vector direction = along * (1.0f / length);
            // For a segment running right, (1, 0), this gives (0, -1), which points up on a screen
            // whose y grows downwards.
            const Vector unit = Tovo::Math::Normalized(direction.Cross(Vector(0.0f, 0.0f, 1.0f)));
            const Vector perpendicular = unit * halfBand;
            // Slice k lies at k * step along the curve. With step 2, walked 5 and length 4, slices
            // 3 and 4 fall in this segment, 1 and 3 units from its start, and k = 5 at distance 10
            // is left to a later one.
            for (; static_cast<float>(k) * step <= walked + length; ++k) {
                const Point a = onScreen(samples[i - 1] + direction * (static_cast<float>(k) * step - walked));
                lowerEdge << AnnotationPoint(a + perpendicular * -1.0f);
                upperEdge << AnnotationPoint(a + perpendicular);
                // Labels count from one while k counts from zero, so the labelled slices are 1,
                // 20, 40, 60 and so on.
                if (k == 0 || (k + 1) % 20 == 0) {
                    // Turned so that the number stands across the curve, its top away from it.
                    double angle = std::acos(std::clamp(static_cast<double>(unit.y), -1.0, 1.0)) * 180.0 / 3.1415;
                    if (unit.x > 0.0f)
                        angle = -angle;
                    const QString number = QString::number(k + 1);
                    painter.save();
                    painter.setFont(numberFont);
                    painter.translate(AnnotationPoint(a + unit * numberDistance));
                    // For unit (0, -1) the angle is 180 and the total 360, so the number stands
                    // upright above the curve. For unit (1, 0) it is -90 + 180 = 90 degrees, a
                    // clockwise quarter turn.
                    painter.rotate(angle + 180.0);
                    // The reserved boxes are not rotated or shifted, so the number's rectangle is
                    // mapped through the painter's transform before comparing. This has to happen
                    // before restore() drops that transform.
                    const QPolygonF box = painter.transform().map(QPolygonF(numberMetrics.boundingRect(number)));
                    if (std::none_of(reserved.begin(), reserved.end(),
                                     [&box](const QRect& text) { return box.intersects(QPolygonF(QRectF(text))); })) {
                        painter.drawText(QPointF(0.0, 0.0), number);
                        sliceNumberBoxes.push_back(box);
                    }
                    painter.restore();
                }
                if (k == parameters.m_nCurrentSlice && state.inPanoramicLayout)
                    painter.drawLine(AnnotationPoint(a + perpendicular * -1.0f), AnnotationPoint(a + perpendicular));
            }
            walked += length;
        }
        if (!state.showToothIcons && state.inPanoramicLayout) {
            // Ticks in the middle of every slice interval, carried across the samples.
            float offset = step * 0.5f;
            // The offset is the distance since the last tick. With step 2 it starts at 1, so a
            // segment of length 5 has ticks at 1 and 3 and hands on an offset of 2, which puts the
            // next tick right at the start of the following segment.
            for (std::size_t i = 1; i < samples.size(); ++i) {
                const Point a = onScreen(samples[i - 1]), b = onScreen(samples[i]);
                const float length = (b - a).Length() * zoom;
                if (!(length > 0.0f))
                    continue;
                const Vector u = Tovo::Math::Normalized(b - a);
                const Vector across = Tovo::Math::Normalized(u.Cross(Vector(0.0f, 0.0f, 1.0f))) * (halfBand * 0.5f);
                float at = step - offset;
                // Starting from minus the offset makes a segment too short for a tick add its
                // length to the distance carried on.
                float lastTick = -offset;
                for (; at < length; at += step) {
                    const Point tick = a + u * (at / zoom);
                    painter.drawLine(AnnotationPoint(tick + across * -1.0f), AnnotationPoint(tick + across));
                    lastTick = at;
                }
                offset = length - lastTick;
            }
        }
        // The first vertex is folded onto the second, so both red outlines begin at slice k = 1
        // rather than at the curve's start.
        for (QPolygonF* edge : {&lowerEdge, &upperEdge})
            if (edge->size() > 1)
                (*edge)[0] = (*edge)[1];
        painter.setPen(QColor(255, 0, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(lowerEdge);
        painter.drawPolyline(upperEdge);
    }
    painter.setPen(QColor(255, 0, 0));
    if (iconsDrawn)
        DrawToothIcons(painter, frame);
    painter.setPen(QColor(255, 0, 0));
    painter.setBrush(QColor(0, 204, 0));
    // The points come last and so lie on top of band and icons. Their screen positions are
    // recorded in the order of the control points, and a lone point is marked even though it has
    // no curve.
    for (const Point& slice : p) {
        const Point s = onScreen(slice);
        curvePointMarks.push_back(s);
        painter.drawEllipse(QRectF(s.x - 3.5f, s.y - 3.5f, 7.0, 7.0));
    }
}

// Joins the points by cubic Bezier pieces that pass through all of them. Fewer than two points
// give an empty result, and the result stays in the units of the input.
std::vector<Point> DICOMWidget::PanoramicCurveSamples(const std::vector<Point>& p)
{
    std::vector<Point> samples;
    // The handle at point i along the curve (forward) or against it (backward).
    const auto handle = [&p](std::size_t i) {
        const Vector in = p[i] - p[i - 1], out = p[i + 1] - p[i];
        const float l1 = in.Length(), l2 = out.Length();
        // When three successive points coincide both lengths are zero, and the handle length below
        // would be 0 / 0.
        if (!(l1 + l2 > 0.0f))
            return Vector();
        // The tangent halves the turn between the incoming and outgoing directions. Both pieces at
        // a joint use it with opposite signs, so the curve has no kink there.
        const Vector direction = Tovo::Math::Normalized(Tovo::Math::Normalized(in) + Tovo::Math::Normalized(out));
        // The handle stays below 0.7 of the shorter neighbour, which keeps uneven spacing from
        // overshooting: lengths 10 and 30 give 0.7 * 300 / 40 = 5.25.
        return direction * (0.7f * l1 * l2 / (l1 + l2));
    };
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // A handle needs a neighbour on both sides, so the first and last points get a zero one;
        // calling the helper there would index outside p.
        const Vector t = i == 0 ? Vector() : handle(i);
        const Vector d = i + 2 == p.size() ? Vector() : handle(i + 1) * -1.0f;
        const Point c1 = p[i] + t, c2 = p[i + 1] + d;
        // A span of 120 units gets 24 samples, while one of 30 would get 6 and is raised to 10.
        // The minimum also keeps n - 1 from being zero below.
        const int n = std::max(10, static_cast<int>((p[i + 1] - p[i]).Length() / 5.0f));
        for (int j = 0; j < n; ++j) {
            const float s = static_cast<float>(j) / static_cast<float>(n - 1), r = 1.0f - s;
            const float w0 = r * r * r, w1 = 3.0f * s * r * r, w2 = 3.0f * s * s * r, w3 = s * s * s;
            samples.emplace_back(w0 * p[i].x + w1 * c1.x + w2 * c2.x + w3 * p[i + 1].x,
                                 w0 * p[i].y + w1 * c1.y + w2 * c2.y + w3 * p[i + 1].y,
                                 w0 * p[i].z + w1 * c1.z + w2 * c2.z + w3 * p[i + 1].z);
        }
    }
    return samples;
}

// Truncates to whole pixels: zoom 0.2 gives 4 and zoom 0.5 gives 1. Above 0.8 the result is 0,
// which QPen draws as a one-pixel cosmetic line. The zoom must be positive.
int DICOMWidget::ToothIconPenWidth() const
{
    return static_cast<int>(0.8f / state.zoom);
}

void DICOMWidget::DrawToothIcons(QPainter& painter, const SliceContext& frame)
{
    const int width = ToothIconPenWidth();
    const Tovo::Layers::LayerContainerParameters& parameters = study->GetLayerContainer().GetParameters();
    const Tovo::Layers::PanoramicCurves& curves = parameters.m_Curves;
    // Tooth numbers that carry an implant in the active scene; negative numbers are not entered.
    std::set<int> planted;
    if (Tovo::Geometry::Geometry* scene = study->GetActiveGeometry())
        for (Tovo::Implants::Implant* implant : scene->GetImplants())
            if (implant && implant->GetImplantParameters().toothNumber >= 0)
                planted.insert(implant->GetImplantParameters().toothNumber);
    const int curve = curves.GetActiveIndex();
    // The information panel and the ruler are written over the slice: a number that would lie
    // under one of their texts moves right of them, on its own row.
    const std::vector<QRect> reserved = ReservedTextBoxes();
    const int gap = QFontMetrics(PanelFont(), this).horizontalAdvance(' ');
    // The icons' outlines leave those texts (the title among them) clear, so that they stay legible.
    painter.save();
    QRegion outside(QRect(0, 0, painter.device()->width(), painter.device()->height()));
    for (const QRect& text : reserved)
        outside -= QRegion(text);
    // The clip also applies to the numbers written below, and it lasts until the matching
    // restore() at the end.
    painter.setClipRegion(outside);
    painter.setBrush(Qt::NoBrush);
    std::vector<QRectF> written;
    for (const Tovo::Layers::ToothMark& mark : curves.m_vecToothMarks[curve]) {
        const bool carries = planted.count(mark.m_nKey) > 0;
        // Green marks a tooth with an implant and red one without; selection picks the lighter
        // shade of either.
        const QColor colour = mark.m_bSelected ? (carries ? QColor(120, 255, 120) : QColor(255, 120, 120))
                                               : (carries ? QColor(0, 180, 0) : QColor(200, 0, 0));
        const float r = ToothIconRadius(mark);
        const Point s = ToothIconCentre(mark, frame);
        painter.setPen(QPen(colour, width));
        const QRectF square(s.x - r, s.y - r, 2.0f * r, 2.0f * r);
        painter.drawEllipse(square);
        // The radius must be positive because the font size is derived from it.
        if (mark.m_bSelected || carries || !state.showToothNumbers || !(r > 0.0f))
            continue;
        painter.setPen(QColor(255, 220, 0));
        const QString number = QString::number(mark.m_nKey);
        // Neighbouring icons overlap where the teeth stand close (the incisors at the midline):
        // a number that would run into one written before is written smaller, down to half size.
        QFont font = painter.font();
        QRectF box;
        // For r = 10 the sizes run 8, 7.2, 6.48 and on to 3.83, the first below 4, where the loop
        // stops even if the boxes still overlap. Measuring before testing keeps font and box in
        // agreement.
        for (double size = 0.8 * r;; size *= 0.9) {
            font.setPointSizeF(size);
            painter.setFont(font);
            box = painter.boundingRect(square, Qt::AlignCenter, number);
            const bool apart = std::none_of(written.begin(), written.end(),
                                            [&box](const QRectF& other) { return box.intersects(other); });
            if (apart || size < 0.4 * r)
                break;
        }
        // A move can push the box into a text already checked in this pass, so passes repeat until
        // one makes no move. Moves go only to the right, which lets the loop end.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRect& text : reserved)
                if (box.intersects(QRectF(text))) {
                    // QRect::right() is left + width - 1, so the 1 is needed to reach the real
                    // edge: a text at 10 that is 50 wide moves the number to 60 plus the gap.
                    box.moveLeft(text.right() + 1 + gap);
                    moved = true;
                }
        }
        QRectF drawn;
        painter.drawText(box, Qt::AlignCenter, number, &drawn);
        // The box is stored after any move, so later numbers keep clear of where this one really
        // stands.
        written.push_back(box);
        toothNumberBoxes.push_back(drawn);
    }
    painter.restore();
}

} // namespace Tovo::Components
