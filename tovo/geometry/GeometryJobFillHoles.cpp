// The hole filling job's frame: the working copy, the border cleaning, the final smoothing, the
// result and the mesh helpers that the fill steps share.

#include "tovo/geometry/GeometryJobFillHoles.h"

#include "tovo/geometry/FaceCrossingGrid.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"
#include "tovo/utils/Progress.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <functional>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Tovo::Geometry {

// One set of picks shared by the whole program, as indices into the source object's face array.
// DoThreadJob takes −1 in one slot as "not all three picked" and then builds nothing.
int32_t IntraoralFaces::faces[3] = {-1, -1, -1};

void IntraoralFaces::Reset()
{
    // AddClosedCopy calls this after a run and also when it refuses the object, so that picks made
    // on one mesh are not applied to the faces of another.
    faces[0] = faces[1] = faces[2] = -1;
}

namespace {
constexpr int FillHolesPoolBlock = 10000000;
// How often a leftover loop is opened further before it is closed whatever it crosses.
constexpr int FillHolesCarveRounds = 6;

// Points hashed into cubic cells of one size: answers "is some point nearer than the cell size".
class FillHolesPointCells
{
public:
    // The size is both the cell's edge and the distance asked for, and must be above zero because
    // Cell divides by it. Two points nearer than one cell edge lie at most one cell apart on each
    // axis, which is why the 27 cells round a point are enough to search.
    explicit FillHolesPointCells(float size) : m_Size(size) {}

    void Add(const Math::Point& p)
    {
        const int64_t cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
        m_Cells[Key(cx, cy, cz)].push_back(p);
        // Marking the neighbours here, once per added point, lets a query far from the points end
        // after a single lookup instead of 27.
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
            for (int64_t y = cy - 1; y <= cy + 1; ++y)
                for (int64_t z = cz - 1; z <= cz + 1; ++z)
                    m_Reached.insert(Key(x, y, z));
    }

    bool HasPointNearer(const Math::Point& p) const
    {
        const int64_t cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
        // Most of the cost is saved here when many points are asked about and few were added.
        if (!m_Reached.count(Key(cx, cy, cz)))
            return false;
        for (int64_t x = cx - 1; x <= cx + 1; ++x) {
            for (int64_t y = cy - 1; y <= cy + 1; ++y) {
                for (int64_t z = cz - 1; z <= cz + 1; ++z) {
                    const auto found = m_Cells.find(Key(x, y, z));
                    if (found == m_Cells.end())
                        continue;
                    for (const Math::Point& q : found->second) {
                        // The comparison is strict: a point exactly one cell size away does not
                        // count, while a point that was itself added has distance 0 and does.
                        if (p.Distance(q) < m_Size)
                            return true;
                    }
                }
            }
        }
        return false;
    }

private:
    // Rounding down, not toward zero, keeps the cells equally wide on both sides of the origin.
    // With size 0.5 the value −0.2 falls into cell −1 and 0.2 into cell 0; a plain cast would put
    // both into cell 0.
    int64_t Cell(float v) const { return static_cast<int64_t>(std::floor(static_cast<double>(v) / m_Size)); }
    // Packs 21 bits per axis into 63 bits; a negative cell keeps its low bits, so −1 becomes
    // 0x1FFFFF. Cells 2097152 apart on an axis share a key. That costs some time but gives no
    // wrong answer, since HasPointNearer measures the real distance to each candidate.
    static uint64_t Key(int64_t x, int64_t y, int64_t z)
    {
        return (static_cast<uint64_t>(x & 0x1FFFFF) << 42) | (static_cast<uint64_t>(y & 0x1FFFFF) << 21) |
               static_cast<uint64_t>(z & 0x1FFFFF);
    }

