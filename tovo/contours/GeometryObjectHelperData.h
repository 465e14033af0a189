#pragma once
// What the shortest-path searches of the tooth-contour engine need of one mesh object.

#include "tovo/geometry/VertexConnections.h"
#include "tovo/math/Point.h"
#include "tovo/utils/MemoryPool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovo::Geometry {
class GeometryObject;
}

namespace Tovo::Contours {

/// The neighbour lists of a jaw's vertices and one path record per vertex, kept by the contour
/// job for each jaw it draws contours on. The region reset chooses the vertices a search may
/// pass; the tooth-core exclusion takes the inside of the tooth out of that region.
class GeometryObjectHelperData
{
public:
    /// Distance of a vertex the search has not reached.
    static constexpr float Unreached = 100000.0f;

    /// Search state of one vertex.
    struct PathRecord
    {
        uint8_t visited = 0;
        /// The vertex belongs to the search region.
        uint8_t allowed = 0;
        /// Vertex the best path comes from; -1 for none.
        int predecessor = -1;
        float distance = Unreached;
    };

    /// Data of the object (not owned; may be null: then nothing is built). The neighbour lists
    /// are built at once; the path records wait for the first region reset.
    explicit GeometryObjectHelperData(Geometry::GeometryObject* object);
    ~GeometryObjectHelperData();

    GeometryObjectHelperData(const GeometryObjectHelperData&) = delete;
    GeometryObjectHelperData& operator=(const GeometryObjectHelperData&) = delete;

    /// Resets every path record (not visited, not allowed, no predecessor, unreached) and allows
    /// the corners of the given faces of the object. False, with no path records left and one log
    /// line, when they cannot be had; false without an object.
    bool ClearShortestPathVertexDat(const std::vector<int>& faces);
    /// Takes out of the region the vertices inside the elliptic cylinder around a tooth: its axis
    /// runs from axisTop to axisBottom, m0 and m1 are the tooth's two mesio-distal measurement
    /// points and m2, m3 the other two. The half-axes are 1 mm short of the measured widths, so
    /// a tooth no wider than 2 mm either way keeps its region.
    void ExcludeToothCore(const Math::Point& axisTop, const Math::Point& axisBottom, const Math::Point& m0,
                          const Math::Point& m1, const Math::Point& m2, const Math::Point& m3);

    /// Takes out of the region the vertices behind the plane through a, b and axisBottom, moved
    /// 1.5 mm back along its normal: a path from a to b keeps to the front side of the tooth's
    /// axis, the path back from b to a to the other.
    void ExcludeBehindPlane(const Math::Point& axisBottom, const Math::Point& a, const Math::Point& b);

    /// The object served.
    Geometry::GeometryObject* GetObject() const { return m_Object; }
    /// One record per vertex of the object; null before the first successful region reset.
    PathRecord* GetPathRecords() { return m_PathRecords.get(); }
    /// Per vertex the vertices joined to it by an edge, each once.
    const std::vector<Geometry::VertexConnections>& GetNeighbours() const { return m_Neighbours; }
    /// Per vertex one face that has it as a corner; -1 for a vertex of no face.
    const std::vector<int>& GetVertexFaces() const { return m_VertexFaces; }

private:
    void BuildConnections();

    Geometry::GeometryObject* m_Object;
    std::unique_ptr<PathRecord[]> m_PathRecords;
    Utils::MemoryPool m_Pool;
    std::vector<Geometry::VertexConnections> m_Neighbours;
    std::vector<int> m_VertexFaces;
};

} // namespace Tovo::Contours
