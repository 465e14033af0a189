#pragma once
// Faces of a working mesh hashed into cubic cells: answers whether a new triangle would cross any
// of them anywhere but along the corners and edges it shares with them, so that a mesh grown one
// triangle at a time stays free of self-intersections.

#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/math/Point.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Tovo::Geometry {

class GeometryObject;

class FaceCrossingGrid
{
public:
    /// Grid over the working arrays (both must outlive it; positions must not move while it is
    /// used); cellSize is the edge of one cell, about the length of a long face edge. Two faces
    /// on one edge fold onto each other when the cosine of the angle between their free corners,
    /// seen along the edge, exceeds foldCosine (1 or more: only faces that overlap).
    FaceCrossingGrid(const std::vector<ClipVertex>& vertices, const std::vector<WorkFace>& faces, float cellSize,
                     double foldCosine = 0.996);

    /// Adds every face that is not removed (split) and has the side code.
    void AddFaces(int32_t sideCode);
    /// Adds one face.
    void Add(int face);

    /// Whether the triangle would cross a face of the grid. corners are working vertex indices,
    /// -1 for a point not yet in the working arrays (it shares nothing); points are the positions.
    /// Faces sharing two corners cross when they fold onto each other; faces sharing one corner
    /// cross when one pierces the other away from it; faces sharing none cross when they meet.
    bool Crosses(const std::array<int, 3>& corners, const std::array<Math::Point, 3>& points) const;
    /// The faces of the grid the triangle would cross, in no particular order.
    std::vector<int> CrossedFaces(const std::array<int, 3>& corners, const std::array<Math::Point, 3>& points) const;

    /// Whether two faces of the mesh meet anywhere but along the corners and edges they share
    /// (faces on one edge only when they overlap). parts, when given, holds per face 0 or 1 for a
    /// face of one of two parts known to be free of crossings within themselves, -1 for any other
    /// face: pairs of faces of one part are not looked at.
    static bool CrossesItself(const GeometryObject& mesh, const std::vector<int8_t>& parts = {});

private:
    /// Calls stop(face) for each face the triangle crosses until it answers true; whether one did.
    template <typename Stop>
    bool VisitCrossed(const std::array<int, 3>& corners, const std::array<Math::Point, 3>& points, Stop&& stop) const;
    /// The cells of a box, inclusive, and how many they are.
    struct CellRange {
        std::array<int64_t, 3> low;
        std::array<int64_t, 3> high;
        double count;
    };
    /// Outermost cell index on each axis.
    static constexpr double CellLimit = 1e15;
    int64_t Cell(float v) const;
    CellRange CellsOf(const Math::Point& low, const Math::Point& high) const;
    static uint64_t Key(int64_t x, int64_t y, int64_t z);

    const std::vector<ClipVertex>& m_Vertices;
    const std::vector<WorkFace>& m_Faces;
    float m_CellSize;
    double m_FoldCosine;
    std::unordered_map<uint64_t, std::vector<int>> m_Cells;
    /// Faces over too many cells to list in each: looked at by every query.
    std::vector<int> m_LargeFaces;
    /// Per face, the last query that looked at it (a face lies in several cells).
    mutable std::vector<uint32_t> m_Seen;
    mutable uint32_t m_Query = 0;
};

} // namespace Tovo::Geometry
