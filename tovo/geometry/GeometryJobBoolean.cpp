// The boolean job's run, the clean-up of the merged working mesh, its connectivity, the octrees
// of both operands and the touches and crossings between them.
#include "tovo/geometry/GeometryJobBoolean.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Matrix.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace Tovo::Geometry {

namespace {

constexpr int BooleanPoolBlockSize = 10000000;
// EdgeEdgeTest treats two edges as parallel when the determinant of their closest-point equations
// is no larger than this.
constexpr double ParallelLimit = 1.1920928955078125e-7;
// A box with fewer faces than this is not split further.
constexpr int OctreeLeafFaces = 50;
// Bounds one grid to 64 * 64 * 64 = 262144 cells, however far apart the vertices lie.
constexpr int MaximumCellsPerAxis = 64;
// Connection lists up to this many entries (a vertex of 16 face corners) are searched for an edge.
constexpr int ShortConnectionList = 48;

// Looks up with find, because operator[] would add an empty inner map for each key that is merely
// asked about.
bool HasRelation(const std::map<int, std::map<int, int>>& relation, int key, int inner)
{
    const auto it = relation.find(key);
    return it != relation.end() && it->second.count(inner) != 0;
}

} // namespace

GeometryJobBoolean::GeometryJobBoolean(Geometry* owner, double epsilon)
    : GeometryJob(owner)
    , m_Epsilon(epsilon)
    , m_Pool(BooleanPoolBlockSize)
{
}

// A result that nobody took is still owned here. TakeResult clears the pointer, so a result that
// was taken belongs to its caller and is not deleted.
GeometryJobBoolean::~GeometryJobBoolean()
{
    delete m_Result;
}

void GeometryJobBoolean::SetOperands(GeometryObject* a, GeometryObject* b, int32_t operation)
{
    m_OperandA = a;
    m_OperandB = b;
    m_Operation = operation;
}

GeometryObject* GeometryJobBoolean::TakeResult()
{
    GeometryObject* result = m_Result;
    m_Result = nullptr;
    return result;
}

// Run calls this ten times on its full path, which matches the range of 10 set in DoThreadJob; a
// new stage has to change both.
void GeometryJobBoolean::Step()
{
    ++m_ProgressCounter;
    if (m_pProgress)
        m_pProgress->SetValue(m_ProgressCounter);
}

void GeometryJobBoolean::DoThreadJob()
{
    m_DegenerateFaces = 0;
    if (!m_pGeometry || !m_OperandA || !m_OperandB)
        return;
    Utils::ProgressScope scope(m_pProgress, 10);
    if (m_pProgress) {
        m_pProgress->SetRange(0, 10);
        m_pProgress->SetValue(m_ProgressCounter);
    }
    bool done = false;
    // A vector throws length_error for a size beyond its maximum and bad_alloc when memory runs
    // out. Both end like a failed run: the partial result is deleted and the result flag cleared,
    // so no exception leaves the job.
    try {
        done = Run();
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryJobBoolean::DoThreadJob memory error 1");
    } catch (const std::length_error&) {
        Utils::WriteLog("GeometryJobBoolean::DoThreadJob memory error 2");
    }
    if (!done) {
        delete m_Result;
        m_Result = nullptr;
        SetResult(false);
    }
}

// Needs the final m_Epsilon and m_Largest, so it may be called only once LoadOperands has raised
// the tolerance. With epsilon 0.01 and a largest coordinate of 100 the box grows by 0.08 + 0.101 =
// 0.181 on each side.
Math::BoundingBox GeometryJobBoolean::ReachOf(const BooleanOperand& other) const
{
    // The walks below descend only into boxes of one operand that meet a box of the other, and
    // those lie within the other's root box and the margins of its nested cells.
    Math::BoundingBox reach(other.root.min, other.root.max);
    reach.Expand(static_cast<float>(8.0 * m_Epsilon + 1e-3 * (1.0 + m_Largest)));
    return reach;
}

