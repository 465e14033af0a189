#pragma once
// Constrained Delaunay triangulation of a polygon in the plane (one simple ring, or several that
// bound a region with holes), refined with inner points into triangles of bounded shape and size.
// The sides of the polygon are never split.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovo::Math {

class ConstrainedDelaunay2D
{
public:
    struct Point2 {
        double x = 0.0;
        double y = 0.0;
    };

    /// Triangulates the polygon whose corners are given in order (either turn), then adds inner
    /// points until no triangle has a circumradius above maxCircumradius or above √2 times its
    /// shortest side (an angle below about 20.7°), as far as the sides allow, with at most
    /// maxInnerPoints of them. False, with no triangles, when the polygon has fewer than three
    /// corners, a coordinate that is not finite, or is not simple: two sides that meet anywhere
    /// but at their shared corner, or a corner met twice. Exact predicates on the corners
    /// snapped to a grid of 2^26 steps across the polygon's box.
    bool Triangulate(const std::vector<Point2>& polygon, double maxCircumradius, size_t maxInnerPoints);
    /// The same for the region bounded by several rings: the points inside an odd number of them
    /// (an outline with holes, or several outlines). Besides the rules for one ring, no two rings
    /// may meet, and the region must lie on the same side of every ring (all rings turn one way
    /// round it, holes against their outline).
    bool Triangulate(const std::vector<std::vector<Point2>>& rings, double maxCircumradius, size_t maxInnerPoints);

    /// The rings' corners (ring after ring, same order) followed by the inner points.
    const std::vector<Point2>& GetPoints() const { return m_Points; }
    /// Triangles covering the polygon, each counter-clockwise, as indices into GetPoints().
    const std::vector<std::array<int, 3>>& GetTriangles() const { return m_Triangles; }

private:
    struct GridPoint {
        int64_t x = 0;
        int64_t y = 0;
    };
    /// Side k of a triangle runs from v[k + 1] to v[k + 2] (counter-clockwise) and has the
    /// neighbour n[k] (−1 outside the enclosing triangle).
    struct Triangle {
        std::array<int, 3> v{};
        std::array<int, 3> n{};
        uint8_t fixedSides = 0; // bit k: side k is a side of the polygon
        bool inside = false;
        bool alive = true;
    };

    bool Build(const std::vector<std::vector<Point2>>& rings);
    int Locate(const GridPoint& p, int start);
    /// Adds the point by re-triangulating the triangles whose circumcircle holds it; with refine,
    /// only inside the polygon and away from its sides. The new vertex, or −1 when refused.
    int Insert(const GridPoint& p, int start, bool refine);
    bool FindSide(int a, int b, int& triangle, int& side) const;
    bool InsertPolygonSide(int a, int b);
    void Flip(int triangle, int side);
    void MakeDelaunay(std::vector<std::pair<int, int>>& sides);
    void SetFixed(int a, int b);
    // Inside: behind an odd number of polygon sides from the enclosing triangle's rim. False when
    // the region does not lie on one side of every ring or its triangle count is not that of a
    // region bounded by the rings.
    bool MarkInside(const std::vector<std::vector<Point2>>& rings);
    void Refine(double maxCircumradius, size_t maxInnerPoints);
    bool RefinementPoint(const Triangle& t, double maxRadius2, GridPoint& point) const;
    int NewTriangle(int a, int b, int c);
    void SetNeighbour(int triangle, int from, int to);
    uint32_t Random();

    std::vector<Point2> m_Points;
    std::vector<std::array<int, 3>> m_Triangles;

    // Grid coordinates: (x − m_Origin.x) · m_Scale, rounded.
    Point2 m_Origin;
    double m_Scale = 1.0;
    std::vector<GridPoint> m_Grid;
    std::vector<Triangle> m_Work;
    std::vector<int> m_Free;
    std::vector<int> m_VertexTriangle;
    std::vector<uint32_t> m_Mark;
    uint32_t m_Stamp = 0;
    std::vector<int> m_Created;
    uint32_t m_Seed = 2463534242u;
};

} // namespace Tovo::Math