    float m_Size;
    std::unordered_map<uint64_t, std::vector<Math::Point>> m_Cells;
    // The cells of the points and their neighbours: a point elsewhere has none nearer.
    std::unordered_set<uint64_t> m_Reached;
};

// Hash of a position by its coordinates' bits (0 and −0 alike).
struct FillHolesPointHash
{
    size_t operator()(const Math::Point& p) const
    {
        const auto bits = [](float value) {
            uint32_t word = 0;
            // Adding zero turns −0 into +0. The two compare equal in FillHolesSamePoint, and a
            // hash map needs equal keys to have equal hashes.
            const float plain = value + 0.0f;
            std::memcpy(&word, &plain, sizeof word);
            return static_cast<size_t>(word);
        };
        return (bits(p.x) * 73856093u) ^ (bits(p.y) * 19349663u) ^ (bits(p.z) * 83492791u);
    }
};

// Positions equal in every coordinate.
struct FillHolesSamePoint
{
    // There is no tolerance: points that differ in the last bit stay apart. A coordinate that is
    // not a number equals nothing, so such a vertex is never merged with another.
    bool operator()(const Math::Point& a, const Math::Point& b) const { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// Reads the source object, not the working copy, and checks nothing: DoThreadJob has tested the
// face index and the corners of all faces before it calls this.
Math::Point FillHolesFaceCentroid(const GeometryObject& object, int face)
{
    const int32_t* c = object.GetFaces()[face].corners;
    const Vertex* v = object.GetVertices();
    const Math::Vector sum = Math::Vector(v[c[0]].position) + Math::Vector(v[c[1]].position) +
                             Math::Vector(v[c[2]].position);
    return Math::Point(sum * 0.33333334f);
}

// Tells the direction in which the face runs along an edge. For corners 4, 7, 9 the edge 9 to 4 is
// found by wrapping round, while 4 to 9 gives false.
bool FillHolesHasDirectedEdge(const WorkFace& face, int a, int b)
{
    for (int k = 0; k < 3; ++k) {
        if (face.corners[k] == a && face.corners[(k + 1) % 3] == b)
            return true;
    }
    return false;
}

} // namespace

// ----------------------------------------------------------------------------------------------
GeometryJobFillHoles::GeometryJobFillHoles(Geometry* geometry)
    : GeometryJob(geometry)
{
}

GeometryJobFillHoles::~GeometryJobFillHoles() = default;

// The caller becomes the owner. A second call gives null until another run has made a result.
GeometryObject* GeometryJobFillHoles::TakeResultObject()
{
    GeometryObject* result = m_Result;
    m_Result = nullptr;
    return result;
}

// ----------------------------------------------------------------------------------------------
ClosedCopyOutcome GeometryJobFillHoles::AddClosedCopy(Geometry* scene, GeometryObject* source, Utils::Progress* progress)
{
    std::vector<GeometryObject*>& objects = scene->GetObjectList();
    // The pointer is only compared with the list's entries before anything is read through it, so
    // an object that has left the scene is turned down without being touched.
    if (!source || std::find(objects.begin(), objects.end(), source) == objects.end()) {
        Utils::WriteLog("GeometryJobFillHoles::AddClosedCopy object not in scene (1)");
        IntraoralFaces::Reset();
        return ClosedCopyOutcome::Failed;
    }
    GeometryJobFillHoles job(scene);
    job.SetObject(source);
    job.Run(progress, QCoreApplication::translate("QLabel", "filling holes...").toStdWString());
    // The picks may be cleared only now, because DoThreadJob reads them during the run.
    IntraoralFaces::Reset();
    // Held by a smart pointer because the next steps may still drop the copy: a source without a
    // border yields a result too, and that one is deleted on the way out.
    std::unique_ptr<GeometryObject> made(job.TakeResultObject());
    if (!made)
        return ClosedCopyOutcome::Failed;
    // Asked after the test for a result, so a run that failed reports Failed even if it found no
    // border.
    if (!job.FoundBorder()) {
        Utils::WriteLog("GeometryJobFillHoles::AddClosedCopy the object has no open border");
        return ClosedCopyOutcome::AlreadyClosed;
    }
    // From here on the copy belongs to the scene and its history, and no path below gives up
    // again.
    GeometryObject* result = made.release();
    // The copy is told apart from its source by its name.
    const QString name = QCoreApplication::translate("GeometryJobFillHoles", "%1 closed")
                             .arg(QString::fromStdWString(source->GetName()));
    result->SetNameAndId(name.toStdWString(), scene->GetFreeObjectIdFrom(source->GetObjectId()));
    result->SetSourceId(source->GetObjectId());
    result->GetParameters()->color = source->GetParameters()->color;
    result->AddObserver(scene);
    auto* set = new History::HistorySet();
    set->AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        set, History::Geometry::HistoryCommandGeometryObject::Added, scene, result, result->GetParameters()));
    History::HistoryManager::GetInstance()->PushSet(set);
    objects.push_back(result);
    scene->OrderObjects();
    scene->UpdateGeometry();
    scene->UpdateState();
    return ClosedCopyOutcome::Added;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::DoThreadJob()
{
    m_Result = nullptr;
    // Reset before the early returns, so that the answer belongs to this run and not to an earlier
    // one.
    m_FoundBorder = false;
    if (!m_pGeometry || !m_Source)
        return;
    Utils::ProgressScope scope(m_pProgress, 1);
    if (m_pProgress) {
        m_pProgress->SetRange(0, 1);
        m_pProgress->SetValue(0);
    }
    // The connection lists take their storage from this pool. It is declared before them, and
    // locals are destroyed in reverse order, so at the end of the run the lists go first.
    auto pool = std::make_unique<Utils::MemoryPool>(FillHolesPoolBlock);
    Connections connections;
    const int faceCount = m_Source->GetFaceCount();
    const int vertexCount = m_Source->GetVertexCount();
    try {
        // Room for the cut's pieces and the fill without moving the arrays.
        m_Faces.reserve(static_cast<size_t>(faceCount) + static_cast<size_t>(faceCount) / 8 + 1024);
        // An eighth more than the source has, plus 1024: a mesh of 80,000 vertices gets room for
        // 91,024. This is a reserve and not a limit; the arrays still grow when the fill needs
        // more.
        m_Vertices.reserve(static_cast<size_t>(vertexCount) + static_cast<size_t>(vertexCount) / 8 + 1024);
        m_Faces.assign(static_cast<size_t>(faceCount), WorkFace());
        m_Vertices.assign(static_cast<size_t>(vertexCount), ClipVertex());
        connections.resize(static_cast<size_t>(vertexCount));
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("GeometryJobFillHoles::DoThreadJob memory error (1)");
        SetResult(false);
        return;
    }
    // All positions must be in place before the faces are copied, because CalculateFaceNormal
    // reads them from m_Vertices.
    for (int v = 0; v < vertexCount; ++v)
        m_Vertices[static_cast<size_t>(v)].vertex.position = m_Source->GetVertices()[v].position;
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = m_Source->GetFaces()[f];
        WorkFace& work = m_Faces[static_cast<size_t>(f)];
        // Copies only the Face part and leaves the fields that WorkFace adds. Faces keep the
        // source's order, so an index means the same face in both arrays until new faces are
        // appended.
        static_cast<Face&>(work) = face;
        work.sideCode = WorkFace::FrontSide;
        for (int corner : face.corners) {
            // Tested before CalculateFaceNormal below, which uses the corners as indices without a
            // check of its own, as do the later steps.
            if (corner < 0 || corner >= vertexCount) {
                Utils::WriteLog("GeometryJobFillHoles::DoThreadJob corner out of range (4)");
                SetResult(false);
                return;
            }
        }
        // The stored normals of an imported mesh may be stale; the fill steps compare them.
        CalculateFaceNormal(work);
    }
    // Each list needs its pool before CreateConnections asks it for memory.
    for (auto& list : connections)
        list.SetPool(pool.get());

    const int32_t* picked = IntraoralFaces::faces;
    // Without three picks there is no base plane and the job ends without a result, which
    // AddClosedCopy reports as Failed.
    if (picked[0] == -1 || picked[1] == -1 || picked[2] == -1)
        return;
    for (int k = 0; k < 3; ++k) {
        // The picks come from outside the job and may belong to a larger mesh; the centroid helper
        // would read past the face array.
        if (picked[k] < 0 || picked[k] >= faceCount) {
            Utils::WriteLog("GeometryJobFillHoles::DoThreadJob picked face out of range (5)");
            SetResult(false);
            return;
        }
    }
    const Math::Point c1 = FillHolesFaceCentroid(*m_Source, picked[0]);
    const Math::Point c2 = FillHolesFaceCentroid(*m_Source, picked[1]);
    const Math::Point c3 = FillHolesFaceCentroid(*m_Source, picked[2]);
    m_BasePlane.SetFromPoints(c1, c2, c3);