// Brings both operands into world space, in double for the geometry and in float for the boxes.
// Both must be complete before faces are selected, because each operand is measured against the
// other's box.
bool GeometryJobBoolean::LoadOperands(bool splitFarParts)
{
    GeometryObject* objects[2] = {m_OperandA, m_OperandB};
    BooleanOperand* records[2] = {&m_RecordA, &m_RecordB};
    m_Largest = 0.0;
    for (int operand = 0; operand < 2; ++operand) {
        const GeometryObject& object = *objects[operand];
        const Math::Matrix world = object.GetWorldMatrix();
        const Vertex* vertices = object.GetVertices();
        std::vector<Math::VectorD>& positions = m_Far[static_cast<size_t>(operand)].positions;
        positions.resize(static_cast<size_t>(object.GetVertexCount()));
        Math::BoundingBox& root = records[operand]->root;
        for (int v = 0; v < object.GetVertexCount(); ++v) {
            const Math::VectorD& p = positions[static_cast<size_t>(v)] = Math::VectorD(vertices[v].position).Transform(world);
            // NaN compares false with everything and would slip through the box and distance
            // tests, so the run ends before any mesh data is built.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                Utils::WriteLog("GeometryJobBoolean::DoThreadJob operand vertex is not a finite point");
                return false;
            }
            m_Largest = std::max({m_Largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
            const Math::Point rounded = Math::Point::FromVectorD(p);
            if (v == 0)
                root.Reset(rounded);
            else
                root.IncludePoint(rounded);
        }
    }
    // The result keeps its points in float: two crossings nearer than the float spacing at these
    // coordinates would become one point of two vertices (faces without area), so no test tells
    // such points apart.
    m_Epsilon = std::max(m_Epsilon, FloatSpacing * m_Largest);
    std::vector<bool> workingA;
    std::vector<bool> workingB;
    SelectWorkingFaces(0, splitFarParts, workingA);
    SelectWorkingFaces(1, splitFarParts, workingB);
    const size_t workingFaces = static_cast<size_t>(std::count(workingA.begin(), workingA.end(), true))
                                + static_cast<size_t>(std::count(workingB.begin(), workingB.end(), true));
    const size_t farFaces = workingA.size() + workingB.size() - workingFaces;
    // Working faces use at most three vertices each: 100 of them in meshes of 10000 vertices
    // reserve 600, doubled for the points of the cut. The full vertex count is added only when far
    // faces will follow.
    const size_t vertexTotal = static_cast<size_t>(m_OperandA->GetVertexCount()) + m_OperandB->GetVertexCount();
    // A closed mesh has three edges for every two faces; the cut adds some. The faces beyond the
    // reach are appended once the selection is made.
    m_Edges.reserve(workingFaces * 2);
    m_EdgeMap.Reserve(workingFaces * 3 / 2);
    m_Vertices.reserve(std::min(vertexTotal, workingFaces * 3) * 2 + (farFaces != 0 ? vertexTotal : 0));
    m_Faces.reserve(workingFaces * 2 + farFaces);
    CopyOperand(m_OperandA, 0, workingA);
    CopyOperand(m_OperandB, 1, workingB);
    // Operand A fills the front of both arrays and B follows. Whatever is appended from these
    // indices on was not copied from an operand's working faces.
    m_FirstNewFace = static_cast<int>(m_Faces.size());
    m_FirstFarFace = m_FirstNewFace;
    m_FirstNewVertex = static_cast<int>(m_Vertices.size());
    return true;
}

// Marks the faces that take part in the cut; the others are set aside as a whole. Two passes are
// needed: the first finds the corners of faces that reach the other operand, the second takes
// every face that uses such a corner. Both early returns leave all faces working.
void GeometryJobBoolean::SelectWorkingFaces(int operand, bool splitFarParts, std::vector<bool>& working) const
{
    const GeometryObject& object = *(operand == 0 ? m_OperandA : m_OperandB);
    const int vertexCount = object.GetVertexCount();
    const Face* faces = object.GetFaces();
    working.assign(static_cast<size_t>(object.GetFaceCount()), true);
    if (!splitFarParts)
        return;
    // A face may be cut when its box reaches the other operand's; one with repeated or unknown
    // corners is retired by the clean-up. Every face round a corner of such a face works as well,
    // so that the faces on either side of the working region's border are never cut or retired.
    // Short edges collapse in chains that may run anywhere: an operand with one works whole.
    const std::vector<Math::VectorD>& positions = m_Far[static_cast<size_t>(operand)].positions;
    const Math::BoundingBox reach = ReachOf(operand == 0 ? m_RecordB : m_RecordA);
    // The clean-up's test of a short edge, its square root taken only near the limit.
    const double limit = 2.0 * m_Epsilon;
    // The squared test is kept slightly wider than the exact one, so rounding cannot reject an
    // edge that the Length test would accept. With epsilon 0.01 the limit is 0.02 and the squared
    // limit just above 0.0004.
    const double nearLimit = limit * limit * (1.0 + 1e-6);
    const auto shortEdge = [limit, nearLimit](const Math::VectorD& p, const Math::VectorD& q) {
        const Math::VectorD d = p - q;
        return d.Dot(d) < nearLimit && d.Length() < limit;
    };
    std::vector<bool> hot(static_cast<size_t>(vertexCount), false);
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const int32_t* c = faces[f].corners;
        bool wanted = false;
        // The range test comes first, because positions is read only for faces whose three corners
        // are valid.
        for (int k = 0; k < 3; ++k)
            wanted = wanted || c[k] < 0 || c[k] >= vertexCount;
        wanted = wanted || c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
        if (!wanted) {
            const Math::VectorD& p0 = positions[static_cast<size_t>(c[0])];
            const Math::VectorD& p1 = positions[static_cast<size_t>(c[1])];
            const Math::VectorD& p2 = positions[static_cast<size_t>(c[2])];
            if (shortEdge(p0, p1) || shortEdge(p1, p2) || shortEdge(p2, p0))
                return;
            // The reach has margins far above the float rounding of the positions that the octree
            // bins: a face whose double box misses it has no touch or crossing.
            wanted = !(std::max({p0.x, p1.x, p2.x}) < reach.min.x || std::max({p0.y, p1.y, p2.y}) < reach.min.y
                       || std::max({p0.z, p1.z, p2.z}) < reach.min.z || std::min({p0.x, p1.x, p2.x}) > reach.max.x
                       || std::min({p0.y, p1.y, p2.y}) > reach.max.y || std::min({p0.z, p1.z, p2.z}) > reach.max.z);
        }
        if (!wanted)
            continue;
        for (int k = 0; k < 3; ++k) {
            if (c[k] >= 0 && c[k] < vertexCount)
                hot[static_cast<size_t>(c[k])] = true;
        }
    }
    // Adds the ring round the reaching faces. If face (1, 2, 3) reaches the other operand, face
    // (3, 4, 5) works too through corner 3, while (5, 6, 7) stays out unless another reaching face
    // uses one of its corners.
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const int32_t* c = faces[f].corners;
        bool wanted = false;
        for (int k = 0; k < 3; ++k)
            wanted = wanted || c[k] < 0 || c[k] >= vertexCount || hot[static_cast<size_t>(c[k])];
        working[static_cast<size_t>(f)] = wanted;
    }
}

// Copies the working faces and just the vertices they use, and renumbers the corners to the shared
// array. The remaining faces are kept as indices in far.faces.
void GeometryJobBoolean::CopyOperand(GeometryObject* object, int operand, const std::vector<bool>& working)
{
    BooleanOperand& record = operand == 0 ? m_RecordA : m_RecordB;
    BooleanFarPart& far = m_Far[static_cast<size_t>(operand)];
    const int vertexCount = object->GetVertexCount();
    const Face* faces = object->GetFaces();
    // The vertices of the working faces, in index order.
    far.working.assign(static_cast<size_t>(vertexCount), -1);
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        if (!working[static_cast<size_t>(f)])
            continue;
        for (int corner : faces[f].corners) {
            if (corner >= 0 && corner < vertexCount)
                far.working[static_cast<size_t>(corner)] = 0;
        }
    }
    // far.working holds -1 for an unused vertex and 0 for a marked one, until this loop writes the
    // new index. With vertices 1 and 3 of five in use and ten vertices already stored, it ends as
    // -1, 10, -1, 11, -1.
    record.firstVertex = static_cast<int>(m_Vertices.size());
    for (int v = 0; v < vertexCount; ++v) {
        if (far.working[static_cast<size_t>(v)] < 0)
            continue;
        far.working[static_cast<size_t>(v)] = static_cast<int>(m_Vertices.size());
        m_Vertices.emplace_back(far.positions[static_cast<size_t>(v)]);
    }
    record.vertexCount = static_cast<int>(m_Vertices.size()) - record.firstVertex;
    record.firstFace = static_cast<int>(m_Faces.size());
    far.faces.clear();
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        if (!working[static_cast<size_t>(f)]) {
            far.faces.push_back(f);
            continue;
        }
        WorkFace face;
        static_cast<Face&>(face) = faces[f];
        // An unknown corner becomes -1, which the range test in
        // AddVerticesBelongingToFaceAndEdgesData catches before it can index an array.
        for (int& corner : face.corners)
            corner = corner >= 0 && corner < vertexCount ? far.working[static_cast<size_t>(corner)] : -1;
        face.mark = operand == 1;
        m_Faces.push_back(face);
    }
    record.faceCount = static_cast<int>(m_Faces.size()) - record.firstFace;
}

