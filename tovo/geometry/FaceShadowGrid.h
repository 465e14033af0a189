#pragma once
// Faces of a working mesh projected onto a plane and hashed into square cells: answers whether a
// new triangle's shadow on that plane would cover part of a face's shadow. A surface grown over a
// plane stays a sheet that never passes over itself when no new face covers an older one.

#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"
#include "tovo/math/VectorD.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Tovo::Geometry {

class FaceShadowGrid
{
public:
    /// Grid over the working arrays (both must outlive it; positions must not move while it is
    /// used), projecting along normal (need not be unit length); cellSize is the edge of one cell,
    /// about the length of a long face edge.
    FaceShadowGrid(const std::vector<ClipVertex>& vertices, const std::vector<WorkFace>& faces,
                   const Math::Vector& normal, float cellSize);

    /// Adds one face.
    void Add(int face);

    /// Whether the triangle's shadow covers part of the shadow of a face of the grid. corners are
    /// working vertex indices, -1 for a point not yet in the working arrays; points are the
    /// positions. Shadows that only touch, or meet along a shared corner or a shared edge with the
    /// faces on either side of it, do not cover each other.
    bool Overlaps(const std::array<int, 3>& corners, const std::array<Math::Point, 3>& points) const;

    /// The flat coordinates of a point on the plane.
    void Project(const Math::Point& point, double& u, double& v) const;

private:
    int64_t Cell(double v) const;
    static uint64_t Key(int64_t u, int64_t v);

    const std::vector<ClipVertex>& m_Vertices;
    const std::vector<WorkFace>& m_Faces;
    Math::VectorD m_U;
    Math::VectorD m_V;
    double m_CellSize;
    std::unordered_map<uint64_t, std::vector<int>> m_Cells;
    /// Per face added, its shadow: the flat corners and their box (low u, low v, high u, high v).
    struct Shadow {
        double u[3];
        double v[3];
        double box[4];
    };
    std::vector<Shadow> m_Shadows;
    /// Per face, the last query that looked at it (a face lies in several cells).
    mutable std::vector<uint32_t> m_Seen;
    mutable uint32_t m_Query = 0;
};

} // namespace Tovo::Geometry
