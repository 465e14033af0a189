#pragma once
// Undirected vertex pairs to edge indices in one flat table with open addressing: the edge
// lookup of mesh jobs that add edges while they look others up.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

class EdgeIndexMap
{
public:
    /// Room for this many edges without growing.
    void Reserve(size_t edges)
    {
        // At most half the slots are used.
        size_t slotCount = SmallestTable;
        while (slotCount < 2 * edges)
            slotCount *= 2;
        if (slotCount > m_Keys.size())
            Rehash(slotCount);
    }

    /// The edge entered for the pair, in either order; -1 when there is none.
    int Find(int a, int b) const
    {
        if (m_Keys.empty())
            return -1;
        const uint64_t key = Key(a, b);
        for (size_t slot = Slot(key);; slot = (slot + 1) & (m_Keys.size() - 1)) {
            if (m_Keys[slot] == key)
                return m_Edges[slot];
            if (m_Keys[slot] == EmptyKey)
                return -1;
        }
    }

    /// Enters the edge of a pair that has none yet.
    void Insert(int a, int b, int edge)
    {
        if (2 * (m_Count + 1) > m_Keys.size())
            Rehash(std::max(SmallestTable, 2 * m_Keys.size()));
        Place(Key(a, b), edge);
        ++m_Count;
    }

private:
    /// No pair of vertex indices gives this key (the pair (-1, -1)).
    static constexpr uint64_t EmptyKey = ~uint64_t(0);
    static constexpr size_t SmallestTable = 16;

    /// The smaller vertex in the high half, the larger in the low half.
    static uint64_t Key(int a, int b)
    {
        const uint32_t low = static_cast<uint32_t>(std::min(a, b));
        const uint32_t high = static_cast<uint32_t>(std::max(a, b));
        return (static_cast<uint64_t>(low) << 32) | high;
    }

    size_t Slot(uint64_t key) const
    {
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
        return static_cast<size_t>(h) & (m_Keys.size() - 1);
    }

    void Place(uint64_t key, int edge)
    {
        size_t slot = Slot(key);
        while (m_Keys[slot] != EmptyKey)
            slot = (slot + 1) & (m_Keys.size() - 1);
        m_Keys[slot] = key;
        m_Edges[slot] = edge;
    }

    void Rehash(size_t slotCount)
    {
        std::vector<uint64_t> keys(slotCount, EmptyKey);
        std::vector<int> edges(slotCount, -1);
        keys.swap(m_Keys);
        edges.swap(m_Edges);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != EmptyKey)
                Place(keys[i], edges[i]);
        }
    }

    /// Per slot, the pair's key or EmptyKey, and its edge.
    std::vector<uint64_t> m_Keys;
    std::vector<int> m_Edges;
    size_t m_Count = 0;
};

} // namespace Tovo::Geometry
