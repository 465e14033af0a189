/*
 * Finds the vertex range of each chunk on parallel slabs and, for Packed, writes its corners as
 * 16-bit distances from the lowest vertex. A slab writes only its own chunks' entries, so the
 * slabs share no output. m_Valid is set last, so a return on failed memory leaves it false.
 */
#include "tovo/geometry/FaceChunks.h"

#include "tovo/utils/LargeArray.h"
#include "tovo/utils/ParallelSlabs.h"

#include <new>

namespace Tovo::Geometry {

FaceChunks::FaceChunks(const Face* faces, std::size_t faceCount, std::size_t vertexCount, Corners corners)
    : m_Faces(faces)
    , m_FaceCount(faceCount)
    , m_VertexCount(vertexCount)
{
    // Rounds up: 5000 faces make 2 chunks, the second holding 904.
    const std::size_t chunks = (faceCount + ChunkFaces - 1) / ChunkFaces;
    try {
        m_Lowest.resize(chunks);
        m_Highest.resize(chunks);
    } catch (const std::bad_alloc&) {
        // The first resize may have succeeded alone; the walks loop over m_Lowest but also index
        // m_Highest, so both must have one size.
        m_Lowest.clear();
        m_Highest.clear();
        return;
    }
    if (corners == Corners::Packed) {
        m_Packed = Utils::NewUnfilledArray<std::uint16_t>(3 * faceCount);
        if (!m_Packed)
            return;
    }
    Utils::ParallelSlabs(chunks, 16, [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const std::size_t begin = k * ChunkFaces;
            const std::size_t end = std::min(faceCount, begin + ChunkFaces);
            std::size_t lowest = vertexCount, highest = 0;
            for (std::size_t f = begin; f < end; ++f)
                for (const std::int32_t corner : faces[f].corners) {
                    // A corner outside the vertices, never visited, makes the chunk's highest the
                    // vertex count, so that its walk checks every corner.
                    const std::size_t vertex = std::min(static_cast<std::size_t>(corner), vertexCount);
                    // A negative corner turns into a huge size_t and is clamped too, so it cannot
                    // disturb lowest.
                    if (vertex < vertexCount)
                        lowest = std::min(lowest, vertex);
                    highest = std::max(highest, vertex);
                }
            // Stored before the packing below, because IsPacked(k) reads both.
            m_Lowest[k] = lowest;
            m_Highest[k] = highest;
            // The chunk's faces are still in the caches.
            if (m_Packed && IsPacked(k))
                for (std::size_t f = begin; f < end; ++f)
                    for (int j = 0; j < 3; ++j)
                        m_Packed[3 * f + static_cast<std::size_t>(j)] =
                            static_cast<std::uint16_t>(static_cast<std::size_t>(faces[f].corners[j]) - lowest);
        }
    });
    m_Valid = true;
}

} // namespace Tovo::Geometry