bool GeometryJobBoolean::PrepareWorkingMesh(bool splitFarParts)
{
    if (!LoadOperands(splitFarParts))
        return false;
    // Faces made by the cut are appended to both arrays: room for them without a copy.
    m_FaceEdges.reserve(m_Faces.capacity());
    m_FaceEdges.assign(m_Faces.size(), {0, 0, 0});
    m_Connections.reserve(m_Vertices.capacity());
    m_Connections.resize(m_Vertices.size());
    for (VertexConnections& connections : m_Connections)
        connections.SetPool(&m_Pool);

    // Comes before the connectivity, so that a face with two equal corners adds no edge from a
    // vertex to itself. The collapse of short edges in turn needs the connections, and is followed
    // by a rebuild when it changed faces.
    RetireDegenerateFaces();
    if (!PrepareVerticesBelongingToFacesAndEdgesData()) {
        Utils::WriteLog("Error in PrepareVerticesBelongingToFacesAndEdgesData");
        return false;
    }
    bool collapsed = false;
    if (!CheckDegenerateEdges(collapsed)) {
        Utils::WriteLog("Error in CheckDegenerateEdges");
        return false;
    }
    // Built again from unchanged faces, the data would come out the same.
    if (collapsed && !PrepareVerticesBelongingToFacesAndEdgesData()) {
        Utils::WriteLog("Error in PrepareVerticesBelongingToFacesAndEdgesData");
        return false;
    }
    return true;
}

bool GeometryJobBoolean::Run()
{
    // Faces beyond the other operand's reach lie outside it: the union and the difference keep or
    // drop them whole. The restricted difference asks which parts the cut reaches, so it works on
    // every face.
    if (!PrepareWorkingMesh(m_Operation == Union || m_Operation == Difference))
        return false;

    // Holds the vertices present at this moment, after the collapse. AddVertex does not extend it,
    // so the octrees and the walk boxes rely on faces whose corners are vertices of the operands.
    m_FloatPositions.reserve(m_Vertices.size());
    for (const ClipVertexD& vertex : m_Vertices)
        m_FloatPositions.push_back(Math::Point::FromVectorD(vertex.position));
    // Boxes beyond the other operand's reach are left unsplit.
    const Math::BoundingBox reachA = ReachOf(m_RecordA);
    // Both reaches are taken before the first BuildOctree, which expands the root box that ReachOf
    // reads.
    const Math::BoundingBox reachB = ReachOf(m_RecordB);
    BuildOctree(m_RecordA, 0, reachB);
    BuildOctree(m_RecordB, 1, reachA);
    PrepareWalkFaces();
    Step();
    // The walks go from the most special contact to the most general: vertices, then edge
    // crossings, then edges through faces. Each test skips what an earlier relation already
    // explains, so another order would record one contact twice.
    const auto edgeVertex = [this](int f, int g, const Math::PlaneD&, const Math::PlaneD&) {
        for (int e : m_FaceEdges[static_cast<size_t>(f)])
            for (int v : m_Faces[static_cast<size_t>(g)].corners)
                EdgeVertexTest(e, v);
    };
    // The test takes edges from the first operand and corners from the second, so it needs a walk
    // in each direction. The edge-to-edge test below is symmetric and needs one.
    WalkPairs(m_RecordA.root, m_RecordB.root, edgeVertex);
    WalkPairs(m_RecordB.root, m_RecordA.root, edgeVertex);
    Step();
    WalkPairs(m_RecordA.root, m_RecordB.root, [this](int f, int g, const Math::PlaneD&, const Math::PlaneD&) {
        for (int e1 : m_FaceEdges[static_cast<size_t>(f)])
            for (int e2 : m_FaceEdges[static_cast<size_t>(g)])
                EdgeEdgeTest(e1, e2);
    });
    Step();
    const auto faceEdge = [this](int f, int g, const Math::PlaneD& planeF, const Math::PlaneD&) {
        for (int e : m_FaceEdges[static_cast<size_t>(g)])
            FaceEdgeTest(f, planeF, e);
    };
    WalkPairs(m_RecordA.root, m_RecordB.root, faceEdge);
    WalkPairs(m_RecordB.root, m_RecordA.root, faceEdge);
    // Just the walks use these two arrays; they have no entries for faces appended after
    // PrepareWalkFaces.
    m_WalkPlanes = {};
    m_WalkBoxes = {};
    Step();

    PrepareInsidePoints();
    Step();
    PrepareBoundaryChains();
    Step();
    PrepareEdgeFaces();
    PrepareInsideEdges();
    Step();
    if (!PrepareFaceDataForTriangulation()) {
        Utils::WriteLog("GeometryJobBoolean::DoThreadJob PrepareFaceDataForTriangulation error");
        return false;
    }
    PrepareFaceDataTriangulateParallelFaces();
    PrepareFaceDataTriangulate();
    Step();
    RetireSplitFaces();
    PrepareFaceBelongingFlag();
    SelectByOperation();
    AppendFarFaces();
    Step();
    const bool built = BuildResult();
    Step();
    return built;
}

// A retired face stays in its place with split set, because other arrays and the operands' ranges
// go by face index. Faces that are already retired are skipped, so they are not counted again.
void GeometryJobBoolean::RetireDegenerateFaces()
{
    int count = 0;
    for (WorkFace& face : m_Faces) {
        const int* c = face.corners;
        if (!face.split && (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])) {
            face.split = true;
            ++count;
        }
    }
    m_DegenerateFaces += count;
    if (count != 0)
        Utils::WriteLog("Found degenerate faces: %d", count);
}

