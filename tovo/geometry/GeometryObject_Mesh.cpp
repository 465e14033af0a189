// Mesh upkeep of GeometryObject: normals, box, copies, the digest and the raw mesh reader.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/DuplicationContext.h"
#include "tovo/geometry/FaceChunks.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/math/MD5.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"
#include "tovo/utils/ParallelSlabs.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace Tovo::Geometry {

namespace {

uint32_t ReadU32(const unsigned char* data)
{
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

float ReadF32(const unsigned char* data)
{
    const uint32_t bits = ReadU32(data);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void GeometryObject::CalculateNormals()
{
    const FaceChunks chunks(m_Faces.get(), static_cast<std::size_t>(std::max(m_FaceCount, 0)),
                            static_cast<std::size_t>(std::max(m_VertexCount, 0)), FaceChunks::Corners::InFaces);
    if (!chunks.IsValid()) {
        Utils::WriteLog("GeometryObject::CalculateNormals memory error (%d)", m_FaceCount);
        return;
    }
    // The vertices are split into slabs on parallel threads.
    Utils::ParallelSlabs(static_cast<std::size_t>(std::max(m_VertexCount, 0)), 50000,
                         [&](std::size_t from, std::size_t to) { CalculateNormals(chunks, from, to); });
}

void GeometryObject::CalculateNormals(const FaceChunks& chunks, std::size_t from, std::size_t to,
                                      const PointLanes* moved)
{
    // Per vertex the unit sum of its smooth faces' cross products in face order, and per face
    // its unit cross product, in one walk over the faces that use the slab's vertices: a slab
    // adds a smooth face's cross product to its own vertices only, so the sums are the same to
    // the bit as one walk over the faces adding to every corner, and writes the normal of the
    // faces whose first corner is its own, so each face is written once by one of the slabs that
    // cover the vertices (a face whose first corner is no vertex keeps its normal).
    Vertex* vertices = m_Vertices.get();
    Face* faces = m_Faces.get();
    for (std::size_t v = from; v < to; ++v)
        vertices[v].normal = Math::Point();
    const auto walk = [&](const auto& positionOf) {
        chunks.ForEachFace(from, to, [&](std::size_t f, const std::int32_t* corners, unsigned which) {
            const bool smooth = (faces[f].flags & Face::SmoothFlag) != 0;
            const bool own = (which & 1u) != 0;
            if (!smooth && !own)
                return;
            const Math::Point p0 = positionOf(corners[0]);
            const Math::Point p1 = positionOf(corners[1]);
            const Math::Point p2 = positionOf(corners[2]);
            const Math::Vector cross = Math::Vector(p2, p1).Cross(Math::Vector(p0, p1));
            if (smooth)
                for (int j = 0; j < 3; ++j)
                    if ((which >> j) & 1u)
                        vertices[corners[j]].normal += cross;
            if (own)
                faces[f].normal = Math::Normalized(cross);
        });
    };
    if (moved)
        walk([moved](std::int32_t v) { return Math::Point(moved[v][0], moved[v][1], moved[v][2]); });
    else
        walk([vertices](std::int32_t v) { return vertices[v].position; });
    for (std::size_t v = from; v < to; ++v) {
        Math::Vector normal(vertices[v].normal);
        normal.Normalize();
        vertices[v].normal = normal;
        if (moved && moved[v][3] != 0.0f)
            vertices[v].position = Math::Point(moved[v][0], moved[v][1], moved[v][2]);
    }
}

void GeometryObject::UpdateBoundingBox()
{
    if (m_VertexCount == 0) {
        m_BoundingBox = Math::BoundingBox();
        return;
    }
    // Slabs of vertices side by side. Each slab's box starts at the first vertex, as one walk over
    // all of them does, so the box is the same however they are split: a coordinate that is not
    // a number is passed over, unless it is the first vertex's.
    const Math::Point& first = m_Vertices[0].position;
    std::mutex merging;
    m_BoundingBox.Reset(first);
    Utils::ParallelSlabs(static_cast<std::size_t>(m_VertexCount), std::size_t(1) << 17, [&](std::size_t from, std::size_t to) {
        Math::BoundingBox slab;
        slab.Reset(first);
        for (std::size_t i = from; i < to; ++i)
            slab.IncludePoint(m_Vertices[i].position);
        const std::lock_guard<std::mutex> lock(merging);
        m_BoundingBox.IncludePoint(slab.min);
        m_BoundingBox.IncludePoint(slab.max);
    });
}

Math::BoundingBox GeometryObject::GetBoundingBox() const
{
    return Math::BoundingBox(m_BoundingBox.min, m_BoundingBox.max, 0);
}

void GeometryObject::RecalculateGeometry()
{
    ResetBoundBox();
    CalculateNormals();
    UpdateBoundingBox();
    MeshEdited();
}

void GeometryObject::MeshEdited()
{
    ++m_MeshGeneration;
    m_MeshChanged = true;
}

void GeometryObject::FinishBuiltMesh()
{
    CalculateNormals();
    UpdateBoundingBox();
    UpdateManipulatorAxes();
}

bool GeometryObject::CopyMesh(const GeometryObject* source, int mirror)
{
    if (!source)
        return false;
    if (!CreateVertices(static_cast<unsigned>(source->m_VertexCount)))
        return false;
    for (int v = 0; v < m_VertexCount; ++v) {
        m_Vertices[v] = source->m_Vertices[v];
        if (mirror == 1)
            m_Vertices[v].position.x = -m_Vertices[v].position.x;
    }
    if (!CreateFaces(static_cast<unsigned>(source->m_FaceCount)))
        return false;
    for (int f = 0; f < m_FaceCount; ++f) {
        m_Faces[f] = source->m_Faces[f];
        if (mirror == 1)
            std::swap(m_Faces[f].corners[0], m_Faces[f].corners[2]);
    }
    if (source->m_TextureCoordinateCount != 0) {
        if (!CreateTextureCooridnates(static_cast<unsigned>(source->m_TextureCoordinateCount)))
            return false;
        for (int t = 0; t < m_TextureCoordinateCount; ++t)
            m_TextureCoordinates[t] = source->m_TextureCoordinates[t];
        SetTextureImage(source->m_TextureImage);
    }
    CalculateNormals();
    return true;
}

Item3D* GeometryObject::Duplicate(DuplicationContext* context)
{
    if (!context)
        return nullptr;
    auto copy = std::unique_ptr<GeometryObject>(new (std::nothrow) GeometryObject(GetOwner(), false));
    if (!copy)
        return nullptr;
    copy->m_Parameters = m_Parameters;
    copy->m_Parameters.name =
        m_Parameters.name + L" " + QCoreApplication::translate("QLabel", "Duplicate").toStdWString();
    std::wstring colorName;
    copy->m_Parameters.color.SetRGB(static_cast<uint32_t>(Utils::NextNamedColor(colorName)));
    copy->m_Id = -1;
    copy->m_SourceId = m_Id;
    if (!copy->CopyMesh(this, context->mirror))
        return nullptr;
    copy->m_Parameters.groupId = context->parentGroupId;
    // The added command goes in last, so that a failed copy leaves nothing recorded.
    if (context->set)
        context->set->AddCommand(new History::Geometry::HistoryCommandGeometryObject(
            context->set, History::Geometry::HistoryCommandGeometryObject::Added, GetOwner(), copy.get(), nullptr));
    context->newObjects.push_back(copy.get());
    return copy.release();
}

void GeometryObject::AddToDigest(Math::MD5& digest) const
{
    digest.UpdateByte(m_Parameters.visible ? 1 : 0);
    digest.UpdateByte(m_Parameters.movesWithArticulator ? 1 : 0);
    for (double element : m_Parameters.objectMatrix.m)
        digest.UpdateFloat(static_cast<float>(element));
    digest.UpdateInt(m_Parameters.groupId);
    for (int f = 0; f < m_FaceCount; ++f) {
        for (int corner : m_Faces[f].corners)
            digest.UpdateInt(corner);
    }
    for (int v = 0; v < m_VertexCount; ++v) {
        digest.UpdateFloat(m_Vertices[v].position.x);
        digest.UpdateFloat(m_Vertices[v].position.y);
        digest.UpdateFloat(m_Vertices[v].position.z);
    }
}

void GeometryObject::ReverseFaces()
{
    for (int f = 0; f < m_FaceCount; ++f)
        std::swap(m_Faces[f].corners[0], m_Faces[f].corners[2]);
    for (int t = 0; t < m_TextureCoordinateCount; ++t) {
        float* values = m_TextureCoordinates[t].values;
        std::swap(values[0], values[4]);
        std::swap(values[1], values[5]);
    }
    CalculateNormals();
    MeshEdited();
}

bool GeometryObject::LoadRawMesh(const unsigned char* buffer, size_t length)
{
    // The buffer comes from files users import: check every count and every corner before the
    // object changes, so a bad buffer leaves the mesh as it was.
    if (!buffer || length <= 7)
        return false;
    const uint64_t vertexCount = ReadU32(buffer);
    if (length < 12 * vertexCount + 8)
        return false;
    const unsigned char* faceData = buffer + 4 + 12 * vertexCount;
    const uint64_t faceCount = ReadU32(faceData);
    if (length < 12 * (vertexCount + faceCount) + 8)
        return false;
    faceData += 4;
    for (uint64_t i = 0; i < 3 * faceCount; ++i) {
        if (ReadU32(faceData + 4 * i) >= vertexCount) {
            Tovo::Utils::WriteLog("GeometryObject::LoadRawMesh corner out of range (%u)", static_cast<unsigned>(i / 3));
            return false;
        }
    }
    GeometryObject loaded(nullptr, false);
    if (!loaded.CreateVertices(static_cast<unsigned>(vertexCount)) ||
        !loaded.CreateFaces(static_cast<unsigned>(faceCount)))
        return false;
    const unsigned char* vertexData = buffer + 4;
    for (int v = 0; v < loaded.m_VertexCount; ++v) {
        const unsigned char* record = vertexData + 12 * static_cast<size_t>(v);
        loaded.m_Vertices[v].position = Math::Point(ReadF32(record), ReadF32(record + 4), ReadF32(record + 8));
    }
    for (int f = 0; f < loaded.m_FaceCount; ++f) {
        for (int k = 0; k < 3; ++k)
            loaded.m_Faces[f].corners[k] = static_cast<int32_t>(ReadU32(faceData + 12 * static_cast<size_t>(f) + 4 * k));
    }
    std::swap(m_Vertices, loaded.m_Vertices);
    std::swap(m_VertexCount, loaded.m_VertexCount);
    std::swap(m_Faces, loaded.m_Faces);
    std::swap(m_FaceCount, loaded.m_FaceCount);
    CalculateNormals();
    MeshEdited();
    return true;
}

} // namespace Tovo::Geometry
