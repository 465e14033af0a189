#pragma once
#include "tovo/math/MeshEdge.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

namespace Tovo::Geometry {
struct ClipVertex;
struct WorkFace;
}

namespace Tovo::Math {

/// Section of a closed mesh by one plane (or by one side plane of a prism of planes): links
/// the section edges into closed outlines, joins pieces that end on neighbouring planes,
/// bridges holes into their outer outline and fills the outlines with cap triangles.
/// Vertex indices refer to the caller's work vertex array.
class ClippingPlane
{
public:
    /// No neighbouring plane.
    static constexpr int NoNeighbour = 10000;

    /// A vertex of an outline and whether it lies on a neighbouring plane's section.
    struct CornerRecord
    {
        /// Vertex not on a neighbouring plane.
        explicit CornerRecord(int vertexIndex = 0)
            : vertex(vertexIndex)
        {
        }
        /// Vertex with its neighbour flag and plane index.
        CornerRecord(int vertexIndex, uint8_t onNeighbourFlag, int neighbourPlaneIndex)
            : vertex(vertexIndex)
            , onNeighbour(onNeighbourFlag)
            , neighbourPlane(neighbourPlaneIndex)
        {
        }

        int vertex = 0;
        uint8_t onNeighbour = 0;
        int neighbourPlane = NoNeighbour;
    };

    /// An outline: corner records in outline order.
    using Shape = std::list<CornerRecord>;

    /// All lists empty, zero plane and points, index offset 0.
    ClippingPlane() = default;

    /// Stores the three points and sets the plane through them.
    void SetPlane(const Point& p1, const Point& p2, const Point& p3);
    /// True when the three defining points equal the other's (within FLT_EPSILON).
    bool HasSamePlane(const ClippingPlane& other) const;
    /// Sets the offset added to both vertex indices of every edge added later.
    void SetIndexOffset(int offset) { m_IndexOffset = offset; }
    /// Appends a section edge, both indices raised by the index offset.
    void AddEdge(const MeshEdge& edge);
    /// Swaps the two vertices of every section edge.
    void ReverseEdges();
    /// Appends a corner record unless one with the same vertex is already there.
    void AddCornerVertex(const CornerRecord& corner);
    /// Splits the section edge (a, b) at m where a neighbouring plane cuts it; false when the
    /// edge is not a section edge (true at once when it was already split).
    bool SplitSectionEdge(int neighbourPlane, int a, int b, int m, bool loneCornerInFront);
    /// Removes section edges that lie outside the previous or the next plane of a prism.
    void TrimSectionEdges(const std::vector<Geometry::ClipVertex>& vertices, const ClippingPlane& previous,
                          const ClippingPlane& next);
    /// Gives side codes to the unclassified faces that touch this plane's section; uses and
    /// rewrites the vertices' flag bytes.
    void MarkSectionFaces(std::vector<Geometry::ClipVertex>& vertices, std::vector<Geometry::WorkFace>& faces,
                          const ClippingPlane& previous, const ClippingPlane& next) const;

    /// Links the section edges (consumed) into outer, inner and open shapes. False when a
    /// piece was neither closed nor ended on neighbouring planes and was dropped.
    bool BuildShapes(const std::vector<Geometry::ClipVertex>& vertices);
    /// Joins the open shapes along the neighbouring planes and bridges the inner shapes into
    /// their outer shapes. False when an outline was dropped or a hole left unbridged.
    bool MergeShapes(const std::vector<Geometry::ClipVertex>& vertices);
    /// Fills every outer shape by ear clipping, appending each cap triangle in both windings
    /// (side codes 10 and 11). False when some shape could not be filled completely: the cap
    /// then has a hole.
    bool FillShapes(const std::vector<Geometry::ClipVertex>& vertices, std::vector<Geometry::WorkFace>& faces);

    /// The plane through the three defining points.
    const Plane& GetPlane() const { return m_Plane; }
    /// Defining point 0, 1 or 2.
    const Point& GetPoint(int index) const { return m_Points[index]; }
    /// Section edges not yet linked into shapes (and the bridges made by MergeShapes).
    const std::list<MeshEdge>& GetSectionEdges() const { return m_SectionEdges; }
    /// Pieces that end on neighbouring planes, waiting to be joined.
    const std::list<Shape>& GetOpenShapes() const { return m_OpenShapes; }
    /// Closed shapes running one way round the plane normal.
    const std::list<Shape>& GetOuterShapes() const { return m_OuterShapes; }
    /// Closed shapes running the other way (holes).
    const std::list<Shape>& GetInnerShapes() const { return m_InnerShapes; }
    /// Corner records, at most one per vertex.
    const std::list<CornerRecord>& GetCorners() const { return m_Corners; }

private:
    CornerRecord FindCorner(int vertex) const;
    bool IsCornerVertex(int vertex) const;
    bool IsInnerShape(const std::vector<Geometry::ClipVertex>& vertices, const Shape& shape) const;
    void StoreClosedShape(const std::vector<Geometry::ClipVertex>& vertices, Shape&& shape);
    bool IsInsideShape(const std::vector<Geometry::ClipVertex>& vertices, const Point& point, const Shape& shape) const;
    bool BridgeHoles(const std::vector<Geometry::ClipVertex>& vertices, Shape& outer, const std::vector<Shape*>& holes);
    bool FillShape(const std::vector<Geometry::ClipVertex>& vertices, Shape& shape, std::vector<Geometry::WorkFace>& faces) const;

    std::list<Shape> m_OpenShapes;
    std::list<Shape> m_OuterShapes;
    std::list<Shape> m_InnerShapes;
    std::list<MeshEdge> m_SectionEdges;
    std::list<std::pair<int, int>> m_SplitEdges;
    std::list<CornerRecord> m_Corners;
    Plane m_Plane;
    Point m_Points[3];
    int m_IndexOffset = 0;
};

} // namespace Tovo::Math
