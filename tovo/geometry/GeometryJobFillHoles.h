#pragma once
// The job that closes an open scan: a base surface across one part of the border, an
// advancing-front fill of what stays open, smoothing of the new surface and the band next to
// the old border.

#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/GeometryJob.h"
#include "tovo/geometry/VertexConnections.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/math/MeshEdge.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace Tovo::Utils { class MemoryPool; }

namespace Tovo::Geometry {

class FaceCrossingGrid;
class GeometryObject;

/// Face indices of the three points picked on the scan, in pick order; −1 when not picked. The
/// objects tab writes them before a run and resets them after it.
struct IntraoralFaces
{
    static int32_t faces[3];
    /// Sets the three indices back to −1.
    static void Reset();
};

/// Closes an open scan given by three picked faces: the first two choose where the border is
/// split, the third with them sets the base plane and the forward direction. The source is
/// never changed; the result is a new closed object in the scene's winding, or none.
class GeometryJobFillHoles : public GeometryJob
{
public:
    /// One grid point of the base surface.
    struct SurfacePoint
    {
        bool valid = false;
        bool hasRowPoint = false;
        bool hasColumnPoint = false;
        Math::Point average;
        Math::Point position;
        Math::Point rowPoint;
        Math::Point columnPoint;
        float columnWeight = 1.0f;
        float rowWeight = 1.0f;
        int32_t vertexIndex = -1;
        /// Border vertices whose row or column crossing lies nearest to this point.
        std::vector<int32_t> attached;
    };

    /// One crossing of a loop edge with a row or column plane.
    struct ClipPoint
    {
        Math::Point point;
        Math::Vector tangent;
        bool found = false;
        float bestDistance = 10000.0f;
        int32_t column = 0;
        int32_t row = 0;
        int32_t first = 0;
        int32_t second = 0;
    };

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

    /// The objects tab's step: closes source (an object of scene) along the three faces of
    /// IntraoralFaces with the progress (may be null), resets the faces to −1 whatever the
    /// outcome, and adds the closed copy to the scene as a new object in one undo step; the
    /// source stays. False when no object was made.
    static bool AddClosedCopy(Geometry* scene, GeometryObject* source, Utils::Progress* progress);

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
    /// The direction in which the surface at a border edge continues into the hole.
    Math::Vector GetBorderDirection(const Shape& shape, Shape::const_iterator edge) const;
    /// The hole's interior angle at the vertex shared by e1 and its follower e2, as an extended
    /// cosine: [−1, 1] up to 180°, [−3, −1] from 180° to 360°.
    double GetBorderAngle(const Math::MeshEdge& e1, const Math::MeshEdge& e2) const;
    /// Degrees in [0, 360] of an extended cosine.
    static double AngleToDegrees(double value);
    /// Ear-clipping fill of a closed polygon of working vertices; the polygon is consumed.
    void FillPolygon(Connections& connections, std::vector<int>& polygon);
    /// Closes a loop the advancing front left open: ears whose faces cross nothing of the grid,
    /// the one with the shortest new edge first (a loop that lies flat, as where the front stalls
    /// at the cap plane, is clipped as a plane polygon); what stays is closed by a fan round a new centre
    /// vertex that crosses nothing. Returns whether the loop is closed; if not, polygon holds
    /// what stays open.
    bool FillLeftoverLoop(Connections& connections, std::vector<int>& polygon, FaceCrossingGrid& crossings);
    /// Opens a loop that no face closes without crossing: takes the loop's ear that crosses the
    /// fewest faces, none before firstCarvable (the scan's own), and removes the faces from
    /// firstCarvable on round its corners and the corners of the faces it crosses. False when no
    /// ear allows it.
    bool CarveCrossedFaces(const Connections& connections, const std::vector<int>& polygon,
                           const FaceCrossingGrid& crossings, int firstCarvable);
    /// Advancing-front fill of one closed border loop.
    void FillEdgesClosedShape(Shape& front);

private:
    struct BorderAngle
    {
        Shape::iterator edge;
        double value;
    };
    using AngleList = std::list<BorderAngle>;
    class FrontCounts;

    // Border cleaning and the two fill passes.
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
    void TrimBorder(const Connections& connections, Edges& border, float distance);
    void RemoveSmallEdges(const Connections& connections);
    void RemoveSharpFaces(const Connections& connections);
    void SmoothVertices(int passes);
    void FillShapes(std::list<Shape>& shapes, int pass);
    bool IsBorderEdge(const Connections& connections, int a, int n) const;
    int AppendVertex(const Math::Point& point);
    int AppendFace(int a, int b, int c, int32_t side, bool removed);

