// Soft-tissue contours of an analysis: drawing them point by point, erasing, finding the nearest
// point, and moving and turning the current contour as a rigid body.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometryContour.h"
#include "tovo/images/InternalImage.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

namespace Tovo::Cephalometry {

using History::Cephalometry::HistoryCommandCephalometry;
using History::Cephalometry::HistoryCommandCephalometryContour;
using Math::Matrix;
using Math::Point;
using Math::Vector;

namespace {

/// Search start of the nearest-point searches.
constexpr float NoDistance = 999999.0f;

/// Angle in degrees (0..360) of a direction in the picture plane, measured from the y axis; a
/// direction with z >= 0 lies on the far half-turn.
float DirectionAngle(const Vector& direction)
{
    // Y alone decides the angle up to the sign of z, because acos covers just half a turn. The
    // clamp keeps a component that rounding pushed slightly past 1 from making acos return NaN.
    const Vector u = Math::Normalized(direction);
    const float c = std::max(-1.0f, std::min(1.0f, u.y));
    float angle = static_cast<float>(std::acos(c) * 180.0 / 3.1415);
    // Directions with z at or above zero take the other half-turn. (0,0,-1) gives about 90,
    // (0,-1,0) about 180 and (0,0,1) has acos 90 and becomes about 270, so the angle grows from y
    // towards -z.
    if (u.z >= -DBL_EPSILON)
        angle = 360.0f - angle;
    return angle;
}

/// The placement with its translation removed, inverted.
Matrix InverseRotation(const Matrix& placement)
{
    Matrix rotation = placement;
    // Elements 12 to 14 hold the translation. With them cleared, the inverse turns a direction
    // without shifting it, which is what a move vector needs.
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0;
    rotation.Invert();
    return rotation;
}

} // namespace

bool Cephalometry::HasCurrentContour() const { return GetContour(currentContour) != nullptr; }

// Appends the picked scene point to the current contour, or to a new one when asked or when none
// is current. Starting the contour and adding its first point share one history set, so they form
// one undo step.
bool Cephalometry::AddContourPoint(const Math::GeometryObjectPoint& picked, bool newContour)
{
    // The set is allocated before anything changes, so running out of memory here leaves the
    // contours as they were.
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Cephalometry::AddContourPoint memory error");
        return false;
    }
    if (newContour || !HasCurrentContour()) {
        contours.push_back(new CephalometryContour(this));
        // The new contour sits at the end of the list, so its index is the count minus one. The
        // index must be set before the command below, which records it.
        currentContour = GetContourCount() - 1;
        if (Images::InternalImage* picture = CurrentPicture())
            set->AddCommand(
                new HistoryCommandCephalometry(set, HistoryCommandCephalometry::ContourAdded, picture, currentContour));
    }
    CephalometryContour* contour = contours[static_cast<size_t>(currentContour)];
    // Created before the point is stored, so the count is the position the point will get: a
    // contour of three points records index 3.
    set->AddCommand(new HistoryCommandCephalometryContour(set, HistoryCommandCephalometryContour::PointAdded, this,
                                                          contour, contour->GetPointCount()));
    // Points are kept in the contour's own coordinates and the pick is in the scene. Going through
    // the inverse placement here makes the placement bring the point back to where it was picked.
    Matrix inverse = contour->GetPlacement().matrix;
    inverse.Invert();
    Math::GeometryObjectPoint stored = picked;
    stored.point = picked.point.Transform(inverse);
    contour->GetPoints().push_back(stored);
    History::HistoryManager::GetInstance()->PushSet(set);
    return true;
}

// Searches all contours, not just the current one, and removes either the nearest point or the
// contour that holds it.
bool Cephalometry::EraseContour(const Point& picked, float limit, bool wholeContour)
{
    float best = NoDistance;
    int bestContour = -1;
    int bestPoint = -1;
    for (int c = 0; c < GetContourCount(); ++c) {
        float distance = 0.0f;
        const int index = contours[static_cast<size_t>(c)]->FindNearestPoint(picked, distance);
        // A contour that reports no nearest point is passed over, and on equal distances the
        // earlier contour wins.
        if (index >= 0 && distance < best) {
            best = distance;
            bestContour = c;
            bestPoint = index;
        }
    }
    // The limit itself is outside: with a limit of 2, a point at distance 2 is not erased.
    if (bestContour < 0 || best >= limit)
        return false;
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    CephalometryContour* contour = contours[static_cast<size_t>(bestContour)];
    if (wholeContour) {
        // The undo step keeps the contour (earlier steps still point at it); it needs the picture.
        Images::InternalImage* picture = CurrentPicture();
        if (!picture) {
            Utils::WriteLog("Cephalometry::EraseContour: no picture to keep the contour with");
            return false;
        }
        history->AddCommand(
            new HistoryCommandCephalometry(nullptr, HistoryCommandCephalometry::ContourRemoved, picture, bestContour));
        // This takes the pointer out of the list without deleting the contour, since the command
        // created above still needs it. Contours behind it move down by one index.
        contours.erase(contours.begin() + bestContour);
    } else {
        // Recorded while the point is still at bestPoint. A contour that loses its last point this
        // way stays in the list, empty.
        history->AddCommand(new HistoryCommandCephalometryContour(nullptr, HistoryCommandCephalometryContour::PointRemoved,
                                                                  this, contour, bestPoint));
        contour->GetPoints().erase(contour->GetPoints().begin() + bestPoint);
    }
    NotifyUpdateGeometry();
    NotifyUpdateState();
    return true;
}