    // Must precede CreateConnections, which knows vertices by index only. Along a seam where two
    // vertices share a position, each side would otherwise look like an open border.
    WeldCoincidentVertices();
    if (!CreateConnections(connections)) {
        Utils::WriteLog("GeometryJobFillHoles::DoThreadJob memory error (2)");
        SetResult(false);
        return;
    }
    // The marks let the border searches below pass over the vertices inside the surface. Every
    // step that removes a face keeps them up to date through MarkCorners.
    MarkBorderVertices(connections);
    Edges border;
    FindSingleEdges(connections, border);
    // The cleaning steps do not touch the connection lists: a removed face stays listed and is
    // passed over by its split flag. So the same lists serve all of them.
    TrimBorder(connections, border, 0.5f);
    FindSingleEdges(connections, border);
    RemoveSmallEdges(connections);
    RemoveSharpFaces(connections);
    // The two steps above removed faces without updating the edge list, so it is collected again
    // before anything relies on it.
    FindSingleEdges(connections, border);
    // Taken before the cut, because the cut makes a border of its own. The answer is about the
    // source after cleaning.
    m_FoundBorder = !border.empty();
    // An open scan is cut at the base plane. The cut's border is clean as it is: removing its
    // short edges' faces would notch it, and the notches, seen along the plane, can lie over
    // the base.
    if (!border.empty() && HasBasePlane()) {
        OrientBasePlane();
        // The cut appends its pieces behind the existing faces. This index tells ExtendConnections
        // where they begin, so that the faces already listed are not entered twice.
        const size_t firstPiece = m_Faces.size();
        ClipAtBasePlane();
        if (!ExtendConnections(*pool, connections, firstPiece)) {
            Utils::WriteLog("GeometryJobFillHoles::DoThreadJob memory error (8)");
            SetResult(false);
            return;
        }
        // The edges found earlier may belong to faces that the cut took away, and the rim it made
        // is not among them yet.
        FindSingleEdges(connections, border);
    }
    // A copy is needed: FindClosedShapes empties the list it is given, and the rounds below fill
    // it anew. The smoothing wants the border as it was before filling.
    const Edges initialBorder = border;

    std::list<Shape> shapes;
    FindClosedShapes(border, shapes, [&](const Math::MeshEdge& in) { return WedgeExit(connections, in); });
    // Faces from here on are the job's own: a leftover loop may be opened through them.
    const int firstFillFace = static_cast<int>(m_Faces.size());
    // A loop that no plane takes without overlap or crossing is closed ear by ear. A loop that no
    // face closes without crossing faces the job made is opened by removing those faces, and the
    // larger loop is closed afresh.
    const int left = FillLoops(shapes);
    std::unique_ptr<FaceCrossingGrid> crossings;
    // The count of leftover loops decides only whether the rounds start; they end by the breaks
    // inside.
    for (int round = 0; left > 0; ++round) {
        // The lists do not know the faces that filling or carving has added since they were built,
        // and would report closed edges as open.
        if (!RebuildConnections(pool, connections)) {
            Utils::WriteLog("GeometryJobFillHoles::DoThreadJob memory error (7)");
            SetResult(false);
            return;
        }
        MarkBorderVertices(connections);
        FindSingleEdges(connections, border);
        shapes.clear();
        FindClosedShapes(border, shapes, [&](const Math::MeshEdge& in) { return WedgeExit(connections, in); });
        if (shapes.empty())
            break;
        // Built on the first leftover loop only, since many meshes never need it, and then kept
        // through the later rounds.
        if (!crossings) {
            crossings = std::make_unique<FaceCrossingGrid>(m_Vertices, m_Faces, 1.0f);
            crossings->AddFaces(WorkFace::FrontSide);
        }
        bool carved = false;
        for (const Shape& shape : shapes) {
            std::vector<int> polygon;
            // In a chain each edge starts where the one before ends, so the first vertices name
            // every corner once. The edges 3 to 8, 8 to 5 and 5 to 3 give the polygon 3, 8, 5.
            for (const Math::MeshEdge& edge : shape)
                polygon.push_back(edge.firstVertex);
            if (FillLeftoverLoop(connections, polygon, *crossings))
                continue;
            // Carving is allowed in rounds 0 to 5. In round 6 a loop that still crosses something
            // goes straight to the last resort, so carved stays false and the rounds end after
            // seven at the most.
            if (round < FillHolesCarveRounds && CarveCrossedFaces(connections, polygon, *crossings, firstFillFace)) {
                carved = true;
                continue;
            }
            // The job promises a closed model: the last resort closes the loop whatever it crosses.
            Utils::WriteLog("FillLeftoverLoop: no ear left that crosses nothing, %d corners",
                            static_cast<int>(polygon.size()));
            FillPolygon(connections, polygon);
        }
        // Only a carved loop is left open on purpose; without one there is nothing for another
        // round to pick up.
        if (!carved)
            break;
    }

