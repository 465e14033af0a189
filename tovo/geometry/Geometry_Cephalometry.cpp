// The cephalometry of the current picture in the scene: restarting it, the comparison analysis,
// the drawing of both in the 3D view, and the view's grabs, drags and drawing of soft-tissue
// contours.
#include "tovo/geometry/Geometry.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/utils/Log.h"

#include <cstdint>
#include <new>

namespace Tovo::Geometry {

using Math::Matrix;
using Math::Point;
using Math::Vector;

namespace {

/// The press tool of the soft-tissue contours.
constexpr int SoftTissuePickMode = 34;
/// Search radius of a soft-tissue point around the pointer.
constexpr float SoftTissueGrabRadius = 1.0f;
/// What CephalometryPickSoftTissue answers: nothing to refresh, a point added, a point erased.
constexpr int NothingPicked = 0;
constexpr int SoftTissuePointAdded = 1;
// Reported only when EraseContour succeeded, not merely when a point was found under the pointer.
constexpr int SoftTissuePointErased = 8;

/// The part of a scene move that lies in the picture plane.
Vector InPicturePlane(const Vector& v) { return Vector(Point(0.0f, v.y, v.z)); }

/// The mesh point under the normalised pointer, in the scene space the analyses live in (before
/// the scene matrix); false when no mesh is hit.
bool PickMeshPoint(Geometry& scene, const Matrix& view, const Point& pointer, Math::GeometryObjectPoint& picked)
{
    // From here on picked has been written, even if a later step fails, so callers may use it only
    // when the result is true.
    if (!scene.ProjectToSurface(pointer.x, pointer.y, view, picked, 0, UINT32_MAX))
        return false;
    Matrix toAnalysis = scene.GetParameters().sceneMatrix;
    // A scene matrix that cannot be inverted gives no way back to the analysis space, so it counts
    // as a miss.
    if (!toAnalysis.Invert())
        return false;
    Matrix world;
    scene.GetObjectMatrix(world, picked.objectId);
    // The product applies the object's matrix first and the inverse scene matrix after it. If the
    // object's matrix is the scene matrix times a placement T, the scene part cancels and the
    // point is moved by T alone.
    toAnalysis.Multiply(world);
    picked.point = picked.point.Transform(toAnalysis);
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetCephalometryToCompare(Cephalometry::Cephalometry* cephalometry)
{
    // The command is given the analysis compared so far, so it has to be made before the pointer
    // is replaced. Neither the old nor the new analysis is deleted here. Null is a valid argument
    // and ends the comparison, since PaintCephalometry tests the pointer.
    History::HistoryManager::GetInstance()->AddCommand(
        new History::Cephalometry::HistoryCommandCephalometry(nullptr, m_CurrentCephalometry, this));
    m_CurrentCephalometry = cephalometry;
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ResetCephalometry()
{
    // The index may be negative when no picture is current, so both ends of the range are checked
    // before it is used.
    const int index = m_Parameters.currentImageIndex;
    if (index < 0 || index >= static_cast<int>(m_InternalImages.size()))
        return;
    Images::InternalImage* picture = m_InternalImages[static_cast<size_t>(index)];
    // Attaching, resetting the points and opening the tab share this set and are undone together.
    // It is allocated first, so that a failure leaves the picture unchanged.
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::ResetCephalometry memory error");
        return;
    }
    Cephalometry::Cephalometry* cephalometry = picture->GetCephalometry();
    if (!cephalometry) {
        // Undoing the restart takes the new, empty analysis off the picture again.
        set->AddCommand(new History::Cephalometry::HistoryCommandCephalometry(
            set, History::Cephalometry::HistoryCommandCephalometry::AttachedChanged, picture, 0));
        cephalometry = new Cephalometry::Cephalometry(this);
        // Attached only after the command above was made, while the picture still had no analysis.
        picture->SetCephalometry(cephalometry);
    }
    // Runs for a new analysis as well as for an existing one, so both continue from the same
    // restarted state.
    cephalometry->ResetPoints(set);
    SetCephalometryTabActive(true, true, set);
    History::HistoryManager::GetInstance()->PushSet(set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::PaintCephalometry(bool rotateMode, bool moveMode)
{
    const int index = m_Parameters.currentImageIndex;
    // This guard covers the comparison too: with the tab inactive or no current picture, neither
    // analysis is drawn.
    if (!m_CephalometryTabActive || index < 0 || index >= static_cast<int>(m_InternalImages.size()))
        return;
    if (const Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->Draw(m_Parameters.sceneMatrix, false, true, true, true, rotateMode, moveMode);
    const CephalometryComparisonDisplay& compared = m_CephalometryComparison;
    // The compared analysis follows its own display switches for points, lines and contours. It
    // gets false for both modes whatever the caller passed, because the rotate and move modes
    // concern only the picture's own analysis.
    if (compared.shown && m_CurrentCephalometry)
        m_CurrentCephalometry->Draw(m_Parameters.sceneMatrix, true, compared.points, compared.lines, compared.contours,
                                    false, false);
}

// ----------------------------------------------------------------------------------------------
int Geometry::CheckCephalometryContourHandles(const Matrix& view, float x, float y, bool rotate)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    // Outside the soft-tissue tool the method answers 0 and leaves the current point as it is.
    if (m_Parameters.pickMode != SoftTissuePickMode || !cephalometry)
        return 0;
    // Cleared before the hit tests, so that a press on the ring or beside everything does not keep
    // a point from an earlier press. DragCephalometryContour reads this choice to decide between
    // moving one point and moving the whole contour.
    cephalometry->SetCurrentSoftTissuePoint(-1, -1);
    Point picked;
    if (!cephalometry->ProjectToPicture(view, Point(x, y, 0.0f), picked))
        return 0;
    // The ring is tested before the points, so it wins where both lie under the pointer.
    if (cephalometry->HitTestContourRing(picked))
        return 1;
    int contour = -1, index = -1;
    // In rotate mode points cannot be grabbed; only the ring answers.
    if (rotate || !cephalometry->FindNearestSoftTissuePoint(picked, SoftTissueGrabRadius, contour, index))
        return 0;
    // The point is remembered for the drag that follows, and its contour becomes the current one.
    // The answers are 1 for the ring, 8 for a point and 0 for nothing.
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
        // If the starting position misses the picture, the whole call is dropped, because a turn
        // without a start has nothing to measure from.
        if (!cephalometry->ProjectToPicture(view, last, picked))
            return;
        cephalometry->RotateContour(picked, true);
    }
    // With last at (100, 50) and a delta of (4, 0), the first call starts the turn at (100, 50)
    // and carries it on to (104, 50); later calls do only the second part. A position off the
    // picture skips that step.
    if (cephalometry->ProjectToPicture(view, last + screenDelta, picked))
        cephalometry->RotateContour(picked, false);
}

// ----------------------------------------------------------------------------------------------
void Geometry::DragCephalometryContour(const Matrix& /*view*/, const Point& /*last*/, const Vector& worldDelta,
                                       bool first)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    if (!cephalometry)
        return;
    // The picture plane has constant x, so a world move of (2, 3, 4) becomes (0, 3, 4) and the
    // contour cannot leave the plane.
    const Vector move = InPicturePlane(worldDelta);
    const int contourIndex = cephalometry->GetSoftTissueContour();
    const int pointIndex = cephalometry->GetSoftTissuePoint();
    // One point moves only if both its contour and its index are valid; otherwise the whole
    // contour does. The two calls take different things: MoveContourPoint gets the new position,
    // so a point at (0, 10, 5) moved by (0, 1, -2) goes to (0, 11, 3), while MoveContour gets the
    // move itself.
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
    // The centre is held to the picture plane in the same way as the contour.
    if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->MoveContourCentre(InPicturePlane(worldDelta), first);
}

// ----------------------------------------------------------------------------------------------
void Geometry::EndCephalometryContourRotation()
{
    if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->EndContourRotation();
}

// ----------------------------------------------------------------------------------------------
void Geometry::CephalometryMovePoint(const Matrix& view, const Point& /*last*/, const Point& current, bool first)
{
    // Works from the pointer position and the view instead of a world move, so the last position
    // is not needed.
    if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->MoveSoftTissuePoint(view, current, first);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CephalometryMoveContour(const Matrix& view, const Point& last, const Point& current, bool first)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    if (!cephalometry)
        return;
    // The drag starts where the pointer was, so that the contour keeps up with it from the
    // first move on.
    if (first)
        cephalometry->DragContour(view, last, true);
    // Also runs on the first call, directly after the start, so that the first movement is not
    // lost.
    cephalometry->DragContour(view, current, false);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CephalometryDrawAtPoint(const Matrix& view, const Point& pointer, float spacing, bool start)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    Math::GeometryObjectPoint picked;
    // A pointer position that hits no mesh adds nothing.
    if (cephalometry && PickMeshPoint(*this, view, pointer, picked))
        cephalometry->DrawAtPoint(view, picked, spacing, start);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CephalometryEndEdit()
{
    if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry())
        cephalometry->EndEdit();
}

// ----------------------------------------------------------------------------------------------
int Geometry::CephalometryPickSoftTissue(const Matrix& view, const Point& pointer, bool erase)
{
    Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
    Math::GeometryObjectPoint picked;
    // The tool and the analysis are tested first, so the search over the meshes runs only when its
    // result can be used.
    if (m_Parameters.pickMode != SoftTissuePickMode || !cephalometry ||
        !PickMeshPoint(*this, view, pointer, picked))
        return NothingPicked;
    int contour = -1, index = -1;
    // A point within the radius of 1 decides the outcome: erasing may remove it, adding is
    // refused. With no point that close it is the other way round: adding may succeed, and erasing
    // has nothing to take.
    if (cephalometry->FindNearestSoftTissuePoint(picked.point, SoftTissueGrabRadius, contour, index)) {
        // Erasing takes the point that was found; a click beside a point adds none on top of it.
        if (erase && cephalometry->EraseContour(picked.point, SoftTissueGrabRadius, false))
            return SoftTissuePointErased;
        return NothingPicked;
    }
    // The search above needed only the position, but the new point is passed with the id of the
    // object it was picked on.
    if (!erase && cephalometry->AddContourPoint(picked, false))
        return SoftTissuePointAdded;
    return NothingPicked;
}

} // namespace Tovo::Geometry
