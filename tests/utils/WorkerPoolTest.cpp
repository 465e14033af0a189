#include "tovo/utils/ParallelSlabs.h"
#include "tovo/utils/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

using Tovo::Utils::ParallelSlabs;
using Tovo::Utils::WorkerPool;

// Waits (yielding) until ready() holds or ten seconds have gone by; whether it held.
template <typename Ready>
bool WaitFor(const Ready& ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// How often each index of 0 .. count - 1 was visited by slabs of a parallel loop.
struct Visits {
    explicit Visits(std::size_t count)
        : counts(count)
    {
    }
    void Add(std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i)
            ++counts[i];
    }
    bool EachOnce() const
    {
        for (const std::atomic<int>& count : counts)
            if (count != 1)
                return false;
        return true;
    }
    std::vector<std::atomic<int>> counts;
};

TEST(WorkerPool, HelpersRunTheWorkAtTheSameTimeAsTheCaller)
{
    // Every call of the work waits until all of them have started: only calls that run side
    // by side get past that, and Run returns only once each has ended.
    for (const std::size_t helpers : {std::size_t(1), std::size_t(3), std::size_t(6)}) {
        SCOPED_TRACE(helpers);
        std::atomic<std::size_t> started{0}, ended{0};
        std::atomic<bool> allMet{true};
        WorkerPool::Run(helpers, [&] {
            ++started;
            if (!WaitFor([&] { return started == helpers + 1; }))
                allMet = false;
            ++ended;
        });
        EXPECT_TRUE(allMet);
        EXPECT_EQ(started, helpers + 1);
        EXPECT_EQ(ended, helpers + 1);
    }
}

TEST(WorkerPool, LoopsInsideLoopsAndFromOtherThreadsVisitEveryIndexOnce)
{
    // Each slab of an outer loop runs an inner loop while the pool's threads are busy with the
    // outer one; two threads run such loops at the same time. No call may wait for threads that
    // never come, and every index of every loop is visited exactly once.
    constexpr std::size_t outer = 64, inner = 20000;
    const auto nested = [&](std::vector<Visits>& visits, Visits& outerVisits) {
        ParallelSlabs(outer, 1, [&](std::size_t from, std::size_t to) {
            outerVisits.Add(from, to);
            for (std::size_t k = from; k < to; ++k)
                ParallelSlabs(inner, 100, [&](std::size_t a, std::size_t b) { visits[k].Add(a, b); });
        });
    };
    std::vector<Visits> first, second;
    for (std::size_t k = 0; k < outer; ++k) {
        first.emplace_back(inner);
        second.emplace_back(inner);
    }
    Visits firstOuter(outer), secondOuter(outer);
    std::thread other([&] { nested(second, secondOuter); });
    nested(first, firstOuter);
    other.join();
    EXPECT_TRUE(firstOuter.EachOnce());
    EXPECT_TRUE(secondOuter.EachOnce());
    for (std::size_t k = 0; k < outer; ++k) {
        ASSERT_TRUE(first[k].EachOnce()) << k;
        ASSERT_TRUE(second[k].EachOnce()) << k;
    }
}

} // namespace