bool GeometryJobBoolean::PrepareVerticesBelongingToFacesAndEdgesData()
{
    // Two triples per face corner, and the one slot a list keeps free when it is filled: no list
    // grows (and copies itself) for its last triple.
    std::vector<int> capacity(m_Connections.size(), 1);
    for (const WorkFace& face : m_Faces) {
        if (face.split)
            continue;
        for (int corner : face.corners) {
            if (corner >= 0 && static_cast<size_t>(corner) < capacity.size())
                capacity[static_cast<size_t>(corner)] += 6;
        }
    }
    for (size_t v = 0; v < m_Connections.size(); ++v) {
        // Sets the size wanted, allocates it and then empties the list for filling. A vertex of
        // six faces asks for 1 + 6 * 6 = 37 entries. The final SetCount(0) also discards what an
        // earlier build left behind.
        m_Connections[v].SetCount(capacity[v]);
        if (!m_Connections[v].MemoryAlloc())
            return false;
        m_Connections[v].SetCount(0);
    }
    const auto addFaces = [this](const BooleanOperand& record) {
        for (int f = record.firstFace; f < record.firstFace + record.faceCount; ++f) {
            if (IsRetired(f))
                continue;
            for (int k = 0; k < 3; ++k) {
                if (!AddVerticesBelongingToFaceAndEdgesData(f, k))
                    return false;
            }
        }
        return true;
    };
    // On the first build the edges are merely collected and enter the map in one go at the end.
    // After a collapse m_Edges is already filled, so the rebuild works with the map from the
    // start.
    m_DeferEdgeMap = m_Edges.empty();
    const bool added = addFaces(m_RecordA);
    m_RecordA.firstEdge = 0;
    m_RecordA.edgeCount = static_cast<int32_t>(m_Edges.size());
    // The map is completed on the failing path too, so that it knows the edges in m_Edges either
    // way.
    if (!added || !addFaces(m_RecordB)) {
        MapDeferredEdges();
        return false;
    }
    m_RecordB.firstEdge = m_RecordA.edgeCount;
    m_RecordB.edgeCount = static_cast<int32_t>(m_Edges.size()) - m_RecordA.edgeCount;
    MapDeferredEdges();
    return true;
}

void GeometryJobBoolean::MapDeferredEdges()
{
    if (!m_DeferEdgeMap)
        return;
    // The deferral starts with no edges: all of them wait for the map.
    m_EdgeMap.InsertInSlotOrder(m_Edges, 0);
    m_DeferEdgeMap = false;
}

// Registers the edge from this corner to the next at both of its ends, as triples of neighbour
// vertex, face and edge. For face 5 with corners 2, 7, 9 and corner 0, the list of vertex 2 gets
// (7, 5, e) and that of vertex 7 gets (2, 5, e). Entry k of m_FaceEdges thus joins corners k and k
// + 1, with corner 2 leading back to 0.
bool GeometryJobBoolean::AddVerticesBelongingToFaceAndEdgesData(int face, int corner)
{
    const WorkFace& f = m_Faces[static_cast<size_t>(face)];
    const int a = f.corners[corner];
    const int b = f.corners[(corner + 1) % 3];
    const int count = static_cast<int>(m_Vertices.size());
    if (a < 0 || a >= count) {
        Utils::WriteLog("GeometryJobBoolean::AddVerticesBelongingToFaceAndEdgesData size error 1");
        return false;
    }
    if (b < 0 || b >= count) {
        Utils::WriteLog("GeometryJobBoolean::AddVerticesBelongingToFaceAndEdgesData size error 2");
        return false;
    }
    try {
        // An edge that a face already uses is in a's connections, which lie near the lists just
        // filled: a short list is read before the edge map is asked.
        int edge = -1;
        const VertexConnections& known = m_Connections[static_cast<size_t>(a)];
        const bool scanned = a != b && known.GetCount() <= ShortConnectionList;
        if (scanned) {
            for (int i = 0; i + 2 < known.GetCount() && edge < 0; i += 3) {
                if (known[i] == b)
                    edge = known[i + 2];
            }
        }
        // During the deferral a short list that was searched in vain proves the edge new, as each
        // use is entered at both ends. A list too long to search needs the map, so the deferral
        // ends here and AddEdge takes over.
        if (edge < 0 && !scanned)
            MapDeferredEdges();
        if (edge < 0 && m_DeferEdgeMap) {
            edge = static_cast<int>(m_Edges.size());
            m_Edges.emplace_back(a, b);
        } else if (edge < 0) {
            edge = AddEdge(a, b);
        }
        m_FaceEdges[static_cast<size_t>(face)][static_cast<size_t>(corner)] = edge;
        return m_Connections[static_cast<size_t>(a)].AddConnection(b, face, edge)
            && m_Connections[static_cast<size_t>(b)].AddConnection(a, face, edge);
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryJobBoolean::AddVerticesBelongingToFaceAndEdgesData memory error");
        return false;
    }
}

// Returns the existing edge of the two vertices or appends one. The edge's number is its index in
// m_Edges, so the vector and the map must grow together here.
int GeometryJobBoolean::AddEdge(int a, int b)
{
    if (a == b)
        Utils::WriteLog("Something goes wrong in GeometryJobBoolean::AddEdge");
    int edge = 0;
    if (EdgeExists(a, b, &edge))
        return edge;
    edge = static_cast<int>(m_Edges.size());
    m_Edges.emplace_back(a, b);
    m_EdgeMap.Insert(a, b, edge);
    return edge;
}

bool GeometryJobBoolean::EdgeExists(int a, int b, int* edge) const
{
    const int found = m_EdgeMap.Find(a, b);
    if (found < 0)
        return false;
    if (edge)
        *edge = found;
    return true;
}

uint64_t GeometryJobBoolean::NewVertexCell(const Math::VectorD& position, int dx, int dy, int dz) const
{
    // Points lie within the operands' box, at most some million epsilons from the origin. Cells a
    // little wider than epsilon: the rounding of the division never puts two points nearer than
    // epsilon two cells apart.
    const double size = m_Epsilon * (1.0 + 1e-6);
    const auto cell = [size](double coordinate, int offset) {
        // floor keeps cells equally wide below zero: at a cell size of about 0.01, the coordinate
        // 0.025 falls into cell 2 and -0.005 into cell -1. The clamp keeps the value in a range
        // where the conversion to a 64-bit integer is defined.
        const double index = std::clamp(std::floor(coordinate / size), -1e15, 1e15);
        return static_cast<uint64_t>(static_cast<int64_t>(index) + offset);
    };
    // The key is a hash of the three indices, and two cells may share one. That does no harm,
    // because AddVertex measures the real distance before it merges.
    uint64_t key = cell(position.x, dx) * 0x9E3779B97F4A7C15ull;
    key = (key ^ (key >> 29)) + cell(position.y, dy) * 0xBF58476D1CE4E5B9ull;
    key = (key ^ (key >> 31)) + cell(position.z, dz) * 0x94D049BB133111EBull;
    return key ^ (key >> 32);
}

