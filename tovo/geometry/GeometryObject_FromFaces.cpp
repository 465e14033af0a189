// Meshes built from chosen faces: the builders that end every cut, split and combination, the
// box and the centring of imported meshes.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/utils/Log.h"

#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

// One bit per face, 32 to a word: face 37 is bit 5 of word 1. Faces past the end of the mask count
// as not set, so a short mask is allowed.
bool IsFaceBitSet(const std::vector<uint32_t>& bits, int face)
{
    const size_t word = static_cast<size_t>(face) / 32;
    return word < bits.size() && ((bits[word] >> (face % 32)) & 1u) != 0;
}

// Work vertex access shared by the single- and double-precision builders.
uint8_t UsedFlag(const ClipVertex& vertex) { return vertex.GetFlagByte(); }
void SetUsedFlag(ClipVertex& vertex, bool used) { vertex.SetFlagByte(used ? 1 : 0); }
uint8_t UsedFlag(const ClipVertexD& vertex) { return static_cast<uint8_t>(vertex.flags & 0xFF); }
// Only the low byte serves as the used mark; the bits above it are kept, so 0x305 becomes 0x301
// when set.
void SetUsedFlag(ClipVertexD& vertex, bool used) { vertex.flags = (vertex.flags & ~0xFF) | (used ? 1 : 0); }
Vertex ToVertex(const ClipVertex& vertex) { return vertex.vertex; }
// The narrowing to single precision happens here, when the finished vertex is stored, and only the
// position is carried over.
Vertex ToVertex(const ClipVertexD& vertex) { return Vertex(Math::Point::FromVectorD(vertex.position)); }

// The common body of CreateObjectFromFaces and CreateObjectFromBooleanFaces.
template <typename WorkVertex>
GeometryObject* BuildFromWorkFaces(std::vector<WorkFace>& faces, std::vector<WorkVertex>& vertices, int sideCode,
                                   const GeometryObjectParameters& parameters,
                                   const std::vector<Math::MeshEdge>& sectionEdges, bool keepOnlyUsedVertices, std::vector<Math::MeshEdge>& edgesOut,
                                   std::unique_ptr<GeometryObject>& object)
{
    // With keepOnlyUsedVertices false every vertex starts out marked, so all are copied and the
    // numbering stays as it was. Otherwise the face pass below marks just the corners it meets.
    for (WorkVertex& vertex : vertices)
        SetUsedFlag(vertex, !keepOnlyUsedVertices);
    // Faces marked as split are left out whichever side they carry.
    const auto chosen = [sideCode](const WorkFace& face) { return !face.split && face.sideCode == sideCode; };
    unsigned faceCount = 0;
    for (const WorkFace& face : faces) {
        if (!chosen(face))
            continue;
        // All corners are checked before the first one is used as an index, so the later passes
        // can do without range tests. On failure the object still belongs to the caller's
        // unique_ptr and is freed there.
        for (int corner : face.corners) {
            if (corner < 0 || static_cast<size_t>(corner) >= vertices.size()) {
                Utils::WriteLog("GeometryObject::CreateObjectFromFaces corner out of range (%d)", corner);
                return nullptr;
            }
        }
        ++faceCount;
    }
    // No chosen face gives null, not an empty mesh.
    if (faceCount == 0 || !object->CreateFaces(faceCount))
        return nullptr;
    Face* newFaces = object->GetFaces();
    int written = 0;
    for (const WorkFace& face : faces) {
        if (!chosen(face))
            continue;
        // The cast copies just the Face part of the work face. Its corners still refer to the work
        // vertices until the renumbering below.
        newFaces[written++] = static_cast<const Face&>(face);
        for (int corner : face.corners)
            SetUsedFlag(vertices[static_cast<size_t>(corner)], true);
    }
    // Used vertices are numbered without gaps in their old order: if 1, 3 and 4 of five are used,
    // they become 0, 1 and 2. Unused ones keep whatever index they had, so the mark must be tested
    // before index is read.
    unsigned vertexCount = 0;
    for (WorkVertex& vertex : vertices) {
        if (UsedFlag(vertex))
            vertex.index = static_cast<int32_t>(vertexCount++);
    }
    if (!object->CreateVertices(vertexCount))
        return nullptr;
    Vertex* newVertices = object->GetVertices();
    for (const WorkVertex& vertex : vertices) {
        if (UsedFlag(vertex))
            newVertices[vertex.index] = ToVertex(vertex);
    }
    for (int f = 0; f < object->GetFaceCount(); ++f) {
        for (int& corner : newFaces[f].corners)
            corner = vertices[static_cast<size_t>(corner)].index;
    }
    // An edge end that is out of range or was dropped becomes vertex 0. That index is valid here,
    // since at least one face, and so one vertex, has been kept.
    const auto renumber = [&vertices](int index) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size() || !UsedFlag(vertices[static_cast<size_t>(index)]))
            return 0;
        return static_cast<int>(vertices[static_cast<size_t>(index)].index);
    };
    // The edges are copied first, so the caller's list keeps its numbering in the work vertices
    // and can serve for the other side too.
    edgesOut = sectionEdges;
    for (Math::MeshEdge& edge : edgesOut) {
        edge.firstVertex = renumber(edge.firstVertex);
        edge.secondVertex = renumber(edge.secondVertex);
    }
    object->SetParameters(parameters);
    return object.release();
}

} // namespace