    // Base surface.
    void FillBaseSurface(std::list<Shape>& shapes, size_t largest);
    void AddClosingPath(Shape& loop);
    void AddHelperFace(Math::MeshEdge& edge);
    void CreateSurface(Shape& loop, const Math::Plane& sagittal);
    void PrepareSurfacePointsForRow(const Shape& loop, const Math::Plane& lateral, const Math::Plane& row, int r);
    void PrepareSurfacePointsForCol(const Shape& loop, const Math::Plane& column, const Math::Plane& forward, int k);
    void PrepareSurfacePoints(const Shape& loop, const Math::Plane& order, const Math::Plane& cut, int line,
                              bool rows);

    // Stitching.
    void ConnectShapes(Connections& connections, const Shape& loop, const Shape& outline,
                       const Math::Plane& sagittal);
    bool StitchWalk(Connections& connections, const std::vector<Math::MeshEdge>& border, int middleBorder,
                    const std::vector<Math::MeshEdge>& outline, int middleOutline,
                    const std::map<int, std::vector<int32_t>>& attachments, int direction);

    // Advancing front.
    // The normal of a loop that lies flat in one plane (up to a small part of its extent), else zero.
    Math::Vector FlatLoopNormal(const std::vector<int>& polygon) const;
    // flat: the loop's normal when it lies flat (its ears are judged in that plane), else zero.
    bool IsLeftoverEar(const Connections& connections, const std::vector<int>& polygon, size_t corner,
                       const FaceCrossingGrid& crossings, const Math::Vector& flat) const;
    bool IsFlatLoopEar(const std::vector<int>& polygon, size_t corner, const FaceCrossingGrid& crossings,
                       const Math::Vector& flat) const;
    bool FillPolygonByFan(Connections& connections, const std::vector<int>& polygon, FaceCrossingGrid& crossings);
    // Fills one loop of the front; loops split off are appended to loops. False when the face
    // budget is spent.
    bool AdvanceFront(Shape& front, FaceCrossingGrid& grid, FrontCounts& counts, std::list<Shape>& loops);
    // Where a facing part of the loop lies ahead of the corner after edge o, within reachFactor
    // times the corner's mean edge length (forward: the front's direction there), joins the two by one face and moves the part beyond into a loop
    // of its own; false when there is none or the face would cross something.
    bool SplitFront(Shape& front, Shape::iterator o, const Math::Vector& forward, float reachFactor, FaceCrossingGrid& grid,
                    FrontCounts& counts, std::list<Shape>& loops);
    bool CanAddTriangle(const Shape& front, Shape::const_iterator edge, const Math::Point& w, bool intersectionTest) const;
    Math::Vector RotateInFacePlane(int face, const Math::Point& a, const Math::Point& v, const Math::Point& b,
                                   double value, double half, Math::Plane& plane) const;
    void UpdateBorderAngle(Shape& front, Shape::iterator edge, AngleList& angles) const;
    void UpdatePreviousBorderAngle(Shape& front, Shape::iterator edge, AngleList& angles) const;
    static void RemoveBorderAngle(Shape::iterator edge, AngleList& angles);

    // A fresh pool and connection lists for the current working arrays; false when memory runs out.
    bool RebuildConnections(std::unique_ptr<Utils::MemoryPool>& pool, Connections& connections) const;
    // The closure and winding check of the result.
    bool IsClosedInSceneWinding(const GeometryObject& object) const;

    const Math::Point& P(int vertex) const { return m_Vertices[static_cast<size_t>(vertex)].vertex.position; }

    GeometryObject* m_Result = nullptr;
    GeometryObject* m_Source = nullptr;
    std::vector<ClipVertex> m_Vertices;
    std::vector<WorkFace> m_Faces;
    Math::Plane m_BasePlane;
    Math::Vector m_Forward;
    std::vector<std::vector<SurfacePoint>> m_Grid;
    Math::Plane m_CapPlane;
    int32_t m_CopiedVertexCount = 0;
    // Per vertex, 1 when it may have a border edge (vertices beyond it may too).
    std::vector<char> m_BorderVertices;
    // Faces the advancing front may still add in this call.
    int m_FaceBudget = 0;
};

} // namespace Tovo::Geometry