int GeometryJobBoolean::AddVertex(const Math::VectorD& position)
{
    // A point within epsilon lies in one of the 27 cells round the position's own; the first such
    // vertex in index order is the one.
    if (m_Epsilon > 0.0) {
        int found = -1;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto cell = m_NewVertexCells.find(NewVertexCell(position, dx, dy, dz));
                    if (cell == m_NewVertexCells.end())
                        continue;
                    for (int v : cell->second) {
                        if ((found < 0 || v < found) && (Position(v) - position).Length() < m_Epsilon)
                            found = v;
                    }
                }
            }
        }
        if (found >= 0)
            return found;
    }
    // m_Vertices and m_Connections share one index and must grow together. The append can move
    // both arrays, so references into them must not be used after this call; position must not be
    // one either, as it is read again below.
    m_Vertices.emplace_back(position);
    m_Connections.emplace_back();
    m_Connections.back().SetPool(&m_Pool);
    const int vertex = static_cast<int>(m_Vertices.size()) - 1;
    if (m_Epsilon > 0.0)
        m_NewVertexCells[NewVertexCell(position, 0, 0, 0)].push_back(vertex);
    return vertex;
}

// Finds the face's vertices through m_FaceEdges, so it must run before the face's edges are
// entered anew. Going backwards by whole triples keeps a removal from shifting entries that are
// still to be looked at.
void GeometryJobBoolean::DropFaceConnections(int face)
{
    for (int edge : m_FaceEdges[static_cast<size_t>(face)]) {
        const Math::MeshEdge& e = m_Edges[static_cast<size_t>(edge)];
        for (int vertex : {e.firstVertex, e.secondVertex}) {
            VertexConnections& list = m_Connections[static_cast<size_t>(vertex)];
            for (int i = list.GetCount() - 3; i >= 0; i -= 3) {
                if (list[i + 1] == face)
                    list.RemoveAt(i, 3);
            }
        }
    }
}

// Collapses each edge shorter than twice epsilon by letting the faces of its second vertex use the
// first instead. No vertex moves, and b stays in the array without faces. Since new neighbours may
// again be too close, passes repeat until one collapses nothing; the data mark on an edge keeps it
// from being collapsed twice.
bool GeometryJobBoolean::CheckDegenerateEdges(bool& collapsedAny)
{
    using Pair = std::pair<int, int>;
    int retired = 0;
    collapsedAny = false;
    bool collapsed = true;
    while (collapsed) {
        collapsed = false;
        // A pass meets the short edges in the order of their vertex pairs, each edge as both of
        // its pairs; an edge made during the pass is met in it when its pair comes later.
        std::set<Pair> pending;
        const auto enterShortEdges = [this, &pending](size_t from, Pair after) {
            for (size_t edge = from; edge < m_Edges.size(); ++edge) {
                const Math::MeshEdge& e = m_Edges[edge];
                if (e.data != 0 || (Position(e.firstVertex) - Position(e.secondVertex)).Length() >= 2.0 * m_Epsilon)
                    continue;
                for (const Pair& pair : {Pair(e.firstVertex, e.secondVertex), Pair(e.secondVertex, e.firstVertex)}) {
                    // Only pairs after the current one may still join this pass. When (3, 8) is
                    // collapsed and the edge 5-8 turns into 3-5, the pair (3, 5) is already
                    // behind, but (5, 3) is still ahead and is entered.
                    if (pair > after)
                        pending.insert(pair);
                }
            }
        };
        enterShortEdges(0, Pair(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()));
        while (!pending.empty()) {
            // The pair is copied, not bound by reference, because the next line erases it from the
            // set.
            const auto [a, b] = *pending.begin();
            pending.erase(pending.begin());
            // Both orders of a pair lead to the same edge record, so the second visit finds data
            // set and does nothing.
            const int edge = m_EdgeMap.Find(a, b);
            Math::MeshEdge& e = m_Edges[static_cast<size_t>(edge)];
            if (e.data != 0)
                continue;
            e.data = 1;
            collapsed = true;
            collapsedAny = true;
            std::vector<int> dropped;
            // Faces that use the edge itself lose their area and are retired. For a = 4 and b = 9
            // these are (4, 9, 6) and (9, 4, 2), while (9, 6, 7) survives and becomes (4, 6, 7).
            const VertexConnections& aList = m_Connections[static_cast<size_t>(a)];
            for (int i = 0; i + 2 < aList.GetCount(); i += 3) {
                const int face = aList[i + 1];
                if (aList[i + 2] == edge && !IsRetired(face)) {
                    m_Faces[static_cast<size_t>(face)].split = true;
                    dropped.push_back(face);
                    ++retired;
                }
            }
            // A face stands in b's list once for each of its two edges there, hence the search for
            // duplicates. Faces retired just above are left out.
            std::vector<int> moved;
            const VertexConnections& bList = m_Connections[static_cast<size_t>(b)];
            for (int i = 0; i + 2 < bList.GetCount(); i += 3) {
                const int face = bList[i + 1];
                if (!IsRetired(face) && std::find(moved.begin(), moved.end(), face) == moved.end())
                    moved.push_back(face);
            }
            // Follows the two loops above because it shortens the very lists they read, and
            // precedes the change of corners because it works from the old edges.
            for (int face : dropped)
                DropFaceConnections(face);
            for (int face : moved)
                DropFaceConnections(face);
            const size_t edgesBefore = m_Edges.size();
            for (int face : moved) {
                // A moved face cannot have a as a corner yet: one with both ends would use this
                // edge and has been retired.
                for (int& corner : m_Faces[static_cast<size_t>(face)].corners) {
                    if (corner == b)
                        corner = a;
                }
                for (int k = 0; k < 3; ++k) {
                    if (!AddVerticesBelongingToFaceAndEdgesData(face, k))
                        return false;
                }
            }
            enterShortEdges(edgesBefore, Pair(a, b));
        }
    }
    if (retired != 0)
        Utils::WriteLog("Found degenerate edges: %d", retired);
    return true;
}

