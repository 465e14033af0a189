#pragma once
#include <cstdint>
#include <vector>

namespace Tovo::Utils {
class MemoryPool;
}

namespace Tovo::Geometry {

/// Adjacency list of one mesh vertex: the indices of the faces or vertices connected to it.
/// Item arrays come from a MemoryPool when one is set (never freed one by one) and from
/// the heap otherwise (owned by the record).
class VertexConnections
{
public:
    /// Creates an empty list with heap storage.
    VertexConnections() = default;
    /// Frees a heap array.
    ~VertexConnections();

    VertexConnections(VertexConnections&& other) noexcept;
    VertexConnections& operator=(VertexConnections&& other) noexcept;
    VertexConnections(const VertexConnections&) = delete;
    VertexConnections& operator=(const VertexConnections&) = delete;

    /// Takes later item arrays from the pool (null: heap).
    void SetPool(Utils::MemoryPool* pool) { m_Pool = pool; }

    /// Appends one item; false (list unchanged) when a larger array cannot be had.
    bool AddConnection(int a);
    /// Appends two items; false (list unchanged) when a larger array cannot be had.
    bool AddConnection(int a, int b);
    /// Appends three items; false (list unchanged) when a larger array cannot be had.
    bool AddConnection(int a, int b, int c);
    /// Appends the other list's items whose bit is set (bit i: bit i % 32 of word i / 32).
    bool AddConnections(const VertexConnections& other, const std::vector<uint32_t>& bits);
    /// Makes the capacity at least the count with a fresh array; old items are not kept.
    bool MemoryAlloc();
    /// Removes n items (at least 1) at index by moving the later ones down.
    void RemoveAt(int index, int n);
    /// Frees a heap array; no items, count and capacity 0.
    void Clear();

    /// Number of items.
    int GetCount() const { return m_Count; }
    /// Sets the count directly (two-pass filling: counts first, then MemoryAlloc, then items).
    void SetCount(int count) { m_Count = count; }
    /// Number of items the array can hold.
    int GetCapacity() const { return m_Capacity; }
    /// The item array (null while the capacity is 0).
    int* GetItems() { return m_Items; }
    /// The item array (null while the capacity is 0).
    const int* GetItems() const { return m_Items; }
    /// Item at index (no range check).
    int operator[](int index) const { return m_Items[index]; }

private:
    int* AllocateItems(int capacity) const;
    bool Grow(int capacity, const char* poolMessage, const char* heapMessage);
    void FreeHeapItems();

    Utils::MemoryPool* m_Pool = nullptr;
    int* m_Items = nullptr;
    // 32-bit counts: high-valence vertices of untrusted meshes can exceed 65535 entries.
    int m_Count = 0;
    int m_Capacity = 0;
};

} // namespace Tovo::Geometry
