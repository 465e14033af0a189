#pragma once
// Outline of a drill guide drawn on the jaw models.

#include "tovo/math/Point.h"

namespace Tovo::Math {
struct BoundingBox;
struct Matrix;
}

#include <vector>

namespace Tovo::Geometry {

/// The drill-guide region held by value in the scene's parameter block: three points spanning
/// the working plane, then the outline, and the lengths of the guide body (mm).
class DrillGuideRegion
{
public:
    /// Empty region with height 10, additional height 1 and thickness 2.
    DrillGuideRegion() = default;

    /// Whether the edge (c, d) crosses the segment (a, b) as seen along normal: c and d lie on
    /// either side of the plane through a, b and b + normal, and their crossing with it lies
    /// between the planes through a and b perpendicular to the segment.
    static bool SegmentCrosses(const Math::Point& a, const Math::Point& b, const Math::Vector& normal,
                               const Math::Point& c, const Math::Point& d);

    /// Empties the points and restores the default lengths.
    void Clear();
    /// Appends p as the next outline point unless its edge from the last point crosses the
    /// outline; false (nothing added) while the three plane points are not all there.
    bool AppendPoint(const Math::Point& p);
    /// Whether the outline (at least three points) can be closed without crossing itself.
    bool IsOutlineClosable() const;
    /// Index (3 or more) of the outline point within 0.01 of the normalised view point (x, y)
    /// once projected onto the outline plane and through view; -1 when none.
    int FindOutlinePoint(float x, float y, const Math::Matrix& view) const;
    /// Index 0-2 of the plane point within 0.01 of (x, y) through view; -1 when none.
    int FindPlanePoint(float x, float y, const Math::Matrix& view) const;
    /// Moves outline point index (3 or more) to p unless a moved edge would cross the outline.
    void MoveOutlinePoint(int index, const Math::Point& p);
    /// Moves plane point index (0-2) to p; the outline follows onto the new plane.
    void MovePlanePoint(int index, const Math::Point& p);
    /// Draws the plane points, the outline on its plane, the working quad cut from sceneBox
    /// (grown by 1.2 and turned as sceneMatrix turns) and the extruded walls, in scene space.
    void Paint(const Math::BoundingBox& sceneBox, const Math::Matrix& sceneMatrix) const;
    /// The outline plane's quad: the face of the grown, turned scene box that best faces the
    /// plane normal, moved onto the outline plane; false with fewer than three points.
    bool GetWorkingQuad(const Math::BoundingBox& sceneBox, const Math::Matrix& sceneMatrix,
                        Math::Point quad[4]) const;

    /// Points 0-2 span the working plane; points 3.. are the outline, as picked.
    std::vector<Math::Point> points;
    /// Extrusion of the body along the plane normal.
    float height = 10.0f;
    /// Distance of the outline plane below the working plane.
    float additionalHeight = 1.0f;
    /// Wall thickness of the guide.
    float thickness = 2.0f;
};

} // namespace Tovo::Geometry
