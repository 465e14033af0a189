/*
 * Checks how MemoryPool hands out pieces of fixed-size blocks, seen through the returned addresses
 * and GetBlockCount. A request may fill a block exactly but not exceed it.
 */
#include "tovo/utils/MemoryPool.h"

#include <gtest/gtest.h>

using Tovo::Utils::MemoryPool;

TEST(MemoryPoolAlloc, RequestAboveBlockSizeGivesNullAndTakesNoBlock)
{
    MemoryPool pool(64);
    EXPECT_EQ(pool.Alloc(65), nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 0);
}

TEST(MemoryPoolAlloc, TwoHalvesShareABlockAndAThirdStartsANewOne)
{
    MemoryPool pool(64);
    char* first = static_cast<char*>(pool.Alloc(32));
    char* second = static_cast<char*>(pool.Alloc(32));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The pieces lie side by side with no gap or header, so 32 + 32 fills the 64 bytes and the
    // third request needs a new block.
    EXPECT_EQ(second, first + 32);
    EXPECT_EQ(pool.GetBlockCount(), 1);
    char* third = static_cast<char*>(pool.Alloc(32));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 2);
    // Every byte handed out is usable (ASan checks the bounds).
    std::memset(first, 1, 32);
    std::memset(second, 2, 32);
    std::memset(third, 3, 32);
    EXPECT_EQ(first[31], 1);
}

TEST(MemoryPoolRelease, ResetAndFreeAllDropEveryBlockAndAllowReuse)
{
    MemoryPool pool(16);
    ASSERT_NE(pool.Alloc(16), nullptr);
    // The first request filled its 16-byte block, so this one opens a second and Reset has two to
    // drop.
    ASSERT_NE(pool.Alloc(8), nullptr);
    pool.Reset();
    EXPECT_EQ(pool.GetBlockCount(), 0);
    ASSERT_NE(pool.Alloc(16), nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 1);
    pool.FreeAll();
    EXPECT_EQ(pool.GetBlockCount(), 0);
    EXPECT_NE(pool.Alloc(4), nullptr);
}
