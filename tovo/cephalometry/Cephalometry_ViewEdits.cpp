// Edits of the soft-tissue contours that the 3D view drives with the pointer: the picture point
// under the pointer, moving the grabbed point, dragging the current contour and freehand drawing.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/geometry/Geometry.h"

#include <cmath>

namespace Tovo::Cephalometry {

using Math::Matrix;
using Math::Point;
using Math::Vector;

namespace {

/// view x the owner's scene matrix (view alone without an owner).
Matrix ViewOfScene(const Matrix& view, const Geometry::Geometry* owner)
{
    Matrix placed = view;
    if (owner)
        placed.Multiply(owner->GetParameters().sceneMatrix);
    return placed;
}

} // namespace

bool Cephalometry::ProjectToPicture(const Matrix& view, const Point& pointer, Point& out) const
{
    return ProjectToPicturePlane(ViewOfScene(view, owner), pointer, out);
}

bool Cephalometry::ProjectToPicturePlane(const Matrix& placed, const Point& pointer, Point& out)
{
    Matrix toScene = placed;
    if (!toScene.Invert())
        return false;
    const Point nearPoint = Point(pointer.x, pointer.y, 0.0f).Transform(toScene);
    const Point farPoint = Point(pointer.x, pointer.y, 1.0f).Transform(toScene);
    const float run = nearPoint.x - farPoint.x;
    if (std::fabs(run) < 1e-9f)
        return false;
    out = nearPoint + (farPoint - nearPoint) * (nearPoint.x / run);
    out.x = 0.0f;
    return true;
}

bool Cephalometry::MoveSoftTissuePoint(const Matrix& view, const Point& pointer, bool record)
{
    Point target;
    if (!GetContour(softTissueContour) || !ProjectToPicture(view, pointer, target))
        return false;
    return MoveContourPoint(target, softTissueContour, softTissuePoint, record);
}

void Cephalometry::DragContour(const Matrix& view, const Point& pointer, bool start)
{
    Point at;
    if (!HasCurrentContour() || !ProjectToPicture(view, pointer, at))
        return;
    if (start) {
        // A move by nothing records the placement as the drag's undo step.
        MoveContour(Vector(), true);
    } else {
        MoveContour(at - dragPoint, false);
    }
    dragPoint = at;
}

bool Cephalometry::DrawAtPoint(const Matrix& view, const Math::GeometryObjectPoint& picked, float spacing, bool start)
{
    CephalometryContour* contour = GetContour(currentContour);
    if (start || !contour || contour->GetPointCount() == 0)
        return AddContourPoint(picked, true);
    // The later points of a stroke belong to the contour its first point made: undoing that
    // step takes the whole stroke away, redoing it brings the stroke back.
    const Matrix onScreen = ViewOfScene(view, owner);
    const Point last = contour->GetPoint(contour->GetPointCount() - 1).Transform(onScreen);
    const Point next = picked.point.Transform(onScreen);
    if (std::hypot(next.x - last.x, next.y - last.y) < spacing)
        return false;
    Matrix inverse = contour->GetPlacement().matrix;
    inverse.Invert();
    Math::GeometryObjectPoint stored = picked;
    stored.point = picked.point.Transform(inverse);
    contour->GetPoints().push_back(stored);
    NotifyUpdateGeometry();
    return true;
}

void Cephalometry::EndEdit()
{
    EndContourRotation();
    SetCurrentSoftTissuePoint(-1, -1);
}

} // namespace Tovo::Cephalometry
