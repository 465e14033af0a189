#pragma once
// The 3D-text tool of a scene: its parameter block and the text solid built from glyph outlines.

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <QList>
#include <QPolygonF>

#include <vector>

namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Geometry {

class ArticulatorTransform;
class Geometry;
class GeometryObject;
struct Text3DParameters;

/// The 3D-text tool, held by value by its scene. The text mesh is not one of the scene's
/// objects: each outline point owns a front vertex (z = depth, even index) and a back vertex
/// (z = 0, odd index), and each outer outline with its holes is one closed solid wound as
/// scene meshes are.
class Text3D {
public:
    /// Tool of scene (may be null): a default parameter block and no mesh.
    explicit Text3D(Geometry* scene);
    ~Text3D();

    Text3D(const Text3D&) = delete;
    Text3D& operator=(const Text3D&) = delete;

    /// Installs block (taking it), rebuilds the mesh and returns the previous block (the caller's).
    Text3DParameters* SetParameters(Text3DParameters* block);
    const Text3DParameters* GetParameters() const { return m_Parameters; }
    /// A new target: a copy of the block with that id, the mesh rebuilt, and the previous block
    /// recorded as one undo step. Nothing for the current id.
    void SetTargetObject(int objectId);
    /// Puts the text in front of the scene point p seen with view matrix viewMatrix and shows it,
    /// as one undo step. A shown text rebuilt afterwards (another size, font or string) is put
    /// in front of that point again, as if it had been placed at its new size.
    void Place(const Math::Matrix& viewMatrix, const Math::Point& p);
    /// Shows or hides the mesh, without history.
    void SetVisible(bool visible);
    /// Draws the visible mesh with the scene matrix and the articulator's extra matrix.
    void Paint(const Math::Matrix& sceneMatrix, const ArticulatorTransform& transform);
    /// Bends the text onto its target and combines them as one undo step; true when attached.
    bool AttachToObject(Utils::Progress* progress);
    /// Deletes the mesh, if any.
    void DeleteMesh();
    /// The text mesh; null until the first rebuild.
    GeometryObject* GetMesh() const { return m_Mesh; }

    /// Rebuilds the mesh from the parameter block.
    void RebuildMesh();

    /// Splits every segment longer than maximumLength into floor(length / maximumLength) steps.
    static QList<QPolygonF> DensifyOutlines(const QList<QPolygonF>& polygons, float maximumLength);
    /// The polygons whose first point lies inside no other polygon (odd-even rule).
    static QList<QPolygonF> FindOuterOutlines(const QList<QPolygonF>& polygons);
    /// The other polygons whose first point outline contains, at any depth, in list order.
    static QList<QPolygonF> FindHoles(const QPolygonF& outline, const QList<QPolygonF>& polygons);
    /// Joins every hole to outline by a bridge; bridges receives the indices of the points from
    /// which a bridge segment leaves.
    static QPolygonF MergeHoles(const QPolygonF& outline, const QList<QPolygonF>& holes, std::vector<int>& bridges);
    /// Joins one hole to outline at the outline point nearest to the hole's first point.
    static QPolygonF MergeHole(const QPolygonF& outline, const QPolygonF& hole, std::vector<int>& bridges);
    /// Appends the closed solid of a joined outline extruded from z = 0 to z = depth.
    static void ExtrudeOutline(const QPolygonF& outline, float depth, const std::vector<int>& bridges,
                               std::vector<Vertex>& vertices, std::vector<Face>& faces);
    /// Appends the front and back caps of the outline points (base: the outline's first vertex).
    static void TriangulateCaps(const std::vector<Math::Point>& points, const std::vector<int>& indices, int base,
                                std::vector<Face>& faces);

private:
    /// Where a placement puts the text's own origin, in the text's frame, for a text mesh of this
    /// box: a little left of the picked point, up, and in front of it.
    static Math::Vector PlacementOffset(const Math::BoundingBox& box);

    /// Outline segments longer than this are subdivided (path units).
    float m_MaximumSegmentLength = 1.0f;
    /// Tolerance of the add-text job's inside-triangle test.
    float m_PointTolerance = 1.1920929e-7f;
    /// Current block; owned.
    Text3DParameters* m_Parameters;
    /// Owned; null until the first rebuild.
    GeometryObject* m_Mesh = nullptr;
    /// Owner; not owned.
    Geometry* m_Scene;
};

} // namespace Tovo::Geometry