// Returns a new object that the caller owns, or null on failure. The used marks and index fields
// in vertices are overwritten, so a caller must not rely on them afterwards; a second call for
// another side code sets them afresh.
GeometryObject* GeometryObject::CreateObjectFromFaces(std::vector<WorkFace>& faces, std::vector<ClipVertex>& vertices,
                                                      int sideCode, const GeometryObjectParameters& parameters,
                                                      const std::vector<Math::MeshEdge>& sectionEdges,
                                                      Geometry* owner, bool keepOnlyUsedVertices)
{
    // The nothrow form yields null when memory runs out, which is reported like any other failure
    // to build.
    std::unique_ptr<GeometryObject> object(new (std::nothrow) GeometryObject(owner, false));
    if (!object)
        return nullptr;
    GeometryObject* built = BuildFromWorkFaces(faces, vertices, sideCode, parameters, sectionEdges,
                                               keepOnlyUsedVertices, object->m_SectionEdges, object);
    // This has to wait until the corners refer to the new vertex array.
    if (built)
        built->FinishBuiltMesh();
    return built;
}

// Works like CreateObjectFromFaces but on double-precision vertices, and it always drops the
// vertices that no chosen face uses.
GeometryObject* GeometryObject::CreateObjectFromBooleanFaces(std::vector<WorkFace>& faces,
                                                             std::vector<ClipVertexD>& vertices, int sideCode,
                                                             const GeometryObjectParameters& parameters,
                                                             const std::vector<Math::MeshEdge>& sectionEdges,
                                                             Geometry* owner)
{
    std::unique_ptr<GeometryObject> object(new (std::nothrow) GeometryObject(owner, false));
    if (!object)
        return nullptr;
    GeometryObject* built = BuildFromWorkFaces(faces, vertices, sideCode, parameters, sectionEdges, true,
                                               object->m_SectionEdges, object);
    if (built)
        built->FinishBuiltMesh();
    return built;
}

