#pragma once
// Running a loop over an index range as slabs on parallel threads.

#include "tovo/utils/Platform.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace Tovo::Utils {

/// Calls body(from, to) for consecutive slabs covering 0 .. count, each on a thread of its own
/// (at most one per core the process may use, at most 8), or once on the calling thread when count is below
/// twice minimumPerSlab. The slabs must not write to shared data; their results do not depend
/// on how the range is split.
template <typename Body>
void ParallelSlabs(std::size_t count, std::size_t minimumPerSlab, const Body& body)
{
    const std::size_t cores = Platform::WorkerThreads();
    const std::size_t slabs = std::min(cores, count / std::max<std::size_t>(minimumPerSlab, 1));
    if (slabs <= 1) {
        body(std::size_t(0), count);
        return;
    }
    const std::size_t size = (count + slabs - 1) / slabs;
    std::vector<std::thread> threads;
    threads.reserve(slabs - 1);
    for (std::size_t s = 1; s < slabs; ++s) {
        const std::size_t from = std::min(count, s * size);
        const std::size_t to = std::min(count, (s + 1) * size);
        try {
            threads.emplace_back([&body, from, to] { body(from, to); });
        } catch (const std::system_error&) {
            body(from, to); // no thread to be had: this slab runs here
        }
    }
    body(std::size_t(0), std::min(count, size));
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace Tovo::Utils
