/*
 * Keeps a growable int array whose storage comes from a memory pool or from the heap, depending on
 * whether a pool is set. Appending goes through Grow, which replaces the array when room runs
 * short, while MemoryAlloc serves callers that set the count first and fill the items afterwards.
 * Only heap arrays are deleted; a pool array is just forgotten.
 */
#include "tovo/geometry/VertexConnections.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/MemoryPool.h"

#include <climits>
#include <cstring>
#include <new>
#include <utility>

namespace Tovo::Geometry {

VertexConnections::~VertexConnections()
{
    FreeHeapItems();
}

VertexConnections::VertexConnections(VertexConnections&& other) noexcept
    : m_Pool(other.m_Pool)
    , m_Items(std::exchange(other.m_Items, nullptr))
    , m_Count(std::exchange(other.m_Count, 0))
    , m_Capacity(std::exchange(other.m_Capacity, 0))
{
}

VertexConnections& VertexConnections::operator=(VertexConnections&& other) noexcept
{
    if (this != &other) {
        // The old array must go before m_Pool is overwritten, because FreeHeapItems looks at the
        // current pool to decide whether to delete.
        FreeHeapItems();
        m_Pool = other.m_Pool;
        m_Items = std::exchange(other.m_Items, nullptr);
        m_Count = std::exchange(other.m_Count, 0);
        m_Capacity = std::exchange(other.m_Capacity, 0);
    }
    return *this;
}

int* VertexConnections::AllocateItems(int capacity) const
{
    if (capacity < 0)
        return nullptr;
    if (m_Pool) {
        // The pool counts bytes in an int; larger requests fail like an exhausted pool.
        if (static_cast<long long>(capacity) * static_cast<long long>(sizeof(int)) > INT_MAX)
            return nullptr;
        return static_cast<int*>(m_Pool->Alloc(capacity * static_cast<int>(sizeof(int))));
    }
    return new (std::nothrow) int[static_cast<size_t>(capacity)];
}

// The decision rests on the pool set now, not on where the array came from, so a pool has to be
// chosen while the list holds no array.
void VertexConnections::FreeHeapItems()
{
    if (!m_Pool)
        delete[] m_Items;
    m_Items = nullptr;
}

bool VertexConnections::Grow(int capacity, const char* poolMessage, const char* heapMessage)
{
    // The new array is obtained and filled before the old one is released, so a failed allocation
    // leaves items, count and capacity as they were.
    int* items = AllocateItems(capacity);
    if (!items) {
        Utils::WriteLog("%s", m_Pool ? poolMessage : heapMessage);
        return false;
    }
    if (m_Count > 0)
        std::memcpy(items, m_Items, static_cast<size_t>(m_Count) * sizeof(int));
    FreeHeapItems();
    m_Items = items;
    m_Capacity = capacity;
    return true;
}

bool VertexConnections::AddConnection(int a)
{
    // The comparison keeps one slot spare. An empty list grows to 11, takes ten items, and grows
    // to 21 on the eleventh.
    if (m_Count + 1 >= m_Capacity
        && !Grow(m_Count + 11, "VertexConnections::AddConnection memory error 12",
                 "VertexConnections::AddConnection memory error 11"))
        return false;
    m_Items[m_Count++] = a;
    return true;
}

bool VertexConnections::AddConnection(int a, int b)
{
    if (m_Count + 2 >= m_Capacity
        && !Grow(m_Count + 12, "VertexConnections::AddConnection memory error 22",
                 "VertexConnections::AddConnection memory error 21"))
        return false;
    m_Items[m_Count++] = a;
    m_Items[m_Count++] = b;
    return true;
}

bool VertexConnections::AddConnection(int a, int b, int c)
{
    if (m_Count + 3 >= m_Capacity
        && !Grow(m_Count + 18, "VertexConnections::AddConnection memory error 32",
                 "VertexConnections::AddConnection memory error 31"))
        return false;
    m_Items[m_Count++] = a;
    m_Items[m_Count++] = b;
    m_Items[m_Count++] = c;
    return true;
}

bool VertexConnections::AddConnections(const VertexConnections& other, const std::vector<uint32_t>& bits)
{
    auto isSelected = [&bits](int i) {
        // Item 37 is looked up as bit 5 of word 1. Items beyond the end of bits count as not
        // selected, so a short bit vector is allowed.
        const size_t word = static_cast<size_t>(i) / 32;
        return word < bits.size() && ((bits[word] >> (i % 32)) & 1u) != 0;
    };
    // Counting the selected items first lets the array grow at most once, to exactly the size
    // needed.
    int needed = m_Count;
    for (int i = 0; i < other.m_Count; ++i) {
        if (isSelected(i))
            ++needed;
    }
    if (needed > m_Capacity
        && !Grow(needed, "VertexConnections::AddConnections memory error vc2",
                 "VertexConnections::AddConnections memory error vc1"))
        return false;
    for (int i = 0; i < other.m_Count; ++i) {
        if (isSelected(i))
            m_Items[m_Count++] = other.m_Items[i];
    }
    return true;
}

bool VertexConnections::MemoryAlloc()
{
    // The count can exceed the capacity here after SetCount. The fresh array is not initialised,
    // so the caller has to fill it. On failure the count keeps its value while the array is null,
    // so the result must be checked before any item is touched.
    if (m_Capacity >= m_Count)
        return true;
    FreeHeapItems();
    m_Capacity = 0;
    m_Items = AllocateItems(m_Count);
    if (!m_Items) {
        Utils::WriteLog("VertexConnections::MemoryAlloc memory error 1");
        return false;
    }
    m_Capacity = m_Count;
    return true;
}

void VertexConnections::RemoveAt(int index, int n)
{
    if (m_Count == 0)
        return;
    if (n < 1)
        n = 1;
    if (index < 0 || index >= m_Count)
        return;
    // Clipping n keeps the move inside the array: with 5 items, index 3 and n 10, n becomes 2,
    // nothing is moved and 3 items remain. The capacity does not shrink.
    if (n > m_Count - index)
        n = m_Count - index;
    std::memmove(m_Items + index, m_Items + index + n,
                 static_cast<size_t>(m_Count - index - n) * sizeof(int));
    m_Count -= n;
}

void VertexConnections::Clear()
{
    // The pool setting survives, so later appends draw from the same source as before.
    FreeHeapItems();
    m_Count = 0;
    m_Capacity = 0;
}

} // namespace Tovo::Geometry
