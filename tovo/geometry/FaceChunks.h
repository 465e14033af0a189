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
    /// keep (twelve bytes a face, where a record takes 28), which costs memory and one more
    /// write of the corners but lets walks that read only the corners, many times over, move
    /// less than half the bytes.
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
            const std::size_t end = std::min(m_FaceCount, (k + 1) * ChunkFaces);
            if (m_Lowest[k] >= from && m_Highest[k] < to) {
                for (std::size_t f = k * ChunkFaces; f < end; ++f)
                    visit(f, CornersOf(f), 7u);
                continue;
            }
            for (std::size_t f = k * ChunkFaces; f < end; ++f) {
                const std::int32_t* corners = CornersOf(f);
                unsigned which = 0;
                for (int j = 0; j < 3; ++j) {
                    const auto corner = static_cast<std::size_t>(corners[j]);
                    if (corner >= from && corner < to)
                        which |= 1u << j;
                }
                if (which)
                    visit(f, corners, which);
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

    // The three corners of face f.
    const std::int32_t* CornersOf(std::size_t f) const
    {
        return m_Packed ? &m_Packed[3 * f] : m_Faces[f].corners;
    }

    const Face* m_Faces;
    std::size_t m_FaceCount;
    std::size_t m_VertexCount;
    // The packed corners, face f's at 3 f .. 3 f + 2; null when they are read in the faces.
    std::unique_ptr<std::int32_t[]> m_Packed;
    std::vector<std::size_t> m_Lowest;
    std::vector<std::size_t> m_Highest;
    bool m_Valid = false;
};

} // namespace Tovo::Geometry
