/*
 * Pins down how a list of ints grows, fills, shrinks and reports failure, with its array on the
 * heap or in a memory pool. Count and array are handled separately: SetCount changes the number,
 * MemoryAlloc sizes the array from that number, and AddConnection grows the array by itself. Items
 * and Prepare rely on this, reading and writing the raw array directly.
 */
#include "tovo/geometry/VertexConnections.h"
#include "tovo/utils/MemoryPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Tovo::Geometry::VertexConnections;
using Tovo::Utils::MemoryPool;

namespace {

std::vector<int> Items(const VertexConnections& list)
{
    return std::vector<int>(list.GetItems(), list.GetItems() + list.GetCount());
}

// A list with the given capacity holding 0, 1, ... count - 1.
void Prepare(VertexConnections& list, int count, int capacity)
{
    // MemoryAlloc takes its size from the count, so the count stands in for the capacity until the
    // array exists and is then lowered to the real number. Needs count <= capacity, or the loop
    // writes past the array.
    list.SetCount(capacity);
    ASSERT_TRUE(list.MemoryAlloc());
    for (int i = 0; i < count; ++i)
        list.GetItems()[i] = i;
    list.SetCount(count);
}

struct GrowthCase
{
    int added; // items per call: 1, 2 or 3
    int count;
    int capacity;
    // The cases follow one rule: the array grows once count + added reaches the capacity, to count
    // + added plus 10 spare slots, or plus 15 when three items are added. So 8 + 1 = 9 leaves 10
    // alone, 9 + 1 = 10 gives 20, and 7 + 3 = 10 gives 25.
    int expectedCapacity;
};

class VertexConnectionsGrowth : public ::testing::TestWithParam<std::tuple<bool, GrowthCase>>
{
};

TEST_P(VertexConnectionsGrowth, GrowsOnlyWhenNoSlotWouldStayFreeAndKeepsTheItems)
{
    const bool pooled = std::get<0>(GetParam());
    const GrowthCase c = std::get<1>(GetParam());
    MemoryPool pool(4096);
    VertexConnections list;
    if (pooled)
        list.SetPool(&pool);
    // With capacity 0 the list stays without an array, so the call below has to make the first
    // allocation.
    if (c.capacity > 0)
        Prepare(list, c.count, c.capacity);

    bool added = false;
    if (c.added == 1)
        added = list.AddConnection(100);
    else if (c.added == 2)
        added = list.AddConnection(100, 101);
    else
        added = list.AddConnection(100, 101, 102);
    ASSERT_TRUE(added);

    EXPECT_EQ(list.GetCapacity(), c.expectedCapacity);
    std::vector<int> expected;
    for (int i = 0; i < c.count; ++i)
        expected.push_back(i);
    for (int i = 0; i < c.added; ++i)
        expected.push_back(100 + i);
    EXPECT_EQ(Items(list), expected);
}

INSTANTIATE_TEST_SUITE_P(
    PoolAndHeap, VertexConnectionsGrowth,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(GrowthCase{1, 0, 0, 11}, GrowthCase{1, 8, 10, 10}, GrowthCase{1, 9, 10, 20},
                                         GrowthCase{2, 0, 0, 12}, GrowthCase{2, 7, 10, 10}, GrowthCase{2, 8, 10, 20},
                                         GrowthCase{3, 0, 0, 18}, GrowthCase{3, 6, 10, 10},
                                         GrowthCase{3, 7, 10, 25})));

TEST(VertexConnectionsAddConnections, AppendsSelectedItemsInOrderAndGrowsToTheExactCount)
{
    VertexConnections other;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(other.AddConnection(1000 + i));

    VertexConnections list;
    ASSERT_TRUE(list.AddConnection(7));
    const int capacity = list.GetCapacity();
    // An empty selection succeeds and must not touch the items or the capacity.
    EXPECT_TRUE(list.AddConnections(other, {0u, 0u}));
    EXPECT_EQ(Items(list), std::vector<int>{7});
    EXPECT_EQ(list.GetCapacity(), capacity);

    // Bits 1 and 3 of word 0, bit 2 of word 1 (item 34); the list needs 4 of 11 slots.
    EXPECT_TRUE(list.AddConnections(other, {0x0Au, 0x04u}));
    EXPECT_EQ(Items(list), (std::vector<int>{7, 1001, 1003, 1034}));
    EXPECT_EQ(list.GetCapacity(), capacity);

    // 32 + 8 = 40 bits select all of other. With the 4 items present that makes 44, more than the
    // 11 slots, and the array grows to exactly 44, without the spare slots AddConnection leaves.
    std::vector<uint32_t> all{0xFFFFFFFFu, 0xFFu};
    EXPECT_TRUE(list.AddConnections(other, all));
    EXPECT_EQ(list.GetCount(), 44);
    EXPECT_EQ(list.GetCapacity(), 44);
    EXPECT_EQ(list[43], 1039);
}