    GeometryObjectParameters parameters;
    // The new surface lies in the source's own coordinates: it takes the source's placement.
    parameters.objectMatrix = m_Source->GetParameters()->objectMatrix;
    parameters.placementMatrix = m_Source->GetParameters()->placementMatrix;
    // Kept by vertex index to undo the smoothing, which moves vertices but neither adds nor
    // reorders any.
    std::vector<Math::Point> unsmoothed;
    unsmoothed.reserve(m_Vertices.size());
    for (const ClipVertex& vertex : m_Vertices)
        unsmoothed.push_back(vertex.vertex.position);
    // The band along the border smooths, on the scan's side and the fill's: the fill's inside
    // is flat or a membrane already, and its large triangles would carry the smoothing far.
    FillHolesPointCells nearBorder(1.0f);
    // The first vertices are enough, because on a closed border each vertex starts an edge.
    for (const Math::MeshEdge& edge : initialBorder)
        nearBorder.Add(P(edge.firstVertex));
    // The flag goes by position, so scan vertices and fill vertices in the band are treated alike.
    // It must be set before the list of moving faces is made and before SmoothVertices, which both
    // read it.
    for (ClipVertex& vertex : m_Vertices)
        vertex.SetFlagByte(nearBorder.HasPointNearer(vertex.vertex.position) ? 1 : 0);
    // Per face of the result, in its order: 0 when smoothing leaves it in place (the scan and the
    // fill as built cross nothing), −1 when it moves.
    std::vector<int8_t> parts;
    for (const WorkFace& face : m_Faces) {
        // This filter has to pick the same faces as CreateObjectFromFaces does, or the entries
        // would shift against the faces of the result.
        if (face.split || face.sideCode != WorkFace::FrontSide)
            continue;
        bool moves = false;
        // One moving corner is enough to change the shape of the whole face, so it has to be
        // tested again.
        for (int corner : face.corners)
            moves = moves || m_Vertices[static_cast<size_t>(corner)].GetFlagByte() == 1;
        parts.push_back(moves ? -1 : 0);
    }
    SmoothVertices(20);
    std::unique_ptr<GeometryObject> result(GeometryObject::CreateObjectFromFaces(
        m_Faces, m_Vertices, WorkFace::FrontSide, parameters, {}, m_pGeometry, true));
    // Smoothing a thin or folded fill can push it through itself or the scan: then the fill
    // stays as built.
    if (result && FaceCrossingGrid::CrossesItself(*result, parts)) {
        Utils::WriteLog("GeometryJobFillHoles::DoThreadJob smoothing taken back: the band would cross the mesh");
        // The positions go back into the working copy and the object is then made afresh from it;
        // the first result is discarded by the reset.
        for (size_t v = 0; v < m_Vertices.size(); ++v)
            m_Vertices[v].vertex.position = unsmoothed[v];
        result.reset(GeometryObject::CreateObjectFromFaces(m_Faces, m_Vertices, WorkFace::FrontSide, parameters, {},
                                                           m_pGeometry, true));
    }
    connections.clear();
    if (!result)
        return;
    // The last gate, passed by the smoothed and the restored surface alike. On failure the smart
    // pointer deletes the object and m_Result stays null.
    if (!IsClosedInSceneWinding(*result)) {
        SetResult(false);
        return;
    }
    // The job holds the object from here until TakeResultObject hands it over.
    m_Result = result.release();
}

