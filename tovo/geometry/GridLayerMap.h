#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

/// Vertex indices of one level of a voxel surface, keyed by grid corner (x, y): a dense table
/// with a generation stamp per entry, so that emptying it for the next level costs nothing and
/// a look-up is one array access (the corner grid is (width + 1) × (height + 1)).
class GridLayerMap
{
public:
    /// Table for corners x = 0 .. width, y = 0 .. height; false when it cannot be had.
    bool Allocate(int width, int height);
    /// Forgets every entry.
    void Clear() { ++m_Generation; }
    /// The index stored for corner (x, y), or −1 when none.
    int Find(int x, int y) const
    {
        const std::size_t key = Key(x, y);
        return m_Stamps[key] == m_Generation ? m_Indices[key] : -1;
    }
    /// Stores index for corner (x, y).
    void Store(int x, int y, int index)
    {
        const std::size_t key = Key(x, y);
        m_Stamps[key] = m_Generation;
        m_Indices[key] = index;
    }

private:
    std::size_t Key(int x, int y) const
    {
        return static_cast<std::size_t>(y) * m_RowLength + static_cast<std::size_t>(x);
    }

    std::size_t m_RowLength = 0;
    std::uint32_t m_Generation = 1;
    std::vector<std::uint32_t> m_Stamps;
    std::vector<std::int32_t> m_Indices;
};

} // namespace Tovo::Geometry