TEST(VertexConnectionsRemoveAt, RemovesAtLeastOneItemAndShiftsTheRest)
{
    struct Case
    {
        int index;
        int n;
        std::vector<int> expected;
    };
    // The first case asks for 0 items and still loses one, the same result as asking for 1.
    const std::vector<Case> cases{{1, 0, {5, 7}}, {1, 1, {5, 7}}, {0, 2, {7}}, {2, 1, {5, 6}}, {0, 3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RemoveAt(" << c.index << ", " << c.n << ")");
        VertexConnections list;
        ASSERT_TRUE(list.AddConnection(5, 6, 7));
        list.RemoveAt(c.index, c.n);
        EXPECT_EQ(Items(list), c.expected);
    }
    VertexConnections empty;
    empty.RemoveAt(0, 1);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(VertexConnectionsFailure, ExhaustedPoolLeavesTheListUnchanged)
{
    MemoryPool pool(16); // smaller than any grown array
    VertexConnections list;
    list.SetPool(&pool);
    EXPECT_FALSE(list.AddConnection(1));
    EXPECT_FALSE(list.AddConnection(1, 2));
    EXPECT_FALSE(list.AddConnection(1, 2, 3));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    // Five ints do not fit into the 16 bytes either; the capacity must stay 0 although the count
    // was set beforehand.
    list.SetCount(5);
    EXPECT_FALSE(list.MemoryAlloc());
    EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(VertexConnectionsCounts, HighValenceVertexKeepsMoreThan65535Items)
{
    // A fan of this many faces around one vertex overflowed 16-bit counts.
    MemoryPool pool(10000000);
    // The cast gives both entries one type, without which the loop's braced list cannot be
    // deduced.
    for (MemoryPool* usedPool : {static_cast<MemoryPool*>(nullptr), &pool}) {
        SCOPED_TRACE(usedPool ? "pool" : "heap");
        VertexConnections list;
        list.SetPool(usedPool);
        for (int i = 0; i < 70000; ++i)
            ASSERT_TRUE(list.AddConnection(i));
        EXPECT_EQ(list.GetCount(), 70000);
        // A 16-bit index would wrap 65536 to 0 and read the first item.
        EXPECT_EQ(list[65536], 65536);
        EXPECT_EQ(list[69999], 69999);
    }
}

TEST(VertexConnectionsTwoPass, MemoryAllocSizesFromCountsAndClearEmpties)
{
    MemoryPool pool(1024);
    std::vector<VertexConnections> lists(3);
    for (VertexConnections& list : lists) {
        list.SetPool(&pool);
        list.SetCount(4);
        ASSERT_TRUE(list.MemoryAlloc());
        EXPECT_EQ(list.GetCapacity(), 4);
        // Lowering the count keeps the array, so the slots can be filled afterwards: the write to
        // lists[1] below goes into this memory, and only then is the count raised.
        list.SetCount(0);
    }
    lists[1].GetItems()[0] = 9;
    lists[1].SetCount(1);
    EXPECT_EQ(lists[1][0], 9);

    VertexConnections heap;
    ASSERT_TRUE(heap.AddConnection(1, 2));
    VertexConnections moved(std::move(heap));
    EXPECT_EQ(Items(moved), (std::vector<int>{1, 2}));
    // Unlike SetCount(0), Clear also gives up the array: the capacity drops to 0 and the pointer
    // becomes null.
    moved.Clear();
    EXPECT_EQ(moved.GetCount(), 0);
    EXPECT_EQ(moved.GetCapacity(), 0);
    EXPECT_EQ(moved.GetItems(), nullptr);
}

} // namespace
