// The scene drawn into the slice view's cached image, in this order: measurements, mesh outlines
// (with the optional translucent projection of each mesh) and the current item's manipulator,
// implants, the points of the nerve being drawn and the panoramic curve.
#include "tovo/components/DICOMWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/MoveableParameters.h"
#include "tovo/studies/Study.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace Tovo::Components {

using Tovo::Math::Point;
using Tovo::Math::Vector;

// The half sizes come from the image, not the widget, so every item drawn here is centred on the
// pixels being painted. A study must be set before the call; its active geometry may be null, in
// which case only the airway, manipulator and curve steps run.
void DICOMWidget::DrawOverlays(QImage& image)
{
    SliceContext frame;
    GetSliceFrame(frame);
    frame.halfWidth = image.width() / 2;
    frame.halfHeight = image.height() / 2;
    QPainter painter(&image);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    DrawAirwayOverlay(painter, frame);
    if (scene && state.zoom > 0.0f)
        PaintMeshOutlines(painter, *scene, frame, GetEffectiveZoom(), state.pan, false);
    DrawManipulator(painter, frame);
    if (scene) {
        PaintImplants(painter, *scene, frame, state.zoom, state.pan, 0);
        PaintNervePoints(painter, *scene, frame, state.zoom, state.pan);
    }
    DrawPanoramicCurveOverlay(painter, frame);
    // The measurements come last: their values' labels stand over the curve's tooth icons.
    if (scene)
        PaintMeasurements(painter, *scene, frame, state.zoom, state.pan, 2, QColor(255, 0, 0));
}

// Fails, leaving centre untouched, unless the current item may be moved: it must be visible and
// unlocked, in a scene whose movements are not locked, and not a user-created object. The pivot is
// taken through the scene matrix and projected onto the slice plane, so a pivot off the slice
// still gets a screen position.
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
    // Written as a negation so that a NaN zoom is rejected along with zero and negative ones.
    if (!(zoom > 0.0f))
        return false;
    const Point pivot = item->GetActiveManipulatorPoint().Transform(scene->GetParameters().sceneMatrix);
    centre = frame.ToScreen(frame.plane.ProjectPoint(pivot), zoom, state.pan);
    return true;
}

// Shift overrides the chosen sub mode with kind 1, the rotation circle, but only while a
// manipulator can be placed; otherwise the sub mode stands.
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
    // Cleared first so that each early return leaves the manipulator marked as not shown.
    manipulatorShown = false;
    Point c;
    if (!GetManipulatorCentre(frame, c))
        return;
    UpdateManipulatorKind(QGuiApplication::queryKeyboardModifiers());
    const int kind = activeManipulatorKind;
    if (kind < 1 || kind > 4)
        return;
    // Stored after UpdateManipulatorKind, which may have written a centre from its own frame; the
    // one kept is the one drawn with the caller's frame.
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
        // Rounding can push a unit vector's component just past 1, where acos would return NaN.
        const double y = std::clamp(static_cast<double>(direction.y), -1.0, 1.0);
        double angle = std::acos(y) * 180.0 / 3.1415;
        if (direction.x > 0.0f)
            angle = 360.0 - angle;
        return angle;
    };
    // Inverse of angleOf at radius 100, just outside the circle of radius 90; both must keep the
    // same zero direction and sense.
    const auto onArc = [&c](double degrees) {
        const double radians = degrees * 3.1415 / 180.0;
        return QPointF(c.x - std::sin(radians) * 100.0, c.y + std::cos(radians) * 100.0);
    };
    const double from = angleOf(rotationPressPos);
    double to = angleOf(rotationCurrentPos);
    // Keeps the sweep increasing across the zero direction: a press at 350 and a current angle of
    // 12 become 350 to 372.
    if (to < from)
        to += 360.0;
    painter.drawLine(QPointF(c.x, c.y), onArc(from));
    painter.drawLine(QPointF(c.x, c.y), onArc(to));
    // The arc is made of 5 degree chords. For 350 to 372 the loop draws four, ending at 370, and
    // the line after it closes the last 2 degrees.
    double angle = from;
    for (; angle + 5.0 <= to; angle += 5.0)
        painter.drawLine(onArc(angle), onArc(angle + 5.0));
    painter.drawLine(onArc(angle), onArc(to));
}

} // namespace Tovo::Components