// Splits a box into a grid and hands its faces to the cells they may meet. Afterwards the box has
// either children or faces of its own, and WalkPairs relies on that.
void GeometryJobBoolean::FillChildren(Math::BoundingBox& box, double cellSize, bool moveWholeFaces)
{
    int cells[3];
    double size[3];
    const double extent[3] = {double(box.max.x) - box.min.x, double(box.max.y) - box.min.y,
                              double(box.max.z) - box.min.z};
    const double origin[3] = {box.min.x, box.min.y, box.min.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Far-flung vertices would ask for millions of cells: a grid coarser than that still finds
        // every pair, only with larger leaves.
        cells[axis] = static_cast<int>(std::min(extent[axis] / cellSize, double(MaximumCellsPerAxis - 1))) + 1;
        // An extent of 100 with cell size 40 gives 2 + 1 = 3 cells of about 33.3, so cells stay
        // within the wanted size unless the cap applies. A flat box has one cell of size 0 along
        // that axis, which the check for size > 0 below takes care of.
        size[axis] = extent[axis] / cells[axis];
    }
    const float margin = static_cast<float>(m_Epsilon);
    const auto cellBox = [&](int x, int y, int z) {
        const Math::Point low(static_cast<float>(origin[0] + x * size[0]), static_cast<float>(origin[1] + y * size[1]),
                              static_cast<float>(origin[2] + z * size[2]));
        const Math::Point high(static_cast<float>(origin[0] + (x + 1) * size[0]),
                               static_cast<float>(origin[1] + (y + 1) * size[1]),
                               static_cast<float>(origin[2] + (z + 1) * size[2]));
        Math::BoundingBox child(low, high);
        // Neighbouring cells overlap by the margin, so a contact right at a border is found
        // although the two faces lie on different sides of it.
        child.Expand(margin);
        return child;
    };
    // A face is taken by every cell its triangle may meet, in the order of the cells; one wholly
    // inside a cell leaves the parent there and meets no later cell. Only the cells its box reaches
    // are looked at, with a slack above the rounding of the cell bounds to floats.
    const double largest = std::max({std::fabs(box.min.x), std::fabs(box.min.y), std::fabs(box.min.z),
                                     std::fabs(box.max.x), std::fabs(box.max.y), std::fabs(box.max.z)});
    const double slack = double(margin) + 1e-5 * (1.0 + largest);
    std::vector<std::vector<int>> cellFaces(static_cast<size_t>(cells[0]) * cells[1] * cells[2]);
    for (int f : box.faces) {
        const int* c = m_Faces[static_cast<size_t>(f)].corners;
        const Math::Point& p0 = m_FloatPositions[static_cast<size_t>(c[0])];
        const Math::Point& p1 = m_FloatPositions[static_cast<size_t>(c[1])];
        const Math::Point& p2 = m_FloatPositions[static_cast<size_t>(c[2])];
        int first[3];
        int last[3];
        const auto along = [](const Math::Point& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); };
        for (int axis = 0; axis < 3; ++axis) {
            const double low = std::min({along(p0, axis), along(p1, axis), along(p2, axis)}) - slack;
            const double high = std::max({along(p0, axis), along(p1, axis), along(p2, axis)}) + slack;
            first[axis] = 0;
            last[axis] = cells[axis] - 1;
            if (size[axis] > 0.0) {
                const auto index = [&](double coordinate) {
                    // Clamped before the cast, since converting a double outside the range of int
                    // is undefined. The values -1 and cells[axis] stand for outside and are cut
                    // back to real cells afterwards.
                    return std::clamp(std::floor((coordinate - origin[axis]) / size[axis]), -1.0, double(cells[axis]));
                };
                first[axis] = std::max(0, static_cast<int>(index(low)));
                last[axis] = std::min(cells[axis] - 1, static_cast<int>(index(high)));
            }
        }
        bool moved = false;
        for (int x = first[0]; x <= last[0] && !moved; ++x) {
            for (int y = first[1]; y <= last[1] && !moved; ++y) {
                for (int z = first[2]; z <= last[2] && !moved; ++z) {
                    const Math::BoundingBox child = cellBox(x, y, z);
                    // One corner inside is proof enough; the dearer triangle test runs only when
                    // all three corners are outside, as with a large face that passes through the
                    // cell.
                    const int inside = int(child.Contains(p0)) + int(child.Contains(p1)) + int(child.Contains(p2));
                    if (inside == 0 && !child.MayIntersectTriangle(p0, p1, p2))
                        continue;
                    cellFaces[(static_cast<size_t>(x) * cells[1] + y) * cells[2] + z].push_back(f);
                    moved = moveWholeFaces && inside == 3;
                }
            }
        }
    }
    int tag = box.tag + 1;
    for (int x = 0; x < cells[0]; ++x) {
        for (int y = 0; y < cells[1]; ++y) {
            for (int z = 0; z < cells[2]; ++z) {
                std::vector<int>& faces = cellFaces[(static_cast<size_t>(x) * cells[1] + y) * cells[2] + z];
                if (faces.empty())
                    continue;
                Math::BoundingBox child = cellBox(x, y, z);
                child.tag = tag++;
                child.faces = std::move(faces);
                box.children.push_back(std::move(child));
            }
        }
    }
    // When no cell took a face the box keeps its list and remains a leaf, so its faces are still
    // walked.
    if (!box.children.empty())
        box.faces.clear();
}

// Builds the tree once: a root that already has children is left alone. Cells start at 40 and
// shrink through 20, 10 and 5 to 2.5, as SubdivideBox halves the size over at most four levels. At
// the top level a face goes to every cell it meets, even when one cell holds it whole.
void GeometryJobBoolean::BuildOctree(BooleanOperand& operand, int operandIndex, const Math::BoundingBox& reach)
{
    Math::BoundingBox& root = operand.root;
    if (!root.children.empty())
        return;
    root.Expand(static_cast<float>(m_Epsilon));
    root.faces.clear();
    root.vertices.clear();
    for (int f = operand.firstFace; f < operand.firstFace + operand.faceCount; ++f) {
        if (!IsRetired(f) && int(IsOperandB(f)) == operandIndex)
            root.faces.push_back(f);
    }
    FillChildren(root, 40.0, false);
    for (Math::BoundingBox& child : root.children)
        SubdivideBox(child, 20.0, 4, reach);
}

void GeometryJobBoolean::SubdivideBox(Math::BoundingBox& box, double cellSize, int depth, const Math::BoundingBox& reach)
{
    // Stopping early does not lose a pair: an unsplit box keeps its faces and just leaves more of
    // them to be compared one by one.
    if (depth == 0 || box.faces.size() < static_cast<size_t>(OctreeLeafFaces))
        return;
    if (box.max.x < reach.min.x || box.max.y < reach.min.y || box.max.z < reach.min.z || box.min.x > reach.max.x
        || box.min.y > reach.max.y || box.min.z > reach.max.z)
        return;
    FillChildren(box, cellSize, true);
    for (Math::BoundingBox& child : box.children)
        SubdivideBox(child, cellSize * 0.5, depth - 1, reach);
}

