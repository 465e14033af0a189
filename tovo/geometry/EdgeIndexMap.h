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
        if (slotCount > m_Slots.size())
            Rehash(slotCount);
    }

    /// The edge entered for the pair, in either order; -1 when there is none.
    int Find(int a, int b) const
    {
        if (m_Slots.empty())
            return -1;
        const uint64_t key = Key(a, b);
        for (size_t slot = Home(key);; slot = (slot + 1) & (m_Slots.size() - 1)) {
            if (m_Slots[slot].key == key)
                return m_Slots[slot].edge;
            if (m_Slots[slot].key == EmptyKey)
                return -1;
        }
    }

    /// Enters the edge of a pair that has none yet.
    void Insert(int a, int b, int edge)
    {
        if (2 * (m_Count + 1) > m_Slots.size())
            Rehash(std::max(SmallestTable, 2 * m_Slots.size()));
        Place(Key(a, b), edge);
        ++m_Count;
    }

    /// Enters the pairs of edges[first] onwards (firstVertex, secondVertex) as edges first
    /// onwards; none of them may be entered yet. They are placed in the order of their slots, so
    /// that a table much larger than the cache is written front to back instead of at random.
    template <typename Edge> void InsertInSlotOrder(const std::vector<Edge>& edges, size_t first)
    {
        if (first >= edges.size())
            return;
        Reserve(m_Count + (edges.size() - first));
        // Buckets of consecutive slots, few enough that the bucket fronts stay in the cache.
        size_t shift = 0;
        while ((m_Slots.size() >> shift) > BucketCount)
            ++shift;
        std::vector<uint32_t> starts((m_Slots.size() >> shift) + 1, 0);
        for (size_t e = first; e < edges.size(); ++e)
            ++starts[(Home(Key(edges[e].firstVertex, edges[e].secondVertex)) >> shift) + 1];
        for (size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        std::vector<uint32_t> order(edges.size() - first);
        for (size_t e = first; e < edges.size(); ++e) {
            const size_t bucket = Home(Key(edges[e].firstVertex, edges[e].secondVertex)) >> shift;
            order[starts[bucket]++] = static_cast<uint32_t>(e);
        }
        for (uint32_t e : order)
            Place(Key(edges[e].firstVertex, edges[e].secondVertex), static_cast<int>(e));
        m_Count += order.size();
    }

private:
    static constexpr size_t BucketCount = 4096;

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

    /// A pair's key (EmptyKey: free) next to its edge, so that a lookup reads one cache line.
    struct Entry
    {
        uint64_t key = EmptyKey;
        int edge = -1;
    };

    size_t Home(uint64_t key) const
    {
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
        return static_cast<size_t>(h) & (m_Slots.size() - 1);
    }

    void Place(uint64_t key, int edge)
    {
        size_t slot = Home(key);
        while (m_Slots[slot].key != EmptyKey)
            slot = (slot + 1) & (m_Slots.size() - 1);
        m_Slots[slot] = {key, edge};
    }

    void Rehash(size_t slotCount)
    {
        std::vector<Entry> previous(slotCount);
        previous.swap(m_Slots);
        for (const Entry& entry : previous) {
            if (entry.key != EmptyKey)
                Place(entry.key, entry.edge);
        }
    }

    std::vector<Entry> m_Slots;
    size_t m_Count = 0;
};

} // namespace Tovo::Geometry
