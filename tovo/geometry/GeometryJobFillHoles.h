#pragma once
// The job that closes an open scan: each border loop is covered by a surface over the base plane
// of the picks (or over its own plane), what stays open is closed ear by ear, and the new surface
// and the band next to the old border are smoothed.

#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/GeometryJob.h"
#include "tovo/geometry/VertexConnections.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/math/MeshEdge.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/math/VectorD.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace Tovo::Utils { class MemoryPool; }

namespace Tovo::Geometry {

class FaceCrossingGrid;
class GeometryObject;

/// How many points picked on a scan set the base of its closed copy.
constexpr std::size_t IntraoralPointCount = 3;

/// Face indices of the three points picked on the scan, in pick order; −1 when not picked. The
/// objects tab writes them before a run and resets them after it.
struct IntraoralFaces
{
    static int32_t faces[3];
    /// Sets the three indices back to −1.
    static void Reset();
};

/// Closes an open scan given by three picked faces, whose centroids set the base plane: the
/// fill of each border loop lies over that plane, within the loop's outline and between its
/// lowest and highest point. The source is never changed; the result is a new closed object in
/// the scene's winding, or none.
/// What the objects tab's closing step did with the scan.
enum class ClosedCopyOutcome {
    /// A closed copy was added to the scene.
    Added,
    /// The scan has no open border: there was nothing to fill, and no copy was added.
    AlreadyClosed,
    /// No copy could be made.
    Failed,
};

class GeometryJobFillHoles : public GeometryJob
{
public:
    using Edges = std::list<Math::MeshEdge>;
    using Shape = std::list<Math::MeshEdge>;
    using Connections = std::vector<VertexConnections>;

    /// Job of the scene (may be null): no source, no result.
    explicit GeometryJobFillHoles(Geometry* geometry);
    ~GeometryJobFillHoles();

    GeometryJobFillHoles(const GeometryJobFillHoles&) = delete;
    GeometryJobFillHoles& operator=(const GeometryJobFillHoles&) = delete;

    /// The scan to close (not owned).
    void SetObject(GeometryObject* source) { m_Source = source; }
    /// The work step.
    void DoThreadJob() override;
    /// The new object (null when none was made); the caller takes ownership.
    GeometryObject* TakeResultObject();
    /// Whether the last run found an open border on the source (without one nothing is filled).
    bool FoundBorder() const { return m_FoundBorder; }

    /// The objects tab's step: closes source (an object of scene) along the three faces of
    /// IntraoralFaces with the progress (may be null), resets the faces to −1 whatever the
    /// outcome, and adds the closed copy, named after the source with "closed", to the scene as a
    /// new object in one undo step; the source stays. A source without an open border gets no
    /// copy: it would be the source again.
    static ClosedCopyOutcome AddClosedCopy(Geometry* scene, GeometryObject* source, Utils::Progress* progress);

    // ---- Mesh helpers shared by the fill steps (public for their tests) ----