// Prepares one plane and one box per face so that the walks need not compute them for every pair.
// Entries 0 to 2 of a box are the minimum and 3 to 5 the maximum. Retired faces keep unset
// entries, so WalkPairs must skip them before it reads either array.
void GeometryJobBoolean::PrepareWalkFaces()
{
    // Float boxes grown by twice the tolerance and the float rounding of the positions.
    const float margin = static_cast<float>(2.0 * m_Epsilon + 1e-5 * (1.0 + m_Largest));
    m_WalkPlanes.resize(m_Faces.size());
    m_WalkBoxes.resize(m_Faces.size());
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        const int* c = m_Faces[f].corners;
        if (m_Faces[f].split)
            continue;
        m_WalkPlanes[f].SetFromPoints(Position(c[0]), Position(c[1]), Position(c[2]));
        const Math::Point& p0 = m_FloatPositions[static_cast<size_t>(c[0])];
        const Math::Point& p1 = m_FloatPositions[static_cast<size_t>(c[1])];
        const Math::Point& p2 = m_FloatPositions[static_cast<size_t>(c[2])];
        m_WalkBoxes[f] = {std::min({p0.x, p1.x, p2.x}) - margin, std::min({p0.y, p1.y, p2.y}) - margin,
                          std::min({p0.z, p1.z, p2.z}) - margin, std::max({p0.x, p1.x, p2.x}) + margin,
                          std::max({p0.y, p1.y, p2.y}) + margin, std::max({p0.z, p1.z, p2.z}) + margin};
    }
}

// Descends the first tree down to its leaves, then the second, and calls the test for face pairs
// that may touch. A face can lie in several leaves, so a pair may come up more than once; each
// test therefore checks first whether its relation is already recorded.
template <typename Test>
void GeometryJobBoolean::WalkPairs(const Math::BoundingBox& first, const Math::BoundingBox& second, Test test)
{
    const Math::Matrix identity;
    if (!first.Intersects(identity, second, identity))
        return;
    if (!first.children.empty()) {
        for (const Math::BoundingBox& child : first.children)
            WalkPairs(child, second, test);
        return;
    }
    if (!second.children.empty()) {
        for (const Math::BoundingBox& child : second.children)
            WalkPairs(first, child, test);
        return;
    }
    for (int f : first.faces) {
        if (IsRetired(f))
            continue;
        const int* cf = m_Faces[static_cast<size_t>(f)].corners;
        const Math::PlaneD& planeF = m_WalkPlanes[static_cast<size_t>(f)];
        const std::array<float, 6>& boxF = m_WalkBoxes[static_cast<size_t>(f)];
        for (int g : second.faces) {
            if (IsRetired(g))
                continue;
            // Faces whose boxes lie apart by more than the tolerance share no touch or crossing.
            const std::array<float, 6>& boxG = m_WalkBoxes[static_cast<size_t>(g)];
            if (boxF[3] < boxG[0] || boxG[3] < boxF[0] || boxF[4] < boxG[1] || boxG[4] < boxF[1] || boxF[5] < boxG[2]
                || boxG[5] < boxF[2])
                continue;
            const int* cg = m_Faces[static_cast<size_t>(g)].corners;
            const Math::PlaneD& planeG = m_WalkPlanes[static_cast<size_t>(g)];
            int sides[6];
            for (int k = 0; k < 3; ++k) {
                sides[k] = planeG.Classify(Position(cf[k]), m_Epsilon);
                sides[3 + k] = planeF.Classify(Position(cg[k]), m_Epsilon);
            }
            // Three corners of one face all on side 0 or all on side 2 of the other's plane rule
            // out contact. Sides 2, 2, 2 end the pair; 0, 1, 0 touches the plane and goes on, and
            // so does 1, 1, 1, where the faces lie in one plane.
            const auto oneSide = [](const int* s) { return s[0] == s[1] && s[1] == s[2] && s[0] != 1; };
            if (oneSide(sides) || oneSide(sides + 3))
                continue;
            test(f, g, planeF, planeG);
        }
    }
}

// Records a vertex that touches an edge. Near an end it counts as a pair of touching vertices,
// entered in both directions, and not as a point on the edge, so the ends are tested first.
void GeometryJobBoolean::EdgeVertexTest(int edge, int vertex)
{
    const Math::MeshEdge& e = m_Edges[static_cast<size_t>(edge)];
    const int a = e.firstVertex;
    const int b = e.secondVertex;
    if (vertex == a || vertex == b || HasRelation(m_VertexVertex, a, vertex) || HasRelation(m_VertexVertex, b, vertex)
        || HasRelation(m_EdgeVertex, edge, vertex))
        return;
    const Math::VectorD& v = Position(vertex);
    const auto recordVertexVertex = [this, vertex](int first) {
        m_VertexVertex[first][vertex] = first;
        m_VertexVertex[vertex][first] = first;
    };
    if ((v - Position(a)).Length() < m_Epsilon) {
        recordVertexVertex(a);
        return;
    }
    if ((v - Position(b)).Length() < m_Epsilon) {
        recordVertexVertex(b);
        return;
    }
    Math::VectorD u = Position(a) - Position(b);
    u.Normalize();
    // Removes the part of the offset that runs along the edge and measures the rest. With b at the
    // origin, a = (10, 0, 0) and v = (4, 0.003, 0), the part along the edge is 4 and the distance
    // 0.003.
    const Math::VectorD offset = v - Position(b);
    const double distance = (offset - u.Scale(offset.Dot(u))).Length();
    if (distance >= m_Epsilon)
        return;
    // The distance above is to the endless line. These two planes, one epsilon beyond each end and
    // facing inwards, confine v to the stretch between them.
    Math::PlaneD endA;
    endA.SetFromPointAndNormal(Position(a) + u.Scale(m_Epsilon), -u);
    Math::PlaneD endB;
    endB.SetFromPointAndNormal(Position(b) - u.Scale(m_Epsilon), u);
    if (endA.IsInFront(v, m_Epsilon) && endB.IsInFront(v, m_Epsilon))
        m_EdgeVertex[edge][vertex] = vertex;
}

