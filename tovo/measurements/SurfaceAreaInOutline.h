#pragma once
// The surface area of a mesh inside a closed outline drawn on it.

#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Geometry {
struct Face;
struct Vertex;
} // namespace Tovo::Geometry

namespace Tovo::Measurements {

/// Measures the part of a triangle mesh that a closed outline of points on its surface encloses.
/// The outline is seen along its own mean normal (Newell's vector area): every face counts with
/// the share of its projection that falls inside the projected outline, so a face the outline
/// crosses counts in part. Of the pieces of the mesh so found, connected through shared edges,
/// the one nearest the outline's points is the enclosed region; that leaves out the far side of
/// a closed mesh and overhangs that are not joined to the outlined surface. Neither the order of
/// the outline nor the orientation of the faces matters. Surfaces that fold over themselves as
/// seen along the outline's normal are measured as far as they show in that view.
class SurfaceAreaInOutline {
public:
    /// The outline's points in the mesh's own coordinates, in drawing order (closed implicitly).
    explicit SurfaceAreaInOutline(const std::vector<Math::Point>& outline);

    /// False when there are fewer than three points or they enclose no area (all on one line).
    bool IsBounded() const { return m_Bounded; }

    /// The enclosed surface area of the mesh; 0 when the outline is not bounded.
    double Measure(const Geometry::Vertex* vertices, const Geometry::Face* faces, int faceCount) const;

private:
    struct Point2 {
        double x = 0.0;
        double y = 0.0;
    };

    // The point in the outline's plane coordinates.
    Point2 Project(const Math::Point& p) const;
    // The share (0 to 1) of the projected triangle that lies inside the projected outline.
    double InsideShare(const Point2 triangle[3]) const;
    // Whether a point lies inside the projected outline (crossing count).
    bool Encloses(const Point2& p) const;

    std::vector<Math::Point> m_Outline;
    std::vector<Point2> m_Projected;
    double m_Origin[3] = {0.0, 0.0, 0.0};
    double m_U[3] = {0.0, 0.0, 0.0};
    double m_V[3] = {0.0, 0.0, 0.0};
    Point2 m_Min, m_Max;
    bool m_Bounded = false;
};

} // namespace Tovo::Measurements
