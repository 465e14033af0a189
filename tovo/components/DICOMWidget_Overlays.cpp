// The scene drawn into the slice view's cached image, in this order: measurements, mesh outlines
// (with the optional translucent projection of each mesh) and the current item's manipulator,
// implants, the points of the nerve being drawn and the panoramic curve.
#include "tovo/components/DICOMWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/MeshSliceCut.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/MoveableParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/studies/Study.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace Tovo::Components {

using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

QColor ToQColor(const Tovo::Math::Color& c, int alpha)
{
    QColor color = QColor::fromRgbF(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                    std::clamp(c.b, 0.0f, 1.0f));
    color.setAlpha(alpha);
    return color;
}

} // namespace

void DICOMWidget::DrawOverlays(QImage& image)
{
    SliceContext frame;
    GetSliceFrame(frame);
    frame.halfWidth = image.width() / 2;
    frame.halfHeight = image.height() / 2;
    QPainter painter(&image);
    DrawMeasurementsOverlay(painter, frame);
    DrawAirwayOverlay(painter, frame);
    DrawMeshOutlines(painter, frame);
    DrawManipulator(painter, frame);
    if (Tovo::Geometry::Geometry* scene = study->GetActiveGeometry())
        PaintImplants(painter, *scene, frame, state.zoom, state.pan, 0);
    DrawNervePoints(painter, frame);
    DrawPanoramicCurveOverlay(painter, frame);
}

bool DICOMWidget::GetManipulatorCentre(const SliceContext& frame, Point& centre) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !layout || !layout->IsOutlineShown(nullptr) || !layout->Are3DObjectsShown(nullptr))
        return false;
    Tovo::Geometry::Moveable* item = scene->GetCurrentItem();
    if (!item || scene->IsObjectMovementsLocked() || !item->IsVisible() || item->IsLocked())
        return false;
    if (Tovo::Geometry::GeometryObject* object = scene->GetCurrentGeometryObject(); object && object->IsUserCreated())
        return false;
    const float zoom = GetEffectiveZoom();
    if (!(zoom > 0.0f))
        return false;
    const Point pivot = item->GetActiveManipulatorPoint().Transform(scene->GetParameters().sceneMatrix);
    centre = frame.ToScreen(frame.plane.ProjectPoint(pivot), zoom, state.pan);
    return true;
}

void DICOMWidget::UpdateManipulatorKind(Qt::KeyboardModifiers modifiers)
{
    activeManipulatorKind = state.operationSubMode;
    if (!(modifiers & Qt::ShiftModifier))
        return;
    SliceContext frame;
    GetSliceFrame(frame);
    Point centre;
    if (GetManipulatorCentre(frame, centre)) {
        manipulatorCentre = centre;
        manipulatorShown = true;
        activeManipulatorKind = 1;
    }
}

void DICOMWidget::DrawManipulator(QPainter& painter, const SliceContext& frame)
{
    manipulatorShown = false;
    Point c;
    if (!GetManipulatorCentre(frame, c))
        return;
    UpdateManipulatorKind(QGuiApplication::queryKeyboardModifiers());
    const int kind = activeManipulatorKind;
    if (kind < 1 || kind > 4)
        return;
    manipulatorCentre = c;
    manipulatorShown = true;
    const QColor green(0, 255, 0);
    painter.setPen(green);
    painter.setBrush(green);
    painter.drawRect(QRectF(c.x - 2.0f, c.y - 2.0f, 5.0, 5.0));
    const auto cross = [&] {
        painter.drawLine(QPointF(c.x - 20.0f, c.y), QPointF(c.x + 20.0f, c.y));
        painter.drawLine(QPointF(c.x, c.y - 20.0f), QPointF(c.x, c.y + 20.0f));
    };
    if (kind == 2 || kind == 3) {
        cross();
        return;
    }
    if (kind == 4) {
        cross();
        for (const float s : {-20.0f, 20.0f}) {
            painter.drawLine(QPointF(c.x + s, c.y - 5.0f), QPointF(c.x + s, c.y + 5.0f));
            painter.drawLine(QPointF(c.x - 5.0f, c.y + s), QPointF(c.x + 5.0f, c.y + s));
        }
        return;
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(c.x, c.y), 90.0, 90.0);
    if (!rotateFromCircle)
        return;
    // The angle swept by the rotation drag so far, from the press to the current point.
    const auto angleOf = [&c](const QPoint& p) {
        const Vector direction = Tovo::Math::Normalized(
            Vector(static_cast<float>(p.x()) - c.x, static_cast<float>(p.y()) - c.y, 0.0f));
        const double y = std::clamp(static_cast<double>(direction.y), -1.0, 1.0);
        double angle = std::acos(y) * 180.0 / 3.1415;
        if (direction.x > 0.0f)
            angle = 360.0 - angle;
        return angle;
    };
    const auto onArc = [&c](double degrees) {
        const double radians = degrees * 3.1415 / 180.0;
        return QPointF(c.x - std::sin(radians) * 100.0, c.y + std::cos(radians) * 100.0);
    };
    const double from = angleOf(rotationPressPos);
    double to = angleOf(rotationCurrentPos);
    if (to < from)
        to += 360.0;
    painter.drawLine(QPointF(c.x, c.y), onArc(from));
    painter.drawLine(QPointF(c.x, c.y), onArc(to));
    double angle = from;
    for (; angle + 5.0 <= to; angle += 5.0)
        painter.drawLine(onArc(angle), onArc(angle + 5.0));
    painter.drawLine(onArc(angle), onArc(to));
}

