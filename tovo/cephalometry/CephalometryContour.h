#pragma once
// A soft-tissue contour drawn on a cephalometric picture: a polyline that moves and turns as a
// rigid body to show a surgical displacement.

#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Cephalometry {

class Cephalometry;

/// The placement of a contour: scene position = matrix × stored point; the centre of rotation.
struct ContourPlacement {
    Math::Matrix matrix;
    Math::Point centre;
};

/// Points are stored in contour coordinates (the inverse placement applied); the object id and
/// index of a stored point are those of its pick and play no part.
class CephalometryContour {
public:
    /// Radius of the rotation ring drawn about the centre.
    static constexpr float RingRadius = 7.0f;

    explicit CephalometryContour(Cephalometry* owner) : owner(owner) {}

    Cephalometry* GetOwner() const { return owner; }

    /// The point at index in scene coordinates; the zero point out of range.
    Math::Point GetPoint(int index) const;
    int GetPointCount() const { return static_cast<int>(points.size()); }
    /// The stored points (contour coordinates).
    std::vector<Math::GeometryObjectPoint>& GetPoints() { return points; }
    const std::vector<Math::GeometryObjectPoint>& GetPoints() const { return points; }

    ContourPlacement& GetPlacement() { return placement; }
    const ContourPlacement& GetPlacement() const { return placement; }

    /// The move the placement makes, for the surgery report: its shift across (scene y) and up
    /// (scene z) the picture, and its turn about the picture normal (scene x) in degrees.
    void GetTransform(float& horizontal, float& vertical, float& rotation) const;

    /// Index of the point nearest to p (scene coordinates) and its distance; -1 and 9999999
    /// without points. The first of equal distances wins.
    int FindNearestPoint(const Math::Point& p, float& distance) const;

    /// Angles (degrees) of the rotation in progress; both 0 when none.
    float startAngle = 0.0f;
    float currentAngle = 0.0f;
    /// Last point of the rotation drag.
    Math::Point dragPoint;

    /// GL lines and spheres in the current matrices: axes and ring about the centre when asked
    /// (with the arc of a rotation in progress), the polyline red (yellow when compared) and a
    /// sphere per point, green for the current contour, red otherwise. compareMatrix and
    /// compareOffset place a compared contour over another picture.
    void Draw(bool compared, bool current, bool showRing, bool showAxes, const Math::Matrix& compareMatrix,
              const Math::Point& compareOffset) const;

private:
    Cephalometry* owner;
    ContourPlacement placement;
    std::vector<Math::GeometryObjectPoint> points;
};

} // namespace Tovo::Cephalometry
