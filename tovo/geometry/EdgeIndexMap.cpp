/*
 * Stores vertex pairs in two parallel arrays, keys and edge indices, and resolves collisions by
 * stepping to the next slot. The slot count stays a power of two, which lets a mask replace the
 * remainder. At least half the slots stay free, so every probe ends at a match or an empty slot.
 */
#include "tovo/geometry/EdgeIndexMap.h"

#include <algorithm>

namespace Tovo::Geometry {

namespace {

// No pair of vertex indices gives this key (the pair (-1, -1)).
constexpr uint64_t EmptyKey = ~uint64_t(0);
constexpr size_t SmallestTable = 16;

} // namespace

uint64_t EdgeIndexMap::Key(int a, int b)
{
    // Sorting makes the key independent of direction: (7, 3) and (3, 7) both put 3 in the high
    // half and 7 in the low half.
    const uint32_t low = static_cast<uint32_t>(std::min(a, b));
    const uint32_t high = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(low) << 32) | high;
}

size_t EdgeIndexMap::Slot(uint64_t key) const
{
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    // The mask keeps low bits, and those of the product depend on the larger vertex alone. Folding
    // in the high half lets the smaller vertex count too.
    h ^= h >> 32;
    return static_cast<size_t>(h) & (m_Keys.size() - 1);
}

void EdgeIndexMap::Reserve(size_t edges)
{
    // At most half the slots are used.
    size_t slotCount = SmallestTable;
    // For 10 edges, 20 slots are needed and doubling from 16 gives 32.
    while (slotCount < 2 * edges)
        slotCount *= 2;
    if (slotCount > m_Keys.size())
        Rehash(slotCount);
}

void EdgeIndexMap::Rehash(size_t slotCount)
{
    std::vector<uint64_t> keys(slotCount, EmptyKey);
    std::vector<int> edges(slotCount, -1);
    // The swap comes first because Slot masks with the size of m_Keys; the old entries need new
    // slots in the larger table.
    keys.swap(m_Keys);
    edges.swap(m_Edges);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == EmptyKey)
            continue;
        size_t slot = Slot(keys[i]);
        while (m_Keys[slot] != EmptyKey)
            slot = (slot + 1) & (m_Keys.size() - 1);
        m_Keys[slot] = keys[i];
        m_Edges[slot] = edges[i];
    }
}

int EdgeIndexMap::Find(int a, int b) const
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

void EdgeIndexMap::Insert(int a, int b, int edge)
{
    // A table of 16 slots takes 8 edges and doubles to 32 on the ninth. An empty one starts at 16.
    if (2 * (m_Count + 1) > m_Keys.size())
        Rehash(std::max(SmallestTable, 2 * m_Keys.size()));
    const uint64_t key = Key(a, b);
    size_t slot = Slot(key);
    while (m_Keys[slot] != EmptyKey)
        slot = (slot + 1) & (m_Keys.size() - 1);
    m_Keys[slot] = key;
    m_Edges[slot] = edge;
    ++m_Count;
}

} // namespace Tovo::Geometry