void GeometryJobBoolean::EdgeEdgeTest(int edge1, int edge2)
{
    if (edge1 == edge2)
        return;
    const Math::MeshEdge& e1 = m_Edges[static_cast<size_t>(edge1)];
    const Math::MeshEdge& e2 = m_Edges[static_cast<size_t>(edge2)];
    const int ends1[2] = {e1.firstVertex, e1.secondVertex};
    const int ends2[2] = {e2.firstVertex, e2.secondVertex};
    // Edges that share an end, or whose ends touch, have their contact recorded already; a
    // crossing there would add a second vertex for the same point.
    for (int p : ends1) {
        for (int q : ends2) {
            if (p == q || HasRelation(m_VertexVertex, p, q))
                return;
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (HasRelation(m_EdgeVertex, edge1, ends2[k]) || HasRelation(m_EdgeVertex, edge2, ends1[k]))
            return;
    }
    if (HasRelation(m_EdgeEdge, edge1, edge2))
        return;
    const Math::VectorD& base1 = Position(e1.secondVertex);
    const Math::VectorD& base2 = Position(e2.secondVertex);
    const Math::VectorD d1 = Position(e1.firstVertex) - base1;
    const Math::VectorD d2 = Position(e2.firstVertex) - base2;
    const Math::VectorD w = base1 - base2;
    const double a = d1.Dot(d1);
    const double b = d1.Dot(d2);
    const double c = d2.Dot(d2);
    const double d = d1.Dot(w);
    const double e = d2.Dot(w);
    // Solves for the closest points of the two lines, with s and t running from 0 at the second
    // vertex to 1 at the first. For edges (0,0,0)-(2,0,0) and (1,-1,0)-(1,1,0) the determinant is
    // 16 and both s and t are 0.5, which gives (1,0,0) on each.
    const double determinant = a * c - b * b;
    if (std::fabs(determinant) <= ParallelLimit)
        return;
    const double s = (b * e - c * d) / determinant;
    const double t = (a * e - b * d) / determinant;
    const Math::VectorD p1 = base1 + d1.Scale(s);
    const Math::VectorD p2 = base2 + d2.Scale(t);
    if ((p1 - p2).Length() >= m_Epsilon || s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0)
        return;
    // The crossing is put halfway between the two closest points and stored under both edges, so
    // either one finds it. AddVertex may return a crossing made earlier nearby.
    const int vertex = AddVertex((p1 + p2).Scale(0.5));
    m_EdgeEdge[edge1][edge2] = vertex;
    m_EdgeEdge[edge2][edge1] = vertex;
}

void GeometryJobBoolean::FaceEdgeTest(int face, const Math::PlaneD& plane, int edge)
{
    const std::array<int, 3>& faceEdges = m_FaceEdges[static_cast<size_t>(face)];
    if (std::find(faceEdges.begin(), faceEdges.end(), edge) != faceEdges.end())
        return;
    const Math::MeshEdge& e = m_Edges[static_cast<size_t>(edge)];
    // Both ends are tested first, so that an end lying in the face is recorded as a vertex in the
    // face and not as a crossing.
    FaceVertexTest(face, plane, e.firstVertex);
    FaceVertexTest(face, plane, e.secondVertex);
    if (HasRelation(m_FaceEdge, face, edge))
        return;
    const int* corners = m_Faces[static_cast<size_t>(face)].corners;
    // A crossing through the border or a corner of the face is known from the earlier walks and
    // must not count as one through its interior.
    for (int k = 0; k < 3; ++k) {
        if (HasRelation(m_EdgeEdge, faceEdges[static_cast<size_t>(k)], edge) || HasRelation(m_EdgeVertex, edge, corners[k]))
            return;
    }
    const int sideA = plane.Classify(Position(e.firstVertex), m_Epsilon);
    const int sideB = plane.Classify(Position(e.secondVertex), m_Epsilon);
    // A real crossing needs the ends on opposite sides. An end on side 1 lies in the plane within
    // the tolerance and has been handled by the vertex test above.
    if (!((sideA == 0 && sideB == 2) || (sideA == 2 && sideB == 0)))
        return;
    const Math::VectorD point = plane.IntersectLine(Position(e.firstVertex), Position(e.secondVertex));
    if (!IsInsidePolygon(point, {corners[2], corners[1], corners[0]}, plane))
        return;
    const int vertex = AddVertex(point);
    // The same vertex is stored by face and by edge, so both maps must be written together.
    m_FaceEdge[face][edge] = vertex;
    m_EdgeFace[edge][face] = vertex;
}

void GeometryJobBoolean::FaceVertexTest(int face, const Math::PlaneD& plane, int vertex)
{
    const int* corners = m_Faces[static_cast<size_t>(face)].corners;
    if (vertex == corners[0] || vertex == corners[1] || vertex == corners[2])
        return;
    if (plane.Classify(Position(vertex), m_Epsilon) != 1 || HasRelation(m_FaceVertex, face, vertex))
        return;
    // A vertex that touches a corner or a border edge keeps that closer relation and is not
    // recorded as inside the face as well. This relies on the edge-to-vertex walks having run
    // before.
    for (int k = 0; k < 3; ++k) {
        if (HasRelation(m_VertexVertex, corners[k], vertex)
            || HasRelation(m_EdgeVertex, m_FaceEdges[static_cast<size_t>(face)][static_cast<size_t>(k)], vertex))
            return;
    }
    if (IsInsidePolygon(Position(vertex), {corners[2], corners[1], corners[0]}, plane))
        m_FaceVertex[face][vertex] = vertex;
}

// Adds up the angles under which the point sees the polygon's edges, signed by the side of each
// edge it lies on. Inside, the sum is a full turn: the centre of an equilateral triangle gives
// three times 2.094, or 6.283. Outside, the signed parts cancel out. An empty polygon contains
// nothing.
bool GeometryJobBoolean::IsInsidePolygon(const Math::VectorD& point, const std::vector<int>& polygon,
                                         const Math::PlaneD& plane) const
{
    if (polygon.empty())
        return false;
    const Math::VectorD p = plane.ProjectPoint(point);
    double sum = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Math::VectorD c = plane.ProjectPoint(Position(polygon[i]));
        const Math::VectorD n = plane.ProjectPoint(Position(polygon[(i + 1) % polygon.size()]));
        Math::VectorD toC = c - p;
        Math::VectorD toN = n - p;
        toC.Normalize();
        toN.Normalize();
        const double cosine = toC.Dot(toN);
        // Rounding can push the cosine of two unit vectors slightly beyond 1 or -1, where acos
        // returns NaN and would spoil the sum.
        const double angle = cosine > 1.0 ? 0.0 : (cosine < -1.0 ? M_PI : std::acos(cosine));
        Math::PlaneD side;
        side.SetFromPoints(c, n, n + plane.normal);
        if (side.IsInFront(p, m_Epsilon))
            sum += angle;
        else
            sum -= angle;
    }
    // Either sign of the full turn is accepted, so the corners may be given in either direction
    // round the polygon, as the callers do with their reversed order.
    return std::fabs(sum - 2.0 * M_PI) < 0.01 || std::fabs(sum + 2.0 * M_PI) < 0.01;
}

} // namespace Tovo::Geometry
