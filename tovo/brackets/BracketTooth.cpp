/*
 * Holds the picked and computed points of one tooth and derives its axis, the order of its contact
 * points and its local frame from them. Reference points arrive one at a time; completing a round
 * computes the axis and fills measurement points 2 and 3, while points 0 and 1 are added
 * separately. Axis pairs can then replace that axis, but only when an axis and all four
 * measurement points exist. Separate flags record which reference and measurement points are set,
 * and the angle setters can ask the owning scene to redraw.
 */
#include "tovo/brackets/BracketTooth.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <utility>

namespace Tovo::Brackets {

// The bracket number starts equal to the tooth index but is a separate value: it decides between
// front and back tooth, while the index decides the jaw. The owner may be null; then no redraw is
// requested.
BracketTooth::BracketTooth(Geometry::Geometry* owner, int toothIndex, int torque)
    : m_Owner(owner)
    , m_ToothIndex(toothIndex)
    , m_BracketNumber(toothIndex)
    , m_Torque(torque)
{
}

Math::Point BracketTooth::GetReferencePoint(int i, const Math::Matrix& matrix) const
{
    if (i < 0 || i > 3)
        return Math::Point();
    return m_ReferencePoints[i].point.Transform(matrix);
}

Math::Point BracketTooth::GetAxisPoint(int i, const Math::Matrix& matrix) const
{
    if (i < 0 || i > 1)
        return Math::Point();
    return m_AxisPoints[i].point.Transform(matrix);
}

void BracketTooth::SetReferencePoint(int i, const Math::GeometryObjectPoint& point)
{
    if (i < 0 || i > 3)
        return;
    m_ReferencePoints[i] = point;
}

bool BracketTooth::HasReferencePoints() const
{
    return m_ReferencePointSet[0] && m_ReferencePointSet[1] && m_ReferencePointSet[2] &&
           (IsIncisorOrCanine() || m_ReferencePointSet[3]);
}

Math::GeometryObjectPoint BracketTooth::GetStoredReferencePoint(int i) const
{
    return i >= 0 && i < 4 ? m_ReferencePoints[i] : Math::GeometryObjectPoint();
}

bool BracketTooth::IsReferencePointSet(int i) const
{
    return i >= 0 && i < 4 && m_ReferencePointSet[i];
}

void BracketTooth::SetReferencePointSet(int i, bool set)
{
    if (i >= 0 && i < 4)
        m_ReferencePointSet[i] = set;
}

void BracketTooth::AddReferencePoint(const Math::GeometryObjectPoint& point)
{
    // The mask keeps the slot within the four entries whatever the counter holds.
    const int slot = m_ReferencePointCounter & 3;
    m_ReferencePoints[slot] = point;
    m_ReferencePointSet[slot] = true;
    // Front teeth take three points in order; the others go round the crown: 0, 2, 1, 3.
    static constexpr int FrontNext[4] = {1, 2, 0, 0};
    static constexpr int BackNext[4] = {2, 3, 1, 0};
    m_ReferencePointCounter = IsIncisorOrCanine() ? FrontNext[slot] : BackNext[slot];
    // Back at 0 the round is complete. In a later round the new points overwrite the old ones one
    // by one, and the axis keeps its former place until the last of them is in.
    if (m_ReferencePointCounter == 0)
        ComputeAxisFromReferencePoints();
}

void BracketTooth::ComputeAxisFromReferencePoints()
{
    const bool front = IsIncisorOrCanine();
    const int needed = front ? 3 : 4;
    for (int i = 0; i < needed; ++i) {
        if (!m_ReferencePointSet[i]) {
            // Clearing this flag is enough to make HasAxis fail; the old axis coordinates stay
            // stored.
            m_AxisComputed = false;
            if (front)
                m_AxisPointSet[0] = m_AxisPointSet[1] = false;
            return;
        }
    }
    const auto midpoint = [](const Math::Point& a, const Math::Point& b) {
        return Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    };
    const Math::GeometryObjectPoint* r = m_ReferencePoints;
    // The crown's two sides: reference points 0 and 2 of a front tooth, 0 and 3 of the others.
    const int side = front ? 2 : 3;
    const Math::Point crown = midpoint(r[0].point, r[side].point);
    const Math::Point root = front ? r[1].point : midpoint(r[1].point, r[2].point);
    // The axis has a fixed length of 15 whatever the distance between crown and root. With the
    // crown at z 0 and the root point at z -8, the unit vector is +1 in z and the end lands at z
    // -15, on the root's side.
    const Math::Point end = crown + Math::Normalized(crown - root) * -15.0f;
    m_AxisPoints[0] = Math::GeometryObjectPoint(crown, r[0].objectId);
    m_AxisPoints[1] = Math::GeometryObjectPoint(end, r[0].objectId);
    m_ConeAxisPoints[0].point = crown;
    m_ConeAxisPoints[1].point = end;
    // The crown sides double as the line against which contact points 0 and 1 are ordered, so
    // those two are all HasMeasurementPoints still waits for.
    SetMeasurementPoint(2, r[0], true);
    SetMeasurementPoint(3, r[side], true);
    m_AxisComputed = true;
    // The four points of a back tooth leave the flags as the lab data gave them.
    if (front)
        m_AxisPointSet[0] = m_AxisPointSet[1] = true;
}

void BracketTooth::SetAxisPoint(int i, const Math::GeometryObjectPoint& point)
{
    // Any index is accepted: 1 and above goes to the second point, everything below to the first.
    // The cone axis points and the flags are not touched.
    m_AxisPoints[i >= 1 ? 1 : 0] = point;
}

void BracketTooth::SetAxisPairPoint(int i, const Math::GeometryObjectPoint& point)
{
    if (i < 0 || i > 3)
        return;
    m_AxisPairPoints[i] = point;
}

Math::GeometryObjectPoint BracketTooth::GetAxisPairPoint(int i) const
{
    return i >= 0 && i < 4 ? m_AxisPairPoints[i] : Math::GeometryObjectPoint();
}

Math::Vector BracketTooth::GetConeAxisDirection() const
{
    // The result keeps the length of the cone axis. Reverting changes only the returned direction,
    // not the stored points.
    const Math::Vector direction = m_ConeAxisPoints[1].point - m_ConeAxisPoints[0].point;
    return m_Settings.axisReverted ? direction * -1.0f : direction;
}

void BracketTooth::ExtendConeAxis()
{
    Math::Point& start = m_ConeAxisPoints[0].point;
    Math::Point& end = m_ConeAxisPoints[1].point;
    const Math::Vector along = end - start;
    // Points this close together give no dependable direction, so the axis is left as it is.
    if (along.Length() <= 0.001f)
        return;
    const Math::Vector direction = Math::Normalized(along);
    // The end must be set first, since it is measured from the old start. With start at z 0 and
    // end at z 5, the end goes to z -10 and the start to z 12, giving a length of 22 with the old
    // start between them. Each further call moves the points again.
    end = start + direction * -10.0f;
    start = start + direction * 12.0f;
}

void BracketTooth::ComputeAxisFromPairs()
{
    if (!HasAxis())
        return;
    // A tooth without lab pairs keeps the axis it has: zero pairs would put it at the origin.
    const Math::Point zero;
    for (const Math::GeometryObjectPoint& pair : m_AxisPairPoints)
        if (pair.point == zero)
            return;
    // This test comes after the pair test, so a tooth without pairs keeps its axis even when
    // measurement points are lacking.
    if (!HasMeasurementPoints()) {
        m_AxisComputed = false;
        return;
    }
    // Pair points 0 and 1 give the first axis end, 2 and 3 the second. Only coordinates are
    // written, so the axis points keep their object ids.
    for (int end = 0; end < 2; ++end) {
        const Math::Point& a = m_AxisPairPoints[2 * end].point;
        const Math::Point& b = m_AxisPairPoints[2 * end + 1].point;
        m_AxisPoints[end].point = Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
        m_ConeAxisPoints[end].point = m_AxisPoints[end].point;
    }
    m_AxisComputed = true;
}

bool BracketTooth::HasAxis() const
{
    const Math::Point zero;
    // An axis end exactly at the origin counts as not placed, even when the flag is set.
    return m_AxisComputed && m_AxisPoints[0].point != zero && m_AxisPoints[1].point != zero;
}

bool BracketTooth::IsIncisorOrCanine() const
{
    // Numbers run in blocks of eight per quadrant, counted from the midline: 10 gives remainder 2
    // and is a front tooth, 11 gives 3 and is not. The lower bound is needed because a negative
    // number has a negative or zero remainder, which would pass the last test.
    return m_BracketNumber >= 0 && m_BracketNumber < 32 && m_BracketNumber % 8 <= 2;
}

Math::GeometryObjectPoint BracketTooth::GetMeasurementPoint(int i) const
{
    return i >= 0 && i < 4 ? m_MeasurementPoints[i] : Math::GeometryObjectPoint();
}

bool BracketTooth::IsMeasurementPointSet(int i) const
{
    return i >= 0 && i < 4 && m_MeasurementPointSet[i];
}

void BracketTooth::SetMeasurementPoint(int i, const Math::GeometryObjectPoint& point, bool set)
{
    if (i < 0 || i > 3)
        return;
    m_MeasurementPoints[i] = point;
    m_MeasurementPointSet[i] = set;
}

bool BracketTooth::HasMeasurementPoints() const
{
    return m_MeasurementPointSet[0] && m_MeasurementPointSet[1] && m_MeasurementPointSet[2] && m_MeasurementPointSet[3];
}

Math::VectorD BracketTooth::GetMeasurementPointsCenter() const
{
    // The sum is always divided by four, so the centre is meaningful only once all four points are
    // placed.
    Math::VectorD sum;
    for (const Math::GeometryObjectPoint& point : m_MeasurementPoints)
        sum += Math::VectorD(point.point);
    return sum.Scale(0.25);
}

void BracketTooth::ClearIncompleteMeasurementPoints()
{
    const auto isZero = [](const Math::Point& p) {
        return std::fabs(p.x) <= FLT_EPSILON && std::fabs(p.y) <= FLT_EPSILON && std::fabs(p.z) <= FLT_EPSILON;
    };
    // One point at the origin discards all four, so the set is either whole or empty afterwards.
    // Object ids are left in place.
    if (std::none_of(std::begin(m_MeasurementPoints), std::end(m_MeasurementPoints),
                     [&](const Math::GeometryObjectPoint& p) { return isZero(p.point); }))
        return;
    for (int i = 0; i < 4; ++i) {
        m_MeasurementPoints[i].point = Math::Point();
        m_MeasurementPointSet[i] = false;
    }
}

void BracketTooth::SwapFirstMeasurementPoints()
{
    // The flags move with their points, or a set flag could end up on an empty point.
    std::swap(m_MeasurementPoints[0], m_MeasurementPoints[1]);
    std::swap(m_MeasurementPointSet[0], m_MeasurementPointSet[1]);
}

void BracketTooth::AddMeasurementPoint(const Math::GeometryObjectPoint& point)
{
    SetMeasurementPoint(m_MeasurementPointCounter, point, true);
    // The slots alternate between 0 and 1, so a third point replaces the first one added.
    m_MeasurementPointCounter = 1 - m_MeasurementPointCounter;
}

Math::GeometryObjectPoint BracketTooth::GetSortedMeasurementPoint(int i, bool upperJawOrder) const
{
    if (i < 0 || i > 3)
        return Math::GeometryObjectPoint();
    // Sorting works on a copy and leaves the stored order alone. Only entries 0 and 1 can trade
    // places; 2 and 3 come back as stored.
    Math::GeometryObjectPoint points[4] = {m_MeasurementPoints[0], m_MeasurementPoints[1], m_MeasurementPoints[2],
                                           m_MeasurementPoints[3]};
    if (SwapsContactOrder(points[0].point, points[1].point, points[2].point, points[3].point, upperJawOrder))
        std::swap(points[0], points[1]);
    return points[i];
}

bool BracketTooth::SwapsContactOrder(const Math::Point& first, const Math::Point& second,
                                     const Math::Point& lineStart, const Math::Point& lineEnd, bool upperJawOrder)
{
    Math::Plane plane;
    // The third point lies straight above the line's end, which makes the plane vertical in z. The
    // line itself must not run parallel to z, or the three points span no plane.
    plane.SetFromPoints(lineStart, lineEnd, Math::Point(lineEnd.x, lineEnd.y, lineEnd.z + 1.0f));
    const bool firstInFront = plane.IsInFront(first, DBL_EPSILON);
    const bool secondInFront = plane.IsInFront(second, DBL_EPSILON);
    // With both points on one side the jaw plays no part and the smaller signed distance comes
    // first: 3 for the first and 1 for the second means a swap.
    if (firstInFront == secondInFront)
        return plane.SignedDistance(second) < plane.SignedDistance(first);
    // On opposite sides, the point in front of the plane ends up second in upper order and first
    // in lower order.
    return upperJawOrder ? firstInFront : !firstInFront;
}

Math::Matrix BracketTooth::GetReferenceTransform(const Math::Matrix& matrix) const
{
    const bool upper = m_ToothIndex < 16;
    const Math::Point first = GetSortedMeasurementPoint(0, upper).point;
    const Math::Point second = GetSortedMeasurementPoint(1, upper).point;
    const Math::Point centre((first.x + second.x) * 0.5f, (first.y + second.y) * 0.5f, (first.z + second.z) * 0.5f);
    Math::Vector along = m_AxisPoints[0].point - m_AxisPoints[1].point;
    along.Normalize();
    // This uses the stored order of points 0 and 1, not the sorted one, so
    // SwapFirstMeasurementPoints reverses the direction. The centre is the same either way.
    Math::Vector across = along.Cross(m_MeasurementPoints[0].point - m_MeasurementPoints[1].point);
    across.Normalize();
    const Math::Point placedCentre = centre.Transform(matrix);
    // Transforming two points and subtracting them cancels the matrix's translation, leaving a
    // pure direction.
    const Math::Vector placedAcross = (centre + across).Transform(matrix) - placedCentre;
    const Math::Vector placedAlong = (centre + along).Transform(matrix) - placedCentre;
    Math::Matrix frame;
    frame.SetRotationFromAxes(placedAcross, placedAlong);
    frame.Translate(-placedCentre.x, -placedCentre.y, -placedCentre.z);
    return frame;
}

namespace {

// angle brought into (-180, 180].
float HalfTurnRange(float angle)
{
    // The remainder keeps the sign of the angle: -190 stays -190 and then becomes 170. Here -180
    // turns into 180, unlike in BracketSettings, where it stays.
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f)
        angle -= 360.0f;
    else if (angle <= -180.0f)
        angle += 360.0f;
    return angle;
}

} // namespace

void BracketTooth::SetRefineAngleUpDown(float angle, bool notify)
{
    // The angle is stored before the redraw is requested, so the drawing can already use it.
    // Passing false for notify allows several changes with a single redraw.
    m_RefineAngleUpDown = HalfTurnRange(angle);
    if (notify && m_Owner)
        m_Owner->UpdateDrawing();
}

void BracketTooth::SetRefineAngleLeftRight(float angle, bool notify)
{
    m_RefineAngleLeftRight = HalfTurnRange(angle);
    if (notify && m_Owner)
        m_Owner->UpdateDrawing();
}

void BracketTooth::SetAngulation(float angle, bool notify)
{
    // The settings wrap the angle and choose the normal or after-mode slot, so afterMode must be
    // right before this call.
    m_Settings.SetAngulation(angle);
    if (notify && m_Owner)
        m_Owner->UpdateDrawing();
}

} // namespace Tovo::Brackets
