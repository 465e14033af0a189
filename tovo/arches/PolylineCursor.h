#pragma once
// A place on a polyline found from a point and moved along the polyline by lengths.

#include "tovo/math/Point.h"

#include <cstddef>
#include <vector>

namespace Tovo::Arches {

/// A place on a polyline: the point of a segment it is measured from and the distance from that
/// point along the segment. A forward cursor measures from the segment's earlier point towards
/// the later one; a backward cursor from the later point towards the earlier one. A forward
/// cursor that left the polyline holds the point count as index, a backward one index 0.
struct PolylineCursor {
    std::size_t index = 0;
    float distance = 0.0f;

    /// Among the segments whose slab (between the planes through its two ends, across it)
    /// holds point, the one whose earlier end lies nearest to it, the later segment on a tie;
    /// the distance is the point's distance from the plane across that end. Zero-length
    /// segments hold nothing. Not found: index = the point count.
    static PolylineCursor FindNearestSegment(const std::vector<Math::Point>& line, const Math::Point& point);
    /// The same from the last segment towards the first, with each segment's later end in the
    /// earlier one's role (a tie goes to the segment met later in this walk). Not found: index 0.
    static PolylineCursor FindNearestSegmentBackward(const std::vector<Math::Point>& line, const Math::Point& point);

    /// Whether a forward cursor still lies on line.
    bool IsOnForward(const std::vector<Math::Point>& line) const { return index + 1 < line.size(); }
    /// Whether a backward cursor still lies on line.
    bool IsOnBackward(const std::vector<Math::Point>& line) const { return index > 0 && index < line.size(); }

    /// Moves a forward cursor by length towards the line's last point and returns the point
    /// reached; the cursor then lies on the segment holding it. Running off the end leaves the
    /// cursor off the line and returns the zero point.
    Math::Point WalkForward(const std::vector<Math::Point>& line, float length);
    /// Moves a backward cursor by length towards the line's first point, the same way.
    Math::Point WalkBackward(const std::vector<Math::Point>& line, float length);
};

} // namespace Tovo::Arches
