#pragma once
// The mesh boolean of two scene objects: their union, A minus B, or A minus B restricted to the
// parts of A that the cut reaches. Every cutting, drill-guide and embossing job goes through it.

#include "tovo/geometry/ClipVertexD.h"
#include "tovo/geometry/EdgeIndexMap.h"
#include "tovo/geometry/GeometryJob.h"
#include "tovo/geometry/VertexConnections.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/MeshEdge.h"
#include "tovo/math/PlaneD.h"
#include "tovo/utils/MemoryPool.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace Tovo::Geometry {

class GeometryObject;

/// Root box and index ranges of one operand in the working arrays.
struct BooleanOperand
{
    Math::BoundingBox root;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t firstFace = 0;
    int32_t faceCount = 0;
    int32_t firstEdge = 0;
    int32_t edgeCount = 0;
};

/// An operand's vertices in world space and the faces beyond the other operand's reach: those lie
/// outside it, no cut reaches them, and they skip the working arrays to join the result as they are.
struct BooleanFarPart
{
    /// World position of every vertex of the operand.
    std::vector<Math::VectorD> positions;
    /// Per vertex of the operand, its working vertex (-1 while none).
    std::vector<int> working;
    /// Faces of the operand beyond the reach, in index order.
    std::vector<int> faces;
};

/// What a cut face is rebuilt from: its boundary split at the cut, the cut segments across it and
/// the closed areas they divide it into.
struct BooleanFaceArea
{
    /// Vertices on and inside the face; after the inside-edge stage only the lone inside vertices.
    std::vector<int> areaVertices;
    /// Cut segments across the face (edge indices).
    std::vector<int> insideEdges;
    /// Pieces of the face's boundary (edge indices).
    std::vector<int> boundaryEdges;
    /// Cut segments that touch the boundary, both directions.
    std::map<int, std::set<int>> insideLinks;
    /// Boundary vertices in winding order.
    std::vector<int> boundaryPolygon;
    /// Directed steps consumed while the areas are traced.
    std::map<int, std::set<int>> areaGraph;
    /// Closed polygons the face is divided into.
    std::vector<std::vector<int>> areas;
};

class GeometryJobBoolean : public GeometryJob
{
public:
    /// Operation codes of SetOperands.
    static constexpr int32_t Union = 0;
    static constexpr int32_t Difference = 1;
    static constexpr int32_t RestrictedDifference = 2;

    /// Job on the scene with the distance tolerance of every geometric test (raised to the float
    /// spacing of the operands' coordinates, the precision of the result).
    GeometryJobBoolean(Geometry* owner, double epsilon);
    /// Deletes a result that was not taken.
    ~GeometryJobBoolean();

    GeometryJobBoolean(const GeometryJobBoolean&) = delete;
    GeometryJobBoolean& operator=(const GeometryJobBoolean&) = delete;

    /// The two operands (read only) and the operation; must precede the run.
    void SetOperands(GeometryObject* a, GeometryObject* b, int32_t operation);
    /// Builds the result mesh; a failure clears the result flag and builds nothing.
    void DoThreadJob() override;
    /// Hands the result to the caller (null when none was built); the job forgets it.
    GeometryObject* TakeResult();

private:
    using Relation = std::map<int, std::map<int, int>>;

    /// Twice the float epsilon: points of float coordinates below m apart in double can round to
    /// one float point when they are nearer than this times m (at most √3 float steps).
    static constexpr double FloatSpacing = 2.384185791015625e-7;

    bool Run();
    void Step();
    bool PrepareWorkingMesh(bool splitFarParts);
    bool LoadOperands(bool splitFarParts);
    void SelectWorkingFaces(int operand, bool splitFarParts, std::vector<bool>& working) const;
    void CopyOperand(GeometryObject* object, int operand, const std::vector<bool>& working);
    Math::BoundingBox ReachOf(const BooleanOperand& other) const;
    void AppendFarFaces();

