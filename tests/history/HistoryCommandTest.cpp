// Command ids are handed out to commands made on several threads at once (the batch jobs make
// their history on workers): each id is given once, and none is 0.
#include "tests/history/HistoryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace Tovo::History::Test {
namespace {

TEST(HistoryCommandIds, CommandsMadeOnSeveralThreadsAtOnceEachGetTheirOwnId)
{
    constexpr int kThreads = 8;
    constexpr int kCommandsEach = 20000;
    std::vector<std::vector<std::uint32_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&ids, t] {
            Trace trace;
            ids[t].reserve(kCommandsEach);
            for (int i = 0; i < kCommandsEach; ++i) {
                auto command = std::make_unique<RecordingCommand>("c", &trace);
                ids[t].push_back(command->GetId());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::uint32_t> all;
    for (const auto& each : ids)
        all.insert(all.end(), each.begin(), each.end());
    ASSERT_EQ(all.size(), std::size_t(kThreads) * kCommandsEach);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 0);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id was given twice";
}

} // namespace
} // namespace Tovo::History::Test