// ----------------------------------------------------------------------------------------------
bool GeometryJobFillHoles::RebuildConnections(std::unique_ptr<Utils::MemoryPool>& pool, Connections& connections) const
{
    pool = std::make_unique<Utils::MemoryPool>(FillHolesPoolBlock);
    try {
        connections.clear();
        // One list per vertex, including those appended since the lists were last built.
        connections.resize(m_Vertices.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (auto& list : connections)
        list.SetPool(pool.get());
    return CreateConnections(connections);
}

// Adds the faces from firstFace on to lists that already hold all the earlier ones; overlapping
// ranges would list a face twice and hide its border edges. Gives false when memory runs out, and
// the lists are then incomplete.
bool GeometryJobFillHoles::ExtendConnections(Utils::MemoryPool& pool, Connections& connections, size_t firstFace) const
{
    const size_t known = connections.size();
    try {
        connections.resize(m_Vertices.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Only the lists of new vertices lack a pool. The older ones keep theirs, which must be the
    // same pool.
    for (size_t v = known; v < connections.size(); ++v)
        connections[v].SetPool(&pool);
    for (size_t f = firstFace; f < m_Faces.size(); ++f) {
        // Nothing was counted in advance here as in CreateConnections, so a list may have to grow
        // while pairs are added.
        if (!AddFaceConnections(connections, static_cast<int>(f)))
            return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool GeometryJobFillHoles::IsClosedInSceneWinding(const GeometryObject& object) const
{
    // Every directed edge once and its reverse once: closed, two faces per edge, one winding.
    // The edges' ends grouped by their start (a counting sort), each group sorted.
    const int vertexCount = object.GetVertexCount();
    // The two extra slots let one array serve as counter, write position and group boundary. A
    // single face 0, 1, 2 counts to 0 0 1 1 1 and sums up to 0 0 1 2 3. Writing moves each group's
    // start on to its end, which leaves 0 1 2 3 3: the group of vertex v now runs from start[v] to
    // start[v + 1].
    std::vector<int> start(static_cast<size_t>(vertexCount) + 2, 0);
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        for (int corner : object.GetFaces()[f].corners)
            ++start[static_cast<size_t>(corner) + 2];
    }
    for (size_t v = 2; v < start.size(); ++v)
        start[v] += start[v - 1];
    std::vector<int> ends(static_cast<size_t>(object.GetFaceCount()) * 3);
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const int32_t* c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            ends[static_cast<size_t>(start[static_cast<size_t>(c[k]) + 1]++)] = c[(k + 1) % 3];
    }
    // Valid only after the ends have been written, when the write positions have become the
    // boundaries.
    const auto group = [&](int v) {
        return std::make_pair(ends.begin() + start[static_cast<size_t>(v)], ends.begin() + start[static_cast<size_t>(v) + 1]);
    };
    // All groups are sorted before the check begins, because the check of one vertex searches the
    // groups of others, which may come later.
    for (int v = 0; v < vertexCount; ++v) {
        const auto [first, last] = group(v);
        std::sort(first, last);
    }
    int open = 0;
    for (int a = 0; a < vertexCount; ++a) {
        const auto [first, last] = group(a);
        for (auto b = first; b != last; ++b) {
            const auto [reverseFirst, reverseLast] = group(*b);
            // Equal ends stand side by side after sorting, so a look at the next one finds an edge
            // that two faces run along in the same direction. A single triangle on its own has no
            // doubled edge but three without a reverse, and counts 3.
            const bool doubled = b + 1 != last && b[1] == *b;
            if (doubled || !std::binary_search(reverseFirst, reverseLast, a))
                ++open;
        }
    }
    if (open != 0) {
        Utils::WriteLog("GeometryJobFillHoles::DoThreadJob result not closed, %d bad edges (3)", open);
        return false;
    }
    // Comes after the test for closedness, since the sign of the volume tells the inside from the
    // outside only for a closed surface.
    if (!HasSceneOrientation(SignedVolume(object.GetVertices(), object.GetFaces(), object.GetFaceCount()))) {
        Utils::WriteLog("GeometryJobFillHoles::DoThreadJob result turned inside out (6)");
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
int GeometryJobFillHoles::AppendVertex(const Math::Point& point)
{
    // Growing the array may move it: a reference obtained from P before this call must not be used
    // after it, while indices stay valid.
    m_Vertices.emplace_back(point);
    return static_cast<int>(m_Vertices.size()) - 1;
}

// The corners must exist already, because the normal is computed from their positions at once.
// With removed set, the face takes an index but is passed over like one that was cut away. The
// index returned is stable, as faces are flagged and not erased.
int GeometryJobFillHoles::AppendFace(int a, int b, int c, int32_t side, bool removed)
{
    WorkFace face(a, b, c, side);
    face.split = removed;
    CalculateFaceNormal(face);
    m_Faces.push_back(face);
    return static_cast<int>(m_Faces.size()) - 1;
}

void GeometryJobFillHoles::CalculateFaceNormal(WorkFace& face) const
{
    const Math::Point& p0 = P(face.corners[0]);
    const Math::Point& p1 = P(face.corners[1]);
    const Math::Point& p2 = P(face.corners[2]);
    // The order of the factors makes the normal point to the side from which the corners run
    // counter-clockwise. Corners (0,0,0), (1,0,0), (0,1,0) give (−1,1,0) × (−1,0,0) = (0,0,1).
    face.normal = Math::Normalized((p2 - p1).Cross(p0 - p1));
}

// ----------------------------------------------------------------------------------------------
Math::Vector GeometryJobFillHoles::GetBorderDirection(const Shape& shape, Shape::const_iterator edge) const
{
    // Away from the edge's face: the edge runs counter-clockwise about the face's normal.
    const auto away = [this](const Math::MeshEdge& e) {
        const Math::Vector along = Math::Normalized(P(e.secondVertex) - P(e.firstVertex));
        // For an edge along (1,0,0) on a face with normal (0,0,1) this gives (0,−1,0). The face
        // lies on the positive y side of that edge, so the vector points into the hole.
        return along.Cross(Math::Vector(m_Faces[static_cast<size_t>(e.data)].normal));
    };
    Math::Vector direction = away(*edge);
    // Looks at most half the loop each way and no further than ten edges: a loop of 6 edges gives
    // 3, one of 50 gives 10. Averaging over neighbours keeps a single ragged edge from deciding
    // the direction.
    const int reach = std::min(static_cast<int>(shape.size()) / 2, 10);
    const int fullWeight = reach / 2;
    const auto weight = [fullWeight](int i) {
        // With a reach of 10 the weights are 1, 0.8, 0.6, 0.4, 0.2 and then 0.1 five times. With a
        // reach of 1 the full weight is 0, the first branch is not entered and nothing is divided
        // by zero.
        return i < fullWeight ? static_cast<float>(fullWeight - i) / static_cast<float>(fullWeight) : 0.1f;
    };
    // Both walks wrap round the ends of the list, since the shape is a loop whose first edge is an
    // arbitrary one.
    Shape::const_iterator forward = edge;
    Shape::const_iterator backward = edge;
    for (int i = 0; i < reach; ++i) {
        if (++forward == shape.end())
            forward = shape.begin();
        if (backward == shape.begin())
            backward = shape.end();
        --backward;
        direction = direction + away(*forward) * weight(i) + away(*backward) * weight(i);
    }
    return Math::Normalized(direction);
}

// ----------------------------------------------------------------------------------------------
double GeometryJobFillHoles::GetBorderAngle(const Math::MeshEdge& first, const Math::MeshEdge& second) const
{
    // The second edge must start where the first one ends; the angle is the one at that shared
    // vertex.
    const Math::Point& a = P(first.firstVertex);
    const Math::Point& v = P(first.secondVertex);
    const Math::Point& b = P(second.secondVertex);
    const Math::Vector n(m_Faces[static_cast<size_t>(first.data)].normal);
    Math::Plane facePlane;
    facePlane.SetFromPointAndNormal(a, n);
    // The far end is laid flat into the first edge's face, so that only the turn within the
    // surface counts and not the rise or fall of the border.
    const Math::Point projected = facePlane.ProjectPoint(b);
    const double cosine = Math::Normalized(a - v).Dot(Math::Normalized(projected - v));
    // The plane through the edge upright on the face, its normal to the face's side: beyond it
    // the hole's angle is reflex.
    Math::Plane upright;
    upright.SetFromPoints(a, v, v + n);
    // A plain cosine cannot tell 90 from 270 degrees. Beyond 180 degrees it is mirrored, so the
    // value falls steadily over the full turn: 1 at 0, −1 at 180, −2 at 270 and −3 at 360 degrees.
    // Angles can thus be compared without computing them.
    return upright.IsInFront(projected, std::ldexp(1.0, -52)) ? -2.0 - cosine : cosine;
}

// ----------------------------------------------------------------------------------------------
double GeometryJobFillHoles::AngleToDegrees(double extendedCosine)
{
    // The factor uses 3.1415 both ways, so a half angle turned back into radians comes out exact.
    constexpr double DegreesPerRadian = 180.0 / 3.1415;
    // A cosine slightly above 1 from rounding would make acos return no number, so it is taken as
    // angle 0.
    if (extendedCosine > -1.0)
        return extendedCosine > 1.0 ? 0.0 : std::acos(extendedCosine) * DegreesPerRadian;
    // Undoes the mirroring of GetBorderAngle. An input of −2 gives the cosine 0, about 90 degrees,
    // and so about 270. Exactly −1 also comes this way and gives about 180.
    const double y = -2.0 - extendedCosine;
    const double a = y > 1.0 ? 0.0 : (y < -1.0 ? M_PI : std::acos(y));
    return 360.0 - a * DegreesPerRadian;
}

// ----------------------------------------------------------------------------------------------
bool GeometryJobFillHoles::CreateConnections(Connections& connections) const
{
    // The count of each list is borrowed as a plain counter at first. That way a list gets its
    // full size in one allocation before the first pair is stored.
    for (VertexConnections& list : connections)
        list.SetCount(0);
    for (const WorkFace& face : m_Faces) {
        for (int corner : face.corners) {
            if (corner >= 0 && static_cast<size_t>(corner) < connections.size()) {
                VertexConnections& list = connections[static_cast<size_t>(corner)];
                // Each face gives each of its corners two pairs of neighbour and face, which makes
                // four entries. A vertex with six faces needs 24, and 25 with the free slot.
                list.SetCount(list.GetCount() + 4);
            }
        }
    }
    bool ok = true;
    for (VertexConnections& list : connections) {
        // One slot more than the pairs take: a list keeps one slot free, and would otherwise be
        // moved to a larger array by its last pair.
        if (list.GetCount() > 0)
            list.SetCount(list.GetCount() + 1);
        if (list.GetCount() > list.GetCapacity() && !list.MemoryAlloc())
            ok = false;
        // The counter has done its work; the list must be empty again before the pairs are added.
        list.SetCount(0);
    }
    if (!ok)
        return false;
    // Removed faces are entered as well, so whoever reads the lists has to look at the split flag.
    for (size_t f = 0; f < m_Faces.size(); ++f) {
        if (!AddFaceConnections(connections, static_cast<int>(f)))
            return false;
    }
    return true;
}

// Enters each edge at both of its ends, so it can be looked up from either side. Face 12 with
// corners 4, 7, 9 puts the pairs (7, 12) and (9, 12) into the list of vertex 4. A face with a
// corner outside the lists is passed over and counts as success; false means that a list could not
// take a pair.
bool GeometryJobFillHoles::AddFaceConnections(Connections& connections, int face) const
{
    const int32_t* c = m_Faces[static_cast<size_t>(face)].corners;
    for (int corner : {c[0], c[1], c[2]}) {
        if (corner < 0 || static_cast<size_t>(corner) >= connections.size())
            return true;
    }
    const auto add = [&](int a, int b) { return connections[static_cast<size_t>(a)].AddConnection(b, face); };
    return add(c[0], c[1]) && add(c[1], c[2]) && add(c[2], c[0]) && add(c[1], c[0]) && add(c[2], c[1]) &&
           add(c[0], c[2]);
}

// Gives every listed face on the edge whichever way it runs along it, removed ones included; the
// callers filter those out. A vertex outside the lists gives an empty answer.
std::vector<int> GeometryJobFillHoles::GetFacesOnEdge(const Connections& connections, int a, int b) const
{
    std::vector<int> faces;
    if (a < 0 || static_cast<size_t>(a) >= connections.size())
        return faces;
    const VertexConnections& list = connections[static_cast<size_t>(a)];
    for (int i = 0; i + 1 < list.GetCount(); i += 2) {
        if (list[i] == b)
            faces.push_back(list[i + 1]);
    }
    return faces;
}

// True for exactly one remaining face. An edge whose faces are all removed is no border, nor is
// one shared by two or more, so the count can stop at two. The vertex must lie within the lists.
bool GeometryJobFillHoles::IsBorderEdge(const Connections& connections, int a, int n) const
{
    int count = 0;
    const VertexConnections& list = connections[static_cast<size_t>(a)];
    for (int i = 0; i + 1 < list.GetCount(); i += 2) {
        if (list[i] == n && !m_Faces[static_cast<size_t>(list[i + 1])].split && ++count == 2)
            return false;
    }
    return count == 1;
}

void GeometryJobFillHoles::MarkBorderVertices(const Connections& connections)
{
    m_BorderVertices.assign(connections.size(), 0);
    for (size_t a = 0; a < connections.size(); ++a) {
        const VertexConnections& list = connections[a];
        // One border edge is enough, so the walk through a list ends as soon as its vertex is
        // marked.
        for (int i = 0; i + 1 < list.GetCount() && !m_BorderVertices[a]; i += 2) {
            if (!m_Faces[static_cast<size_t>(list[i + 1])].split && IsBorderEdge(connections, static_cast<int>(a), list[i]))
                m_BorderVertices[a] = 1;
        }
    }
}

// Called for each face that the cleaning removes: its other edges may now be open, and the border
// searches would pass over their ends if these stayed unmarked.
void GeometryJobFillHoles::MarkCorners(const WorkFace& face)
{
    for (int corner : face.corners) {
        if (static_cast<size_t>(corner) < m_BorderVertices.size())
            m_BorderVertices[static_cast<size_t>(corner)] = 1;
    }
}

// A mark says "perhaps": it is not cleared when a vertex loses its last border edge. Vertices
// appended after the marking have no mark yet and must be looked at as well.
bool GeometryJobFillHoles::MayHaveBorder(size_t vertex) const
{
    return vertex >= m_BorderVertices.size() || m_BorderVertices[vertex];
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::FindSingleEdges(const Connections& connections, Edges& edges) const
{
    edges.clear();
    for (size_t a = 0; a < connections.size(); ++a) {
        if (!MayHaveBorder(a))
            continue;
        const VertexConnections& list = connections[a];
        for (int i = 0; i + 1 < list.GetCount(); i += 2) {
            const int n = list[i];
            const int f = list[i + 1];
            const WorkFace& face = m_Faces[static_cast<size_t>(f)];
            if (face.split)
                continue;
            // An edge is listed at both ends, but only one of them starts it in the face's own
            // direction. This test therefore reports each border edge once, with the face's
            // winding.
            if (FillHolesHasDirectedEdge(face, static_cast<int>(a), n) && IsBorderEdge(connections, static_cast<int>(a), n)) {
                Math::MeshEdge edge(static_cast<int>(a), n);
                // The face travels with the edge: the trimming, the border direction and WedgeExit
                // all reach it through this field.
                edge.data = f;
                edges.push_back(edge);
            }
        }
    }
    Utils::WriteLog("Found single edges %d", static_cast<int>(edges.size()));
}

// Chains edges end to start into loops and puts each edge into exactly one of them. From 3 to 8, 5
// to 3 and 8 to 5, the first edge is followed by 8 to 5 and then 5 to 3. A chain that finds no
// continuation is returned as a shape too. The list of edges is empty afterwards.
void GeometryJobFillHoles::FindClosedShapes(Edges& edges, std::list<Shape>& shapes,
                                            const std::function<int(const Math::MeshEdge&)>& wedgeExit)
{
    // Edges by first and by second vertex; an edge is taken once.
    std::unordered_multimap<int, Edges::iterator> byFirst;
    std::unordered_multimap<int, Edges::iterator> bySecond;
    std::vector<Edges::iterator> order;
    for (auto it = edges.begin(); it != edges.end(); ++it) {
        byFirst.emplace(it->firstVertex, it);
        bySecond.emplace(it->secondVertex, it);
        order.push_back(it);
    }
    std::vector<char> taken(order.size(), 0);
    // Keyed by the address of the edge, which holds because the list is not changed until it is
    // cleared at the end.
    std::unordered_map<const Math::MeshEdge*, size_t> position;
    for (size_t i = 0; i < order.size(); ++i)
        position[&*order[i]] = i;
    // The first untaken edge (in list order) among the candidates of one vertex, passing over the
    // ones that avoid says no to while there is another.
    const auto firstUntaken = [&](const std::unordered_multimap<int, Edges::iterator>& index, int vertex,
                                  const std::function<bool(const Math::MeshEdge&)>& avoid) {
        // The lowest position wins, so the outcome follows the order of the list and not the
        // arbitrary order inside the hash map. The size of the list stands for "none".
        size_t best = order.size();
        size_t bestKept = order.size();
        const auto range = index.equal_range(vertex);
        for (auto it = range.first; it != range.second; ++it) {
            const size_t p = position[&*it->second];
            if (taken[p])
                continue;
            best = std::min(best, p);
            if (!avoid || !avoid(*it->second))
                bestKept = std::min(bestKept, p);
        }
        // An edge to be avoided is still taken when it is the only one left, or the loop would
        // break off there.
        return bestKept < order.size() ? bestKept : best;
    };
    // Where two loops touch at a vertex, a loop goes on across the hole, not round the faces at
    // that vertex back to the edge that leaves them.
    const auto roundFaces = [&wedgeExit](const Math::MeshEdge& in, const Math::MeshEdge& out) {
        // Without a wedgeExit function no edge is avoided.
        return wedgeExit && wedgeExit(in) == out.secondVertex;
    };
    for (size_t start = 0; start < order.size(); ++start) {
        if (taken[start])
            continue;
        Shape shape;
        taken[start] = 1;
        shape.push_back(*order[start]);
        for (size_t next; (next = firstUntaken(byFirst, shape.back().secondVertex,
                                                   [&](const Math::MeshEdge& out) { return roundFaces(shape.back(), out); })) < order.size();) {
            taken[next] = 1;
            shape.push_back(*order[next]);
        }
        // Extends the chain backward as well, in case the walk began in the middle of an open one.
        for (size_t previous; (previous = firstUntaken(bySecond, shape.front().firstVertex,
                                                       [&](const Math::MeshEdge& in) { return roundFaces(in, shape.front()); })) < order.size();) {
            taken[previous] = 1;
            shape.push_front(*order[previous]);
        }
        shapes.push_back(std::move(shape));
    }
    edges.clear();
    Utils::WriteLog("Found %d closed shapes", static_cast<int>(shapes.size()));
}

// Follows the fan of faces round the end of the edge and returns the far end of the open edge
// where the fan stops. Coming along 4 to 7 on face 4, 7, 9, with no other face on the edge 7 to 9,
// it returns 9. The answer is −1 when the way is not clear.
int GeometryJobFillHoles::WedgeExit(const Connections& connections, const Math::MeshEdge& in) const
{
    const int u = in.secondVertex;
    int from = in.firstVertex;
    int face = in.data;
    // Round u from face to face, across the edges at u that two faces share.
    for (int step = 0; step < connections[static_cast<size_t>(u)].GetCount(); ++step) {
        const int32_t* corners = m_Faces[static_cast<size_t>(face)].corners;
        int z = -1;
        for (int k = 0; k < 3; ++k) {
            if (corners[k] != u && corners[k] != from)
                z = corners[k];
        }
        if (z < 0)
            return -1;
        int next = -1;
        for (int g : GetFacesOnEdge(connections, u, z)) {
            if (g == face || m_Faces[static_cast<size_t>(g)].split)
                continue;
            // A second candidate means that three or more faces meet on this edge, and then there
            // is no single next face.
            if (next >= 0)
                return -1;
            next = g;
        }
        // No face on the far side: this edge is open, and the fan ends here.
        if (next < 0)
            return z;
        from = z;
        face = next;
    }
    return -1;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::WeldCoincidentVertices()
{
    std::unordered_map<Math::Point, int, FillHolesPointHash, FillHolesSamePoint> first;
    std::vector<int> target(m_Vertices.size());
    for (size_t v = 0; v < m_Vertices.size(); ++v)
        target[v] = first.emplace(P(static_cast<int>(v)), static_cast<int>(v)).first->second;
    int welded = 0;
    int removed = 0;
    for (WorkFace& face : m_Faces) {
        for (int32_t& corner : face.corners) {
            const int to = target[static_cast<size_t>(corner)];
            welded += to != corner ? 1 : 0;
            // Only the corners are redirected. Vertex 40 stays in the array unused, so no other
            // index shifts.
            corner = to;
        }
        const int32_t* c = face.corners;
        // Such a face has collapsed to a line or a point and would enter edges that lead from a
        // vertex to itself.
        if (!face.split && (c[0] == c[1] || c[1] == c[2] || c[2] == c[0])) {
            face.split = true;
            ++removed;
        }
    }
    if (welded > 0)
        Utils::WriteLog("Welded %d corners to vertices at their positions, %d faces removed", welded, removed);
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::TrimBorder(const Connections& connections, Edges& border, float distance)
{
    // Filled from the first border only and not from those that appear while trimming. This limits
    // how deep the trimming can eat into the scan.
    FillHolesPointCells near(distance);
    for (const Math::MeshEdge& edge : border)
        near.Add(P(edge.firstVertex));
    // Flag 1 for a vertex at least the distance away from the first border: only the corners of
    // faces on the border are asked for, each once.
    std::vector<int8_t> far(m_Vertices.size(), -1);
    const auto flag = [&](int v) {
        int8_t& known = far[static_cast<size_t>(v)];
        // The distance search is costly and neighbouring faces share corners, so the answer is
        // kept; −1 means not asked yet.
        if (known < 0)
            known = near.HasPointNearer(P(v)) ? 0 : 1;
        return known == 1;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (const Math::MeshEdge& edge : border) {
            WorkFace& face = m_Faces[static_cast<size_t>(edge.data)];
            // A face goes only if all three corners are near the first border. One corner at the
            // distance or beyond keeps it.
            if (face.split || flag(face.corners[0]) || flag(face.corners[1]) || flag(face.corners[2]))
                continue;
            face.split = true;
            MarkCorners(face);
            int d = face.corners[0];
            for (int corner : face.corners) {
                if (corner != edge.firstVertex && corner != edge.secondVertex)
                    d = corner;
            }
            for (int end : {edge.firstVertex, edge.secondVertex}) {
                for (int g : GetFacesOnEdge(connections, end, d)) {
                    // Another round pays only if a remaining neighbour stands behind one of the
                    // two inner edges, which has now become border. Each further round follows at
                    // least one removal, so the loop ends.
                    if (g != edge.data && !m_Faces[static_cast<size_t>(g)].split)
                        changed = true;
                }
            }
        }
        // Done in the last round too, so the caller's list matches the remaining faces.
        FindSingleEdges(connections, border);
    }
}

// Removes the whole face on a short border edge and does not collapse the edge, so the hole grows
// a little. The face's other edges may then be open and short as well, hence the passes until
// nothing changes.
void GeometryJobFillHoles::RemoveSmallEdges(const Connections& connections)
{
    int total = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t a = 0; a < connections.size(); ++a) {
            if (!MayHaveBorder(a))
                continue;
            const VertexConnections& list = connections[a];
            for (int i = 0; i + 1 < list.GetCount(); i += 2) {
                WorkFace& face = m_Faces[static_cast<size_t>(list[i + 1])];
                // Short edges inside the surface are left alone; they matter only once they lie on
                // the border.
                if (face.split || !IsBorderEdge(connections, static_cast<int>(a), list[i]))
                    continue;
                if (P(static_cast<int>(a)).Distance(P(list[i])) < 0.01f) {
                    face.split = true;
                    // Marks take effect at once: a corner with a higher index is visited in this
                    // pass, one with a lower index in the next.
                    MarkCorners(face);
                    ++total;
                    changed = true;
                }
            }
        }
    }
    Utils::WriteLog("Removed %d small edges and faces", total);
}

// Removes border faces that are folded against a neighbour, pass after pass, because a removal
// exposes the next faces. Each repeated pass has removed at least one face, so it comes to an end.
void GeometryJobFillHoles::RemoveSharpFaces(const Connections& connections)
{
    int total = 0;
    // The face other than f, not removed, on the edge (a, d).
    const auto other = [&](int a, int d, int f) {
        for (int g : GetFacesOnEdge(connections, a, d)) {
            if (g != f && !m_Faces[static_cast<size_t>(g)].split)
                return g;
        }
        return -1;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t a = 0; a < connections.size(); ++a) {
            if (!MayHaveBorder(a))
                continue;
            const VertexConnections& list = connections[a];
            for (int i = 0; i + 1 < list.GetCount(); i += 2) {
                const int n = list[i];
                const int f = list[i + 1];
                WorkFace& face = m_Faces[static_cast<size_t>(f)];
                if (face.split || !IsBorderEdge(connections, static_cast<int>(a), n))
                    continue;
                int d = 0;
                for (int corner : face.corners) {
                    if (corner != static_cast<int>(a) && corner != n)
                        d = corner;
                }
                // The two edges other than the border edge; a missing neighbour is given as −1 and
                // never counts as sharp.
                const int g1 = other(static_cast<int>(a), d, f);
                const int g2 = other(n, d, f);
                const auto sharp = [&](int g) {
                    // 0.707 is the cosine of about 45 degrees. Normals 60 degrees apart give 0.5
                    // and the face goes; 30 degrees give 0.866 and it stays.
                    return g >= 0 && Math::Vector(face.normal).Dot(Math::Vector(m_Faces[static_cast<size_t>(g)].normal)) < 0.707f;
                };
                if (sharp(g2) || sharp(g1)) {
                    face.split = true;
                    MarkCorners(face);
                    ++total;
                    changed = true;
                }
            }
        }
    }
    Utils::WriteLog("Removed %d sharp faces", total);
}

// ----------------------------------------------------------------------------------------------
void GeometryJobFillHoles::SmoothVertices(int passes)
{
    std::vector<unsigned> counts(m_Vertices.size(), 0u);
    // This field serves as the sum of the pass and has to start at zero.
    for (ClipVertex& vertex : m_Vertices)
        vertex.vertex.displacement = Math::Point();
    // Only the surface's faces (a removed face would pull its corners back to where the scan was
    // cut or trimmed), and of them only those round a vertex that moves.
    std::vector<const WorkFace*> faces;
    for (const WorkFace& face : m_Faces) {
        if (face.split || face.sideCode != WorkFace::FrontSide)
            continue;
        for (int corner : face.corners) {
            if (m_Vertices[static_cast<size_t>(corner)].GetFlagByte() == 1) {
                // Pointers into m_Faces, valid because no face is appended while smoothing runs.
                faces.push_back(&face);
                break;
            }
        }
    }
    for (int pass = 0; pass < passes; ++pass) {
        // All sums are finished before the first vertex moves, so a pass does not depend on the
        // order of the faces.
        for (const WorkFace* face : faces) {
            const Math::Vector sum = Math::Vector(P(face->corners[0])) + Math::Vector(P(face->corners[1])) +
                                     Math::Vector(P(face->corners[2]));
            for (int corner : face->corners) {
                // The sum holds three positions, the vertex's own among them, so the vertex also
                // holds itself back. Inside a ring of six faces the count is 18: its own position
                // weighs 6/18 and each of the six neighbours 2/18.
                counts[static_cast<size_t>(corner)] += 3;
                Math::Point& accumulator = m_Vertices[static_cast<size_t>(corner)].vertex.displacement;
                accumulator += sum;
            }
        }
        for (const WorkFace* face : faces) {
            for (int corner : face->corners) {
                const size_t v = static_cast<size_t>(corner);
                // A corner shared by several faces is reached several times; a count of zero shows
                // that this pass has dealt with it already.
                if (counts[v] == 0)
                    continue;
                Vertex& vertex = m_Vertices[v].vertex;
                // A vertex without the flag keeps its place, but its sum and count are still
                // cleared below for the next pass.
                if (m_Vertices[v].GetFlagByte() == 1)
                    vertex.position = Math::Point(Math::Vector(vertex.displacement) * (1.0f / static_cast<float>(counts[v])));
                vertex.displacement = Math::Point();
                counts[v] = 0;
            }
        }
    }
}

} // namespace Tovo::Geometry