    // Clean-up, connectivity and intersections (GeometryJobBoolean.cpp).
    void RetireDegenerateFaces();
    bool PrepareVerticesBelongingToFacesAndEdgesData();
    bool AddVerticesBelongingToFaceAndEdgesData(int face, int corner);
    bool CheckDegenerateEdges(bool& collapsedAny);
    void DropFaceConnections(int face);
    int AddEdge(int a, int b);
    void MapDeferredEdges();
    int AddVertex(const Math::VectorD& position);
    uint64_t NewVertexCell(const Math::VectorD& position, int dx, int dy, int dz) const;
    void BuildOctree(BooleanOperand& operand, int operandIndex, const Math::BoundingBox& reach);
    void FillChildren(Math::BoundingBox& box, double cellSize, bool moveWholeFaces);
    void SubdivideBox(Math::BoundingBox& box, double cellSize, int depth, const Math::BoundingBox& reach);
    void PrepareWalkFaces();
    template <typename Test> void WalkPairs(const Math::BoundingBox& first, const Math::BoundingBox& second, Test test);
    void EdgeVertexTest(int edge, int vertex);
    void EdgeEdgeTest(int edge1, int edge2);
    void FaceEdgeTest(int face, const Math::PlaneD& plane, int edge);
    void FaceVertexTest(int face, const Math::PlaneD& plane, int vertex);
    bool IsInsidePolygon(const Math::VectorD& point, const std::vector<int>& polygon, const Math::PlaneD& plane) const;
    bool EdgeExists(int a, int b, int* edge = nullptr) const;

    // Boundaries, inside edges, areas and triangulation (GeometryJobBoolean_Areas.cpp).
    void PrepareInsidePoints();
    void PrepareBoundaryChains();
    void ChainBoundaryList(std::vector<int> list, BooleanFaceArea& area);
    void PrepareEdgeFaces();
    void PrepareInsideEdges();
    void AddParentFacesForVertex(int vertex, std::vector<int>& list, bool operandB) const;
    void AddParentFacesForEdge(int edge, std::vector<int>& list, bool operandB) const;
    void FindCandidateFaces(int face, std::vector<int>& candidates, std::vector<bool>& coplanar) const;
    std::vector<int> FaceVertexSet(int face) const;
    bool PrepareFaceDataForTriangulation();
    bool PrepareFaceAreas(int face);
    bool PrepareFaceGetNextAreaEdge(BooleanFaceArea& area, int previous, int current, const Math::PlaneD& plane,
                                    int& next) const;
    bool ConnectInsideEdgesIntoLists(BooleanFaceArea& area, std::vector<std::vector<int>>& loops);
    bool MergeFaceAreasAndInsideAreas(BooleanFaceArea& area, std::vector<std::vector<int>>& loops,
                                      const Math::PlaneD& plane);
    bool MergeFaceAreasAndInsideVertices(BooleanFaceArea& area, const Math::PlaneD& plane);
    bool BridgeIntoArea(std::vector<int>& area, const std::vector<int>& loop, const Math::PlaneD& plane,
                        bool testLoopEdges) const;
    double TurnMeasure(int previous, int current, int next, const Math::PlaneD& plane) const;
    bool IsPositive(const std::vector<int>& polygon, const Math::PlaneD& plane) const;
    void PrepareFaceDataTriangulateParallelFaces();
    bool ExtractCommonRun(std::vector<int>& first, std::vector<int>& second, std::vector<int>& run,
                          const Math::PlaneD& plane) const;
    void PrepareFaceDataTriangulate();
    static std::vector<int> CleanPolygon(const std::vector<int>& area);
    bool Triangulate2D(const std::vector<int>& polygon, int parent, const Math::PlaneD& plane);
    bool AddFace(int parent, int a, int b, int c);
    Math::PlaneD FacePlaneReversed(int face) const;

    // Classification and result (GeometryJobBoolean_Result.cpp).
    void RetireSplitFaces();
    void PrepareFaceBelongingFlag();
    void SeedAtEdge(int edge);
    void FloodFill();
    void FloodFrom(int seed);
    void ClassifyUnreachedParts();
    bool IsOnOperandSurface(const Math::VectorD& point, bool operandB) const;
    bool IsInsideOperand(const Math::VectorD& point, bool operandB) const;
    void SelectByOperation();
    /// False when closed operands in the scene's winding give a result whose volume the
    /// operation cannot give (the union below the larger operand or above both, a difference
    /// above A), beyond the rounding of the result's points.
    bool HasVolumeTheOperandsAllow() const;
    bool BuildResult();