// Writes contour and index even when it returns false, for instance when the nearest point lies
// beyond the limit. Use them only after a true result.
bool Cephalometry::FindNearestSoftTissuePoint(const Point& p, float limit, int& contour, int& index) const
{
    contour = -1;
    index = -1;
    float best = NoDistance;
    for (int c = 0; c < GetContourCount(); ++c) {
        float distance = 0.0f;
        const int nearest = contours[static_cast<size_t>(c)]->FindNearestPoint(p, distance);
        if (contour < 0 || distance < best) {
            best = distance;
            contour = c;
            index = nearest;
        }
    }
    return contour >= 0 && index >= 0 && best < limit;
}

bool Cephalometry::HitTestContourRing(const Point& p) const
{
    const CephalometryContour* contour = GetContour(currentContour);
    if (!contour)
        return false;
    // Hits a band around the ring from one unit inside the radius to one unit outside, both ends
    // included. The area within the band does not count as a hit.
    return std::fabs(p.Distance(contour->GetPlacement().centre) - CephalometryContour::RingRadius) <= 1.0f;
}

void Cephalometry::MoveContour(const Vector& v, bool record)
{
    // The vector is first reduced to its part along the current help line if that mode is on.
    // MoveContourCentre skips this, so the centre can be shifted freely.
    MoveCurrentContourPlacement(AlongCurrentHelpLine(v), true, record);
}

void Cephalometry::MoveContourCentre(const Vector& v, bool record)
{
    MoveCurrentContourPlacement(v, false, record);
}

void Cephalometry::MoveCurrentContourPlacement(const Vector& v, bool withOutline, bool record)
{
    CephalometryContour* contour = GetContour(currentContour);
    if (!contour)
        return;
    // The command is created before the placement changes, so that it meets the state to return
    // to.
    if (record)
        History::HistoryManager::GetInstance()->AddCommand(new HistoryCommandCephalometryContour(
            nullptr, HistoryCommandCephalometryContour::PlacementChanged, this, contour, -1));
    ContourPlacement& placement = contour->GetPlacement();
    if (withOutline) {
        // A move by v in the scene is a move by R⁻¹·v in the contour's own axes.
        const Point local = Point(v.x, v.y, v.z).Transform(InverseRotation(placement.matrix));
        // Translate works in the contour's turned axes. If the placement turns y into z, a scene
        // move along z has to go in as a move along y.
        placement.matrix.Translate(local.x, local.y, local.z);
    }
    // The centre is kept in scene coordinates, so it takes v as it is, whether or not the outline
    // moved with it.
    placement.centre += v;
    if (record)
        NotifyUpdateState();
    NotifyUpdateGeometry();
}

// A drag begins with one call with start true, which records the undo step and the first point.
// The calls that follow turn the contour from the last stored point to the new one.
void Cephalometry::RotateContour(const Point& picked, bool start)
{
    CephalometryContour* contour = GetContour(currentContour);
    if (!contour)
        return;
    ContourPlacement& placement = contour->GetPlacement();
    const Point& centre = placement.centre;
    if (start) {
        History::HistoryManager::GetInstance()->AddCommand(new HistoryCommandCephalometryContour(
            nullptr, HistoryCommandCephalometryContour::PlacementChanged, this, contour, -1));
        NotifyUpdateState();
        contour->dragPoint = picked;
        contour->startAngle = contour->currentAngle = DirectionAngle(picked - centre);
    } else {
        // Measured from the previous drag point, so a call adds just the turn since the last call
        // and the steps add up in the matrix.
        const float from = DirectionAngle(contour->dragPoint - centre);
        const float to = DirectionAngle(picked - centre);
        contour->dragPoint = picked;
        contour->currentAngle = to;
        Matrix turn;
        turn.Translate(centre.x, centre.y, centre.z);
        // The sign is reversed because DirectionAngle grows from y towards -z. Passing the zero
        // direction does no harm: from 350 to 10 the argument is 340, the same turn as -20.
        turn.RotateX(-(to - from));
        turn.Translate(-centre.x, -centre.y, -centre.z);
        // The old placement is applied first, then the shift to the centre, the turn and the shift
        // back. The centre therefore stays fixed during the turn.
        turn.Multiply(placement.matrix);
        placement.matrix = turn;
    }
    NotifyUpdateGeometry();
}

void Cephalometry::EndContourRotation()
{
    // Resets just the two angles of the drag; the turned placement stays as it is.
    if (CephalometryContour* contour = GetContour(currentContour)) {
        contour->startAngle = 0.0f;
        contour->currentAngle = 0.0f;
    }
}

// Takes q in scene coordinates and stores it in the contour's own. Without record it sends no
// notifications, unlike the placement moves, which update the geometry in both cases.
bool Cephalometry::MoveContourPoint(const Point& q, int contourIndex, int index, bool record)
{
    CephalometryContour* contour = GetContour(contourIndex);
    if (!contour || index < 0 || index >= contour->GetPointCount())
        return false;
    if (record)
        History::HistoryManager::GetInstance()->AddCommand(new HistoryCommandCephalometryContour(
            nullptr, HistoryCommandCephalometryContour::PointMoved, this, contour, index));
    Matrix inverse = contour->GetPlacement().matrix;
    inverse.Invert();
    contour->GetPoints()[static_cast<size_t>(index)].point = q.Transform(inverse);
    if (record) {
        NotifyUpdateGeometry();
        NotifyUpdateState();
    }
    return true;
}

void Cephalometry::SetCurrentSoftTissuePoint(int contour, int index)
{
    // The two values belong together, since the point index counts within this contour. They are
    // stored without a range check.
    softTissueContour = contour;
    softTissuePoint = index;
}

} // namespace Tovo::Cephalometry
