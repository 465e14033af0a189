// The edge lookup by vertex pair: either order finds the edge, pairs never entered are not
// found, and the answers survive the table's growth, against an ordered map of the same pairs.
#include "tovo/geometry/EdgeIndexMap.h"
#include "tovo/math/MeshEdge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using Tovo::Geometry::EdgeIndexMap;

TEST(EdgeIndexMap, FindsEveryPairInEitherOrderThroughGrowth)
{
    for (const size_t reserved : {size_t(0), size_t(5000)}) {
        SCOPED_TRACE(reserved);
        EdgeIndexMap map;
        map.Reserve(reserved);
        std::map<std::pair<int, int>, int> expected;
        std::mt19937 random(7);
        // Vertex indices up to the largest an index can be, and a crowded low range.
        std::uniform_int_distribution<int> wide(0, 0x7FFFFFFF);
        std::uniform_int_distribution<int> narrow(0, 120);
        for (int edge = 0; edge < 3000; ++edge) {
            std::uniform_int_distribution<int>& pick = edge % 2 == 0 ? wide : narrow;
            const int a = pick(random);
            const int b = pick(random);
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            if (expected.count(key) != 0)
                continue;
            EXPECT_EQ(map.Find(b, a), -1);
            map.Insert(a, b, edge);
            expected[key] = edge;
        }
        for (const auto& [key, edge] : expected) {
            EXPECT_EQ(map.Find(key.first, key.second), edge);
            EXPECT_EQ(map.Find(key.second, key.first), edge);
        }
        for (int a = 0; a <= 120; ++a) {
            for (int b = 0; b <= 120; ++b) {
                const auto it = expected.find({std::min(a, b), std::max(a, b)});
                EXPECT_EQ(map.Find(a, b), it == expected.end() ? -1 : it->second);
            }
        }
    }
    EXPECT_EQ(EdgeIndexMap().Find(0, 1), -1);
}

// Edges entered in bulk after others entered one by one (the bulk grows the table, or it was
// reserved); ranges that start at or past the end enter nothing.
TEST(EdgeIndexMap, BulkInsertInSlotOrderFindsEveryPairWithTheSingleOnes)
{
    for (const size_t reserved : {size_t(0), size_t(20000)}) {
        SCOPED_TRACE(reserved);
        std::vector<Tovo::Math::MeshEdge> edges;
        std::map<std::pair<int, int>, int> expected;
        std::mt19937 random(11);
        std::uniform_int_distribution<int> wide(0, 0x7FFFFFFF);
        std::uniform_int_distribution<int> narrow(0, 150);
        while (edges.size() < 12000) {
            std::uniform_int_distribution<int>& pick = edges.size() % 3 == 0 ? wide : narrow;
            const int a = pick(random);
            const int b = pick(random);
            if (a == b || !expected.emplace(std::make_pair(std::min(a, b), std::max(a, b)), int(edges.size())).second)
                continue;
            edges.emplace_back(a, b);
        }
        EdgeIndexMap map;
        map.Reserve(reserved);
        const size_t single = 300;
        for (size_t e = 0; e < single; ++e)
            map.Insert(edges[e].secondVertex, edges[e].firstVertex, int(e));
        map.InsertInSlotOrder(edges, single);
        map.InsertInSlotOrder(edges, edges.size());
        map.InsertInSlotOrder(edges, edges.size() + 5);
        for (const auto& [key, edge] : expected) {
            EXPECT_EQ(map.Find(key.first, key.second), edge);
            EXPECT_EQ(map.Find(key.second, key.first), edge);
        }
        for (int a = 0; a <= 150; ++a) {
            for (int b = 0; b <= 150; ++b) {
                const auto it = expected.find({std::min(a, b), std::max(a, b)});
                EXPECT_EQ(map.Find(a, b), it == expected.end() ? -1 : it->second);
            }
        }
        // Entered afterwards one by one, still found with the rest.
        map.Insert(0x7FFFFFFF, 0x7FFFFFFE, 99999);
        EXPECT_EQ(map.Find(0x7FFFFFFE, 0x7FFFFFFF), 99999);
        EXPECT_EQ(map.Find(edges[5].firstVertex, edges[5].secondVertex), 5);
    }
}

} // namespace
