#include "tovo/geometry/Renderable.h"

#include "tovo/utils/Log.h"

#include <cstdint>
#include <limits>
#include <new>

namespace Tovo::Geometry {

namespace {

// New array of count records; null on failure, also when the byte size does not fit 32 bits.
template <typename Record>
std::unique_ptr<Record[]> AllocateRecords(unsigned count)
{
    if (static_cast<uint64_t>(count) * sizeof(Record) > std::numeric_limits<uint32_t>::max())
        return nullptr;
    return std::unique_ptr<Record[]>(new (std::nothrow) Record[count]);
}

} // namespace

Renderable::~Renderable() = default;

bool Renderable::CreateVertices(unsigned count)
{
    if (count == 0) {
        m_Vertices.reset();
        m_VertexCount = 0;
        return true;
    }
    auto vertices = AllocateRecords<Vertex>(count);
    if (!vertices) {
        Utils::WriteLog("Renderable::CreateVertices memory error [%d]", static_cast<int>(count));
        return false;
    }
    m_Vertices = std::move(vertices);
    m_VertexCount = static_cast<int>(count);
    return true;
}

bool Renderable::CreateFaces(unsigned count)
{
    if (count == 0) {
        m_Faces.reset();
        m_FaceCount = 0;
        return true;
    }
    auto faces = AllocateRecords<Face>(count);
    if (!faces) {
        Utils::WriteLog("Renderable::CreateFaces memory error [%d]", static_cast<int>(count));
        return false;
    }
    m_Faces = std::move(faces);
    m_FaceCount = static_cast<int>(count);
    return true;
}

} // namespace Tovo::Geometry
