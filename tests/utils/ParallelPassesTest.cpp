#include "tests/support/CoreBinding.h"

#include "tovo/utils/ParallelPasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Tovo::Utils::ParallelPasses;

// What a run of passes saw: per slab, the passes started and done, and the first fault found.
struct PassLog {
    explicit PassLog(std::size_t slabs)
        : started(slabs)
        , done(slabs)
    {
    }
    std::vector<std::atomic<int>> started;
    std::vector<std::atomic<int>> done;
    std::atomic<bool> faulty{false};
    std::string fault;
    void Fault(const std::string& what)
    {
        if (!faulty.exchange(true))
            fault = what;
    }
};

// Runs the passes and checks, as each starts, that its slab's earlier passes are done, that
// every slab it reads and every slab that reads it is done with the pass before and has not
// started the pass after.
void RunChecked(std::size_t slabs, int passes, const std::vector<std::pair<std::size_t, std::size_t>>& reads, PassLog& log)
{
    ParallelPasses(
        slabs, passes, [&](std::size_t s) { return reads[s]; },
        [&](std::size_t s, int pass) {
            if (log.started[s].fetch_add(1) != pass || log.done[s].load() != pass)
                log.Fault("slab " + std::to_string(s) + " pass " + std::to_string(pass) + " out of turn");
            for (std::size_t t = 0; t < slabs; ++t) {
                const bool sReadsT = t >= reads[s].first && t <= reads[s].second;
                const bool tReadsS = s >= reads[t].first && s <= reads[t].second;
                if (t == s || (!sReadsT && !tReadsS))
                    continue;
                if (log.done[t].load() < pass || log.started[t].load() > pass + 1)
                    log.Fault("slab " + std::to_string(s) + " pass " + std::to_string(pass) + " beside slab " +
                              std::to_string(t) + " at pass " + std::to_string(log.started[t].load()));
            }
            // A little work, so that the threads overlap.
            volatile unsigned spin = 0;
            for (unsigned i = 0; i < 2000u * (1 + s % 3); ++i)
                spin = spin + i;
            log.done[s].fetch_add(1);
        });
}

TEST(ParallelPasses, EachPassWaitsForTheSlabsItReadsAndThoseThatReadIt)
{
    // Slabs reading their neighbours (two back, one on), slabs reading far away (slab 5 reads
    // 30 .. 40, which only it reads as far as it is concerned), a slab reading every slab and a
    // slab reading none: every pass of every slab runs once, in turn, beside no slab it shares
    // vertices with that is a pass behind or two ahead, on any number of cores.
    constexpr std::size_t slabs = 120;
    std::vector<std::pair<std::size_t, std::size_t>> local(slabs), mixed(slabs);
    for (std::size_t s = 0; s < slabs; ++s)
        local[s] = mixed[s] = {s < 2 ? 0 : s - 2, std::min(slabs - 1, s + 1)};
    mixed[5] = {30, 40};
    mixed[60] = {0, slabs - 1};
    mixed[61] = {61, 61};
    for (const auto* reads : {&local, &mixed}) {
        SCOPED_TRACE(reads == &local ? "neighbours" : "mixed");
#if defined(__linux__)
        for (const std::size_t cores : {std::size_t(1), std::size_t(3), std::size_t(8)}) {
            Tovo::Test::CoreBinding binding(cores);
            ASSERT_TRUE(binding.Bound());
            SCOPED_TRACE(testing::Message() << binding.Cores() << " cores");
#else
        {
#endif
            for (const int passes : {1, 7}) {
                PassLog log(slabs);
                RunChecked(slabs, passes, *reads, log);
                EXPECT_FALSE(log.faulty) << log.fault;
                for (std::size_t s = 0; s < slabs; ++s)
                    ASSERT_EQ(log.done[s].load(), passes) << s;
            }
        }
    }
}

TEST(ParallelPasses, NoSlabsOrNoPassesCallNothing)
{
    int calls = 0;
    const auto reads = [](std::size_t s) { return std::make_pair(s, s); };
    ParallelPasses(0, 3, reads, [&](std::size_t, int) { ++calls; });
    ParallelPasses(5, 0, reads, [&](std::size_t, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

} // namespace