void DICOMWidget::DrawNervePoints(QPainter& painter, const SliceContext& frame)
{
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene || !scene->IsNewGeometryObjectPickMode() || !(state.zoom > 0.0f))
        return;
    Tovo::Geometry::GeometryObject* nerve = scene->GetCurrentGeometryObject();
    if (!nerve || !nerve->IsUserCreated() || !nerve->IsVisible())
        return;
    const QColor colour = ToQColor(nerve->GetParameters()->color, 255);
    painter.setPen(colour);
    painter.setBrush(colour);
    const float radius = nerve->GetParameters()->nerveDiameter * 0.5f;
    Tovo::Math::Matrix world;
    scene->GetObjectMatrix(world, nerve->GetObjectId());
    const std::vector<Point>& points = nerve->GetNervePoints();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = points[i].Transform(world);
        const float distance = static_cast<float>(frame.plane.Distance(p));
        if (!(radius > 0.0f) || distance > radius)
            continue;
        const float cut = (1.0f - distance / radius) * radius;
        const Point s = frame.ToScreen(frame.plane.ProjectPoint(p), state.zoom, state.pan);
        const float r = cut / state.zoom;
        const int side = static_cast<int>(2.0f * cut / state.zoom);
        painter.drawEllipse(QRectF(s.x - r, s.y - r, side, side));
        nerveMarks.push_back(NervePointMark{static_cast<int>(i), s, r});
    }
}

void DICOMWidget::DrawMeshOutlines(QPainter& painter, const SliceContext& frame)
{
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene || state.zoom <= 0.0f)
        return;
    const bool projection = Tovo::ApplicationSettings::Settings::Instance().GetShow3DObjectsOutlineAnd2DProjection();
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        if (!object || !object->IsVisible())
            continue;
        if (!object->IsUserCreated() && !(layout && layout->IsOutlineShown(nullptr) && layout->Are3DObjectsShown(nullptr)))
            continue;
        Tovo::Math::Color colour = object->GetParameters()->color;
        if (Tovo::Geometry::Moveable* outer = scene->GetOutermostGroup(object); outer && outer != object) {
            if (!outer->IsVisible())
                continue;
            colour = outer->GetParameters()->color;
        }
        const QPen pen(ToQColor(colour, 255));
        const QBrush brush(ToQColor(colour, 64));
        painter.setPen(pen);
        painter.setBrush(brush);
        Tovo::Math::Matrix world;
        scene->GetObjectMatrix(world, object->GetObjectId());
        // The box hierarchy, built once, lets every later cut skip the faces far from the slice.
        if (!object->IsBoundBoxCalculated())
            object->CalculateBoundBox();
        for (const MeshSliceCut::Segment& segment : MeshSliceCut::Cut(*object, world, frame.plane)) {
            const Point a = SceneToScreenPoint(segment.a, frame), b = SceneToScreenPoint(segment.b, frame);
            painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
        }
        if (!projection)
            continue;
        const Tovo::Geometry::Vertex* vertices = object->GetVertices();
        const Tovo::Geometry::Face* faces = object->GetFaces();
        painter.setPen(Qt::NoPen);
        for (int f = 0; vertices && faces && f < object->GetFaceCount(); ++f) {
            Point s[3];
            for (int i = 0; i < 3; ++i) {
                s[i] = SceneToScreenPoint(vertices[faces[f].corners[i]].position.Transform(world), frame);
            }
            if ((s[1] - s[0]).Cross(s[2] - s[0]).z > 0.0f) {
                const QPointF polygon[3] = {QPointF(s[0].x, s[0].y), QPointF(s[1].x, s[1].y), QPointF(s[2].x, s[2].y)};
                painter.drawPolygon(polygon, 3);
            }
        }
        painter.setPen(pen);
    }
}

} // namespace Tovo::Components
