#pragma once
// The faces of a mesh in chunks of consecutive faces, for walks that split the vertices into
// slabs on parallel threads and add face values to them in face order.

#include "tovo/geometry/Face.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

/// Chunks of 4096 consecutive faces, each with the lowest and highest vertex it uses, so that a
/// slab of vertices finds, in face order, the faces that use one of its vertices without a table
/// of the faces around each vertex: a slab that adds to its own vertices only makes, for each
/// vertex, the same additions in the same order as one walk over all faces adding to every
/// corner, whichever way the vertices are split.
class FaceChunks
{
public:
    /// Where the walks read the corners: in the face records, or in a packed copy the chunks
    /// keep (six bytes a face, each corner as its distance from the lowest vertex of its chunk,
    /// where a record takes 28), which costs memory and one more write of the corners but lets
    /// walks that read only the corners, many times over, move a fifth of the bytes. A chunk
    /// whose vertices span 65536 or more, or that has a corner outside the vertices, is read in
    /// the face records either way.
    enum class Corners { InFaces, Packed };

    /// The chunks of faceCount faces over vertexCount vertices, found on parallel threads.
    /// Empty (IsValid false) when their memory cannot be had.
    FaceChunks(const Face* faces, std::size_t faceCount, std::size_t vertexCount, Corners corners);

    /// Whether the chunks were made.
    bool IsValid() const { return m_Valid; }

    /// Calls visit(face, corners, which) in face order for every face with a vertex in from .. to
    /// - 1, with the face's index, its three corners and bit j of which set when corner j is one
    /// of those vertices. A corner outside the vertices is never one.
    template <typename Visit>
    void ForEachFace(std::size_t from, std::size_t to, const Visit& visit) const
    {
        for (std::size_t k = 0; k < m_Lowest.size(); ++k) {
            if (m_Lowest[k] >= to || m_Highest[k] < from)
                continue;
            const std::size_t begin = k * ChunkFaces;
            const std::size_t end = std::min(m_FaceCount, begin + ChunkFaces);
            const bool inside = m_Lowest[k] >= from && m_Highest[k] < to;
            if (m_Packed && IsPacked(k)) {
                const auto base = static_cast<std::int32_t>(m_Lowest[k]);
                const std::uint16_t* packed = &m_Packed[3 * begin];
                WalkChunk(begin, end, from, to, inside, visit, [base, packed, begin](std::size_t f, std::int32_t* corners) {
                    const std::uint16_t* offsets = packed + 3 * (f - begin);
                    for (int j = 0; j < 3; ++j)
                        corners[j] = base + offsets[j];
                });
            } else {
                WalkChunk(begin, end, from, to, inside, visit, [this](std::size_t f, std::int32_t* corners) {
                    for (int j = 0; j < 3; ++j)
                        corners[j] = m_Faces[f].corners[j];
                });
            }
        }
    }

    /// The lowest and highest vertex used by the chunks that ForEachFace(from, to) walks, the
    /// highest being the vertex count when one of their corners is outside the vertices; the
    /// vertex count and 0 when it walks none.
    std::pair<std::size_t, std::size_t> Reach(std::size_t from, std::size_t to) const
    {
        std::pair<std::size_t, std::size_t> reach{m_VertexCount, 0};
        for (std::size_t k = 0; k < m_Lowest.size(); ++k)
            if (m_Lowest[k] < to && m_Highest[k] >= from)
                reach = {std::min(reach.first, m_Lowest[k]), std::max(reach.second, m_Highest[k])};
        return reach;
    }

private:
    static constexpr std::size_t ChunkFaces = 4096;

    // Whether chunk k's corners are in the packed copy: its vertices span less than 65536 and
    // all its corners are vertices.
    bool IsPacked(std::size_t k) const { return m_Highest[k] < m_VertexCount && m_Highest[k] - m_Lowest[k] < 65536; }

    // Calls visit for the faces begin .. end - 1 of one chunk that have a corner in from .. to - 1,
    // corners(f, c) putting face f's three corners into c; every face when inside says that all
    // the chunk's corners are in from .. to - 1.
    template <typename Visit, typename Corners>
    static void WalkChunk(std::size_t begin, std::size_t end, std::size_t from, std::size_t to, bool inside,
                          const Visit& visit, const Corners& cornersOf)
    {
        std::int32_t corners[3];
        if (inside) {
            for (std::size_t f = begin; f < end; ++f) {
                cornersOf(f, corners);
                visit(f, static_cast<const std::int32_t*>(corners), 7u);
            }
            return;
        }
        for (std::size_t f = begin; f < end; ++f) {
            cornersOf(f, corners);
            unsigned which = 0;
            for (int j = 0; j < 3; ++j) {
                const auto corner = static_cast<std::size_t>(corners[j]);
                if (corner >= from && corner < to)
                    which |= 1u << j;
            }
            if (which)
                visit(f, static_cast<const std::int32_t*>(corners), which);
        }
    }

    const Face* m_Faces;
    std::size_t m_FaceCount;
    std::size_t m_VertexCount;
    // The packed corners, face f's distances from its chunk's lowest vertex at 3 f .. 3 f + 2
    // (left unwritten for a chunk that is not packed); null when they are read in the faces.
    std::unique_ptr<std::uint16_t[]> m_Packed;
    std::vector<std::size_t> m_Lowest;
    std::vector<std::size_t> m_Highest;
    bool m_Valid = false;
};

} // namespace Tovo::Geometry