    bool IsOperandB(int face) const { return m_Faces[static_cast<size_t>(face)].mark; }
    bool IsRetired(int face) const { return m_Faces[static_cast<size_t>(face)].split; }
    const Math::VectorD& Position(int vertex) const { return m_Vertices[static_cast<size_t>(vertex)].position; }

    GeometryObject* m_OperandA = nullptr;
    GeometryObject* m_OperandB = nullptr;
    GeometryObject* m_Result = nullptr;
    double m_Epsilon;
    BooleanOperand m_RecordA;
    BooleanOperand m_RecordB;
    /// Largest absolute coordinate of the operands' vertices.
    double m_Largest = 0.0;
    /// Per operand, its world positions and the faces that skip the working arrays.
    std::array<BooleanFarPart, 2> m_Far;
    /// Faces from here on were made by the cut, up to m_FirstFarFace; from there on the faces
    /// beyond the reach follow, once the selection is made.
    int m_FirstNewFace = 0;
    int m_FirstFarFace = 0;
    std::vector<ClipVertexD> m_Vertices;
    /// The operands' vertices rounded to floats, as the octrees hold them.
    std::vector<Math::Point> m_FloatPositions;
    /// Working faces: mark is the operand (false A, true B), sideCode the state, split retired.
    std::vector<WorkFace> m_Faces;
    /// Per face, edge k joins corner k and corner k + 1 mod 3.
    std::vector<std::array<int, 3>> m_FaceEdges;
    std::vector<Math::MeshEdge> m_Edges;
    /// While the touches and crossings are looked for: per face, its plane and its box (low
    /// corner, high corner) grown by the tolerance.
    std::vector<Math::PlaneD> m_WalkPlanes;
    std::vector<std::array<float, 6>> m_WalkBoxes;
    /// The faces and edges there were when the faces of edges were fixed: the faces of one of
    /// those edges are the faces below the count in its first vertex's connections.
    int m_EdgeFacesFaceCount = 0;
    int m_EdgeFacesEdgeCount = 0;
    std::set<int> m_IntersectionEdges;
    /// Per edge, whether it is one of m_IntersectionEdges (edges made later are not).
    std::vector<bool> m_OnIntersection;
    Utils::MemoryPool m_Pool;
    /// Per vertex, (neighbour vertex, face, edge) triples.
    std::vector<VertexConnections> m_Connections;
    /// Vertex pair to edge index, for every edge (but while m_DeferEdgeMap holds).
    EdgeIndexMap m_EdgeMap;
    /// While the first connectivity is built, every edge is in the connection lists of both its
    /// vertices: a new pair is told from the lists alone and enters the edge map afterwards.
    bool m_DeferEdgeMap = false;
    Relation m_VertexVertex;
    Relation m_EdgeVertex;
    Relation m_EdgeEdge;
    Relation m_FaceVertex;
    Relation m_FaceEdge;
    Relation m_EdgeFace;
    std::map<int, int> m_NewFaceParents;
    std::map<int, BooleanFaceArea> m_FaceAreas;
    /// Faces of parts that no seed at the cut reached.
    std::vector<bool> m_Unreached;
    /// Faces of the areas that coplanar faces of both operands share, wound alike.
    std::set<int> m_SharedFaces;
    /// Way back of the flood fill, per face (-1: none).
    std::vector<int> m_FloodParents;
    int32_t m_ProgressCounter = 0;
    int32_t m_DegenerateFaces = 0;
    int32_t m_Operation = Union;
    /// Index of the first vertex made by the cut.
    int m_FirstNewVertex = 0;
    /// Vertices made by the cut in cubic cells of the epsilon's edge (keys hashed from the cell
    /// indices), so that the vertex within epsilon of a point is looked for only nearby.
    std::unordered_map<uint64_t, std::vector<int>> m_NewVertexCells;
};

} // namespace Tovo::Geometry
