// The cephalometry of the current picture in the scene: the comparison analysis, its drawing in
// the 3D view, and the view's grabs and drags of its soft-tissue contours.
#include "tovo/geometry/Geometry.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/images/InternalImage.h"

#include <cmath>

namespace Tovo::Geometry {

using Math::Matrix;
using Math::Point;
using Math::Vector;

namespace {

/// The press tool of the soft-tissue contours.
constexpr int SoftTissuePickMode = 34;
/// Search radius of a soft-tissue point around the pointer.
constexpr float SoftTissueGrabRadius = 1.0f;

/// Where the view line through the normalised (x, y) meets the picture plane x = 0 of the
/// scene; false when the line runs along the plane.
bool ProjectToPicturePlane(const Matrix& view, const Matrix& sceneMatrix, float x, float y, Point& out)
{
    Matrix toScene = view;
    toScene.Multiply(sceneMatrix);
    if (!toScene.Invert())
        return false;
    const Point nearPoint = Point(x, y, 0.0f).Transform(toScene);
    const Point farPoint = Point(x, y, 1.0f).Transform(toScene);
    const float run = nearPoint.x - farPoint.x;
    if (std::fabs(run) < 1e-9f)
        return false;
    out = nearPoint + (farPoint - nearPoint) * (nearPoint.x / run);
    out.x = 0.0f;
    return true;
}

/// The part of a scene move that lies in the picture plane.
Vector InPicturePlane(const Vector& v) { return Vector(Point(0.0f, v.y, v.z)); }

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetCephalometryToCompare(Cephalometry::Cephalometry* cephalometry)
{
    History::HistoryManager::GetInstance()->AddCommand(
        new History::Cephalometry::HistoryCommandCephalometry(nullptr, m_CurrentCephalometry, this));
    m_CurrentCephalometry = cephalometry;
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::PaintCephalometry(bool rotateMode, bool moveMode)
{
    if (!m_CephalometryTabActive)
        return;
    if (const Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->Draw(m_Parameters.sceneMatrix, false, true, true, true, rotateMode, moveMode);
}

// ----------------------------------------------------------------------------------------------
int Geometry::CheckCephalometryContourHandles(const Matrix& view, float x, float y, bool rotate)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    if (m_Parameters.pickMode != SoftTissuePickMode || !cephalometry)
        return 0;
    cephalometry->SetCurrentSoftTissuePoint(-1, -1);
    Point picked;
    if (!ProjectToPicturePlane(view, m_Parameters.sceneMatrix, x, y, picked))
        return 0;
    if (cephalometry->HitTestContourRing(picked))
        return 1;
    int contour = -1, index = -1;
    if (rotate || !cephalometry->FindNearestSoftTissuePoint(picked, SoftTissueGrabRadius, contour, index))
        return 0;
    cephalometry->SetCurrentSoftTissuePoint(contour, index);
    cephalometry->SetCurrentContourIndex(contour);
    return 8;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RotateCephalometryContour(const Matrix& view, const Point& last, const Vector& screenDelta,
                                         const Vector& /*worldDelta*/, bool first)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    if (!cephalometry)
        return;
    // The turn starts where the pointer was pressed, so that the contour keeps up with the
    // pointer from the first move on.
    Point picked;
    if (first) {
        if (!ProjectToPicturePlane(view, m_Parameters.sceneMatrix, last.x, last.y, picked))
            return;
        cephalometry->RotateContour(picked, true);
    }
    const Point current = last + screenDelta;
    if (ProjectToPicturePlane(view, m_Parameters.sceneMatrix, current.x, current.y, picked))
        cephalometry->RotateContour(picked, false);
}

// ----------------------------------------------------------------------------------------------
void Geometry::DragCephalometryContour(const Matrix& /*view*/, const Point& /*last*/, const Vector& worldDelta,
                                       bool first)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    if (!cephalometry)
        return;
    const Vector move = InPicturePlane(worldDelta);
    const int contourIndex = cephalometry->GetSoftTissueContour();
    const int pointIndex = cephalometry->GetSoftTissuePoint();
    if (const Cephalometry::CephalometryContour* contour = cephalometry->GetContour(contourIndex);
        contour && pointIndex >= 0)
        cephalometry->MoveContourPoint(contour->GetPoint(pointIndex) + move, contourIndex, pointIndex, first);
    else
        cephalometry->MoveContour(move, first);
}

// ----------------------------------------------------------------------------------------------
void Geometry::DragCephalometryContourPivot(const Matrix& /*view*/, const Point& /*last*/, const Vector& worldDelta,
                                           bool first)
{
    if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->MoveContourCentre(InPicturePlane(worldDelta), first);
}

// ----------------------------------------------------------------------------------------------
void Geometry::EndCephalometryContourRotation()
{
    if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->EndContourRotation();
}

} // namespace Tovo::Geometry