// Copies the faces whose bit equals wanted, along with the vertices they use. Calling it with true
// and then false on one mask splits the mesh into two complementary parts; vertices used by both
// are duplicated. This object stays unchanged.
GeometryObject* GeometryObject::CreateObjectFromFaceMask(const std::vector<uint32_t>& faceBits, bool wanted) const
{
    std::unique_ptr<GeometryObject> part(new (std::nothrow) GeometryObject(GetOwner(), false));
    if (!part)
        return nullptr;
    unsigned faceCount = 0;
    for (int f = 0; f < m_FaceCount; ++f) {
        if (IsFaceBitSet(faceBits, f) == wanted)
            ++faceCount;
    }
    if (!part->CreateFaces(faceCount))
        return nullptr;
    // The table first holds -1 for unused and 0 for used, then the new number. If vertices 2 and 5
    // are used, they end up as 0 and 1. Each entry is visited once, so the first real index 0 is
    // not mistaken for a mark.
    std::vector<int> newIndex(static_cast<size_t>(m_VertexCount), -1);
    int written = 0;
    for (int f = 0; f < m_FaceCount; ++f) {
        if (IsFaceBitSet(faceBits, f) != wanted)
            continue;
        part->m_Faces[written++] = m_Faces[f];
        for (int corner : m_Faces[f].corners)
            newIndex[static_cast<size_t>(corner)] = 0;
    }
    unsigned vertexCount = 0;
    for (int& index : newIndex) {
        if (index == 0)
            index = static_cast<int>(vertexCount++);
    }
    if (!part->CreateVertices(vertexCount))
        return nullptr;
    for (int v = 0; v < m_VertexCount; ++v) {
        if (newIndex[static_cast<size_t>(v)] >= 0)
            part->m_Vertices[newIndex[static_cast<size_t>(v)]] = m_Vertices[v];
    }
    for (int f = 0; f < part->m_FaceCount; ++f) {
        for (int& corner : part->m_Faces[f].corners)
            corner = newIndex[static_cast<size_t>(corner)];
    }
    // The part inherits all parameters, name and group included. Its own id is set to -1, and
    // m_SourceId records which object it came from.
    part->m_Parameters = m_Parameters;
    part->m_SourceId = m_Id;
    part->m_Id = -1;
    part->FinishBuiltMesh();
    return part.release();
}

// Replaces the mesh with a box that has one corner at origin and the edges u, v and w.
bool GeometryObject::CreateBox(const Math::Point& origin, const Math::Vector& u, const Math::Vector& v,
                               const Math::Vector& w)
{
    // The triangles wind outward when u · (v × w) is negative. With u = (1,0,0), v = (0,1,0) and w
    // = (0,0,-1), the first triangle's normal is along v × w = (-1,0,0), away from the box.
    static constexpr int Corners[12][3] = {{0, 1, 2}, {3, 0, 2}, {6, 5, 4}, {6, 4, 7}, {1, 0, 5}, {0, 4, 5},
                                           {3, 2, 7}, {2, 6, 7}, {2, 1, 5}, {2, 5, 6}, {0, 3, 7}, {0, 7, 4}};
    // Build both arrays before replacing either, so a failure leaves the mesh as it was.
    GeometryObject box(nullptr, false);
    if (!box.CreateVertices(8) || !box.CreateFaces(12))
        return false;
    // Corners 4 to 7 are corners 0 to 3 moved by u, which the triangle table depends on.
    const Math::Point positions[8] = {origin,         origin + v,         origin + v + w,         origin + w,
                                      origin + u,     origin + u + v,     origin + u + v + w,     origin + u + w};
    for (int i = 0; i < 8; ++i)
        box.m_Vertices[i] = Vertex(positions[i]);
    for (int f = 0; f < 12; ++f)
        box.m_Faces[f] = Face(Corners[f][0], Corners[f][1], Corners[f][2]);
    // After the swaps the local box holds the old arrays and frees them on return.
    std::swap(m_Vertices, box.m_Vertices);
    std::swap(m_VertexCount, box.m_VertexCount);
    std::swap(m_Faces, box.m_Faces);
    std::swap(m_FaceCount, box.m_FaceCount);
    MeshEdited();
    // The new faces were made from corner numbers alone, so their normals must be computed from
    // the new positions.
    CalculateNormals();
    return true;
}

// Moves the vertices themselves, not the object matrix. The reference point is the middle of the
// bounding box, not the mean of the vertices: x from 10 to 30 has its centre at 20 and becomes -10
// to 10.
void GeometryObject::CenterAtOrigin()
{
    if (m_VertexCount == 0)
        return;
    UpdateBoundingBox();
    const Math::Vector centre(m_BoundingBox.GetCenter());
    for (int i = 0; i < m_VertexCount; ++i)
        m_Vertices[i].position -= centre;
    // The box computed above describes the old positions, so it is computed again after the shift.
    UpdateBoundingBox();
    UpdateManipulatorAxes();
    MeshEdited();
}

} // namespace Tovo::Geometry
