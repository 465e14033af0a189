#pragma once
// Running a loop over an index range as slabs on parallel threads.

#include "tovo/utils/Platform.h"
#include "tovo/utils/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace Tovo::Utils {

/// Calls body(from, to) for consecutive slabs covering 0 .. count on parallel threads (the
/// calling one and the pool's, at most one per core the process may use), or once on the
/// calling thread when count is below twice minimumPerSlab. There are up to four slabs a thread,
/// each taken by the next thread that is free, so that a thread the system keeps waiting while
/// the cores are busy holds up the others for one small slab rather than for its whole share of
/// the range. The slabs must not write to shared data; their results do not depend on how the
/// range is split.
template <typename Body>
void ParallelSlabs(std::size_t count, std::size_t minimumPerSlab, const Body& body)
{
    constexpr std::size_t slabsPerThread = 4;
    const std::size_t cores = Platform::WorkerThreads();
    const std::size_t most = count / std::max<std::size_t>(minimumPerSlab, 1);
    const std::size_t threadCount = std::min(cores, most);
    if (threadCount <= 1) {
        body(std::size_t(0), count);
        return;
    }
    const std::size_t slabs = std::min(most, threadCount * slabsPerThread);
    const std::size_t size = (count + slabs - 1) / slabs;
    std::atomic<std::size_t> next{0};
    WorkerPool::Run(threadCount - 1, [&] {
        for (std::size_t s = next++; s < slabs; s = next++) {
            const std::size_t from = std::min(count, s * size);
            const std::size_t to = std::min(count, (s + 1) * size);
            if (from < to)
                body(from, to);
        }
    });
}

} // namespace Tovo::Utils
