#pragma once
// Undirected vertex pairs to edge indices in one flat table with open addressing: the edge
// lookup of mesh jobs that add edges while they look others up.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovo::Geometry {

class EdgeIndexMap
{
public:
    /// Room for this many edges without growing.
    void Reserve(size_t edges);
    /// The edge entered for the pair, in either order; -1 when there is none.
    int Find(int a, int b) const;
    /// Enters the edge of a pair that has none yet.
    void Insert(int a, int b, int edge);

private:
    static uint64_t Key(int a, int b);
    size_t Slot(uint64_t key) const;
    void Rehash(size_t slotCount);

    /// Per slot, the pair (smaller vertex high, larger low) or EmptyKey, and its edge.
    std::vector<uint64_t> m_Keys;
    std::vector<int> m_Edges;
    size_t m_Count = 0;
};

} // namespace Tovo::Geometry
