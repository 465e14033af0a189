/*
 * Finds a starting place on a polyline from a nearby point and then walks along the line by given
 * lengths. A search yields an index and a distance, and the matching walk updates both in place,
 * so successive walks continue from where the last one stopped. A cursor found forward must be
 * walked forward and one found backward walked backward, because the distance is measured from
 * opposite ends of the segment. Leaving the line parks the index at a value that ends later walks
 * at once.
 */
#include "tovo/arches/PolylineCursor.h"

#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <cfloat>

namespace Tovo::Arches {

namespace {

// Whether point lies between the planes across the segment from a to b at its two ends; the
// distance from the plane at a goes into distance. A zero-length segment holds nothing.
bool IsInSlab(const Math::Point& a, const Math::Point& b, const Math::Point& point, float& distance)
{
    if (a == b)
        return false;
    Math::Plane atA, atB;
    // The two normals face each other along the segment, so only a point between both planes is in
    // front of each. How far it lies sideways from the segment does not matter here.
    atA.SetFromPointAndNormal(a, b - a);
    atB.SetFromPointAndNormal(b, a - b);
    if (!atA.IsInFront(point, DBL_EPSILON) || !atB.IsInFront(point, DBL_EPSILON))
        return false;
    distance = static_cast<float>(atA.Distance(point));
    return true;
}

} // namespace

PolylineCursor PolylineCursor::FindNearestSegment(const std::vector<Math::Point>& line, const Math::Point& point)
{
    PolylineCursor found{line.size(), FLT_MAX};
    float nearest = FLT_MAX;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        float distance = 0.0f;
        const float toEnd = (point - line[i]).Length();
        // Candidates are ranked by the straight distance to the segment's starting end, not to the
        // segment itself.
        if (IsInSlab(line[i], line[i + 1], point, distance) && toEnd <= nearest) {
            nearest = toEnd;
            found = {i, distance};
        }
    }
    return found;
}

PolylineCursor PolylineCursor::FindNearestSegmentBackward(const std::vector<Math::Point>& line, const Math::Point& point)
{
    PolylineCursor found{0, FLT_MAX};
    float nearest = FLT_MAX;
    // The test runs before the decrement: with four points the body sees 3, 2, 1, and an empty
    // line or a single point gives no pass.
    for (std::size_t i = line.size(); i-- > 1;) {
        float distance = 0.0f;
        const float toEnd = (point - line[i]).Length();
        if (IsInSlab(line[i], line[i - 1], point, distance) && toEnd <= nearest) {
            nearest = toEnd;
            found = {i, distance};
        }
    }
    return found;
}

Math::Point PolylineCursor::WalkForward(const std::vector<Math::Point>& line, float length)
{
    // Starting 2 along a segment of length 4 and walking 5 gives 7; that passes the end, so 3 is
    // left for the next segment.
    float along = distance + length;
    for (; index + 1 < line.size(); ++index) {
        const Math::Vector segment = line[index + 1] - line[index];
        const float segmentLength = segment.Length();
        if (along <= segmentLength) {
            distance = along;
            return line[index] + Math::Normalized(segment) * along;
        }
        along -= segmentLength;
    }
    index = line.size();
    return Math::Point();
}

Math::Point PolylineCursor::WalkBackward(const std::vector<Math::Point>& line, float length)
{
    float along = distance + length;
    // The upper bound also stops an index that lies beyond the line, for instance on an empty one.
    for (; index > 0 && index < line.size(); --index) {
        const Math::Vector segment = line[index - 1] - line[index];
        const float segmentLength = segment.Length();
        if (along <= segmentLength) {
            distance = along;
            return line[index] + Math::Normalized(segment) * along;
        }
        along -= segmentLength;
    }
    index = 0;
    return Math::Point();
}

} // namespace Tovo::Arches