    /// Working arrays as the run has them.
    std::vector<ClipVertex>& GetWorkVertices() { return m_Vertices; }
    std::vector<WorkFace>& GetWorkFaces() { return m_Faces; }
    /// Per-vertex (neighbour, face) pairs of the working faces (removed and auxiliary ones too);
    /// false when a list cannot be had.
    bool CreateConnections(Connections& connections) const;
    /// Appends the six pairs of one working face; false when a list cannot grow.
    bool AddFaceConnections(Connections& connections, int face) const;
    /// The faces on edge (a, b), in a's list order, removed or not.
    std::vector<int> GetFacesOnEdge(const Connections& connections, int a, int b) const;
    /// Sets the face's normal from its corners.
    void CalculateFaceNormal(WorkFace& face) const;
    /// Unit direction in which the surface at the border edge (of the shape, its face behind it)
    /// goes on into the hole: the edge's own direction away from its face, plus those of up to
    /// ten edges on either side along the shape, weighted down with their distance from it.
    Math::Vector GetBorderDirection(const Shape& shape, Shape::const_iterator edge) const;
    /// The hole's interior angle at the vertex where first ends and second begins, measured in
    /// the plane of first's face, as an extended cosine: the cosine for angles up to 180
    /// degrees, −2 minus the cosine beyond (−3 to −1), so that a larger value is a smaller angle.
    double GetBorderAngle(const Math::MeshEdge& first, const Math::MeshEdge& second) const;
    /// Degrees (0 to 360) of an extended cosine of GetBorderAngle.
    static double AngleToDegrees(double extendedCosine);
    /// Covers the loop of working vertices (in the order of its border edges, each edge's face
    /// behind it) by a membrane over the plane with the normal: the loop projected on the plane,
    /// triangulated and refined, the inner points at the heights of the discrete harmonic
    /// function of the loop's heights. False, with nothing added, when the projection overlaps
    /// itself or the fill would cross a face of the mesh.
    bool FillLoopOverPlane(const std::vector<int>& loop, const Math::VectorD& normal);
    /// Ear-clipping fill of a closed polygon of working vertices; the polygon is consumed.
    void FillPolygon(Connections& connections, std::vector<int>& polygon);
    /// Closes a loop the loop fill left open: ears whose faces cross nothing of the grid, the
    /// one with the shortest new edge first (a loop that lies flat is clipped as a plane
    /// polygon); what stays is closed by a fan round a new centre vertex that crosses nothing.
    /// Returns whether the loop is closed; if not, polygon holds what stays open.
    bool FillLeftoverLoop(Connections& connections, std::vector<int>& polygon, FaceCrossingGrid& crossings);
    /// Opens a loop that no face closes without crossing: takes the loop's ear that crosses the
    /// fewest faces, none before firstCarvable (the scan's own), and removes the faces from
    /// firstCarvable on round its corners and the corners of the faces it crosses. False when no
    /// ear allows it.
    bool CarveCrossedFaces(const Connections& connections, const std::vector<int>& polygon,
                           const FaceCrossingGrid& crossings, int firstCarvable);

private:
    // Border cleaning and the loop fill.
    void FindSingleEdges(const Connections& connections, Edges& edges) const;
    // The vertices that have a border edge, found afresh from the connection lists; the border
    // scans look only at these and at the corners of faces removed since.
    void MarkBorderVertices(const Connections& connections);
    void MarkCorners(const WorkFace& face);
    bool MayHaveBorder(size_t vertex) const;
    // Chains border edges into closed loops; wedgeExit, when given, tells where the faces round the
    // end of a border edge end in the border edge that leaves them (the vertex it runs to, or −1),
    // so that loops touching at a vertex are kept apart.
    static void FindClosedShapes(Edges& edges, std::list<Shape>& shapes,
                                 const std::function<int(const Math::MeshEdge&)>& wedgeExit = {});
    // For a border edge in (its face behind it), the border edge that leaves its end vertex on the
    // far side of the faces round that vertex: the vertex it runs to, or −1.
    int WedgeExit(const Connections& connections, const Math::MeshEdge& in) const;
    // Vertices at one position become one (the first of them); faces left with a repeated
    // corner are removed. A cut through vertices leaves such copies along its border.
    void WeldCoincidentVertices();
    void TrimBorder(const Connections& connections, Edges& border, float distance);
    void RemoveSmallEdges(const Connections& connections);
    void RemoveSharpFaces(const Connections& connections);
    void SmoothVertices(int passes);
    // Whether the picks give a base plane (three points on one line give none).
    bool HasBasePlane() const;
    // Turns the base plane's normal to the side of the plane that holds more of the scan.
    void OrientBasePlane();
    // Removes what lies behind the base plane; faces across it keep their part in front.
    void ClipAtBasePlane();
    // Closes the open base (the loops that reach the base plane, and the one nearest to it) by a
    // base, every other loop by a membrane over the base plane or its own; returns how many
    // loops are left open for the leftover fill.
    int FillLoops(const std::list<Shape>& shapes);
    // The fill of FillLoopOverPlane, or with base the base of the loops: a flat cap in the base
    // plane (the normal is its normal) and a wall straight down to it from each loop. Several
    // loops are covered together, as the outlines and holes of one region.
    bool CoverLoops(const std::vector<std::vector<int>>& rings, const Math::VectorD& normal, bool base);
    bool IsBorderEdge(const Connections& connections, int a, int n) const;
    int AppendVertex(const Math::Point& point);
    int AppendFace(int a, int b, int c, int32_t side, bool removed);

    // Leftover loops.
    // The normal of a loop that lies flat in one plane (up to a small part of its extent), else zero.
    Math::Vector FlatLoopNormal(const std::vector<int>& polygon) const;
    // flat: the loop's normal when it lies flat (its ears are judged in that plane), else zero.
    bool IsLeftoverEar(const Connections& connections, const std::vector<int>& polygon, size_t corner,
                       const FaceCrossingGrid& crossings, const Math::Vector& flat) const;
    bool IsFlatLoopEar(const std::vector<int>& polygon, size_t corner, const FaceCrossingGrid& crossings,
                       const Math::Vector& flat) const;
    bool FillPolygonByFan(Connections& connections, const std::vector<int>& polygon, FaceCrossingGrid& crossings);
    // A fresh pool and connection lists for the current working arrays; false when memory runs out.
    bool RebuildConnections(std::unique_ptr<Utils::MemoryPool>& pool, Connections& connections) const;
    // Lists for the vertices added since the lists were made, and the pairs of the faces from
    // firstFace on; false when memory runs out.
    bool ExtendConnections(Utils::MemoryPool& pool, Connections& connections, size_t firstFace) const;
    // The closure and winding check of the result.
    bool IsClosedInSceneWinding(const GeometryObject& object) const;

    const Math::Point& P(int vertex) const { return m_Vertices[static_cast<size_t>(vertex)].vertex.position; }

    GeometryObject* m_Result = nullptr;
    bool m_FoundBorder = false;
    GeometryObject* m_Source = nullptr;
    std::vector<ClipVertex> m_Vertices;
    std::vector<WorkFace> m_Faces;
    Math::Plane m_BasePlane;
    // Per vertex, 1 when it may have a border edge (vertices beyond it may too).
    std::vector<char> m_BorderVertices;
};

} // namespace Tovo::Geometry
