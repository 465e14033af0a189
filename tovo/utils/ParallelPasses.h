#pragma once
// Running several passes over slabs on parallel threads, each slab going on to its next pass as
// soon as the slabs it reads and the slabs that read it are done with the pass before, so that a
// slab's data is taken up again by its next pass while it is still in the caches.

#include "tovo/utils/Platform.h"
#include "tovo/utils/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Tovo::Utils {

/// Calls body(slab, pass) for every slab 0 .. slabs - 1 and pass 0 .. passes - 1 on parallel
/// threads (the calling one and the pool's, at most one per core the process may use). reads(s)
/// gives the first and last slab whose results of the pass before a pass of slab s reads (slab
/// s itself may be left out). Pass p of slab s starts once pass p - 1 has returned for the slabs
/// it reads and for those that read it, so that a pass may write over what its slab made two
/// passes before. The calls are taken in an order where every call waits only for calls taken
/// before it, so that threads the pool cannot lend only slow the job down.
template <typename Reads, typename Body>
void ParallelPasses(std::size_t slabs, int passes, const Reads& reads, const Body& body)
{
    if (slabs == 0 || passes <= 0)
        return;
    // The slabs each slab waits for: those it reads and those that read it, itself included.
    std::vector<std::pair<std::size_t, std::size_t>> waits(slabs);
    for (std::size_t s = 0; s < slabs; ++s)
        waits[s] = {s, s};
    for (std::size_t s = 0; s < slabs; ++s) {
        const auto [first, last] = reads(s);
        for (std::size_t t = std::min(first, s); t <= std::max(last, s) && t < slabs; ++t) {
            waits[s] = {std::min(waits[s].first, t), std::max(waits[s].second, t)};
            waits[t] = {std::min(waits[t].first, s), std::max(waits[t].second, s)};
        }
    }
    // Pass p of slab s is taken in the order of s + p * lag, where lag is beyond every slab a
    // slab waits for, so that the calls it waits for are taken before it; and one slab further,
    // so that they are mostly done when it is taken.
    const auto count = static_cast<std::size_t>(passes);
    std::size_t lag = 1;
    for (std::size_t s = 0; s < slabs; ++s)
        lag = std::max(lag, waits[s].second - s + 2);
    std::vector<std::pair<std::size_t, int>> order;
    order.reserve(slabs * count);
    for (std::size_t key = 0; key < slabs + (count - 1) * lag; ++key)
        for (std::size_t p = 0; p < count && p * lag <= key; ++p)
            if (key - p * lag < slabs)
                order.emplace_back(key - p * lag, static_cast<int>(p));
    // The number of passes each slab has done.
    std::vector<std::atomic<int>> done(slabs);
    for (auto& passesDone : done)
        passesDone.store(0, std::memory_order_relaxed);
    // A thread whose call must wait spins a little, then sleeps until a call is done, so that on
    // a busy machine it leaves its core to the threads it waits for.
    std::atomic<std::size_t> next{0};
    std::mutex sleeping;
    std::condition_variable wake;
    std::atomic<int> sleepers{0};
    const auto ready = [&](std::size_t slab, int pass) {
        for (std::size_t t = waits[slab].first; t <= waits[slab].second; ++t)
            if (done[t].load(std::memory_order_seq_cst) < pass)
                return false;
        return true;
    };
    const std::size_t threadCount = std::min(Platform::WorkerThreads(), slabs);
    WorkerPool::Run(threadCount - 1, [&] {
        for (std::size_t i = next++; i < order.size(); i = next++) {
            const std::size_t slab = order[i].first;
            const int pass = order[i].second;
            for (int spin = 0; spin < 64 && !ready(slab, pass); ++spin)
                std::this_thread::yield();
            if (!ready(slab, pass)) {
                std::unique_lock<std::mutex> lock(sleeping);
                sleepers.fetch_add(1, std::memory_order_seq_cst);
                wake.wait(lock, [&] { return ready(slab, pass); });
                sleepers.fetch_sub(1, std::memory_order_relaxed);
            }
            body(slab, pass);
            done[slab].store(pass + 1, std::memory_order_seq_cst);
            if (sleepers.load(std::memory_order_seq_cst) > 0) {
                // Taking the lock once lets a thread that is between its last check and its sleep
                // get to sleep before the wake.
                sleeping.lock();
                sleeping.unlock();
                wake.notify_all();
            }
        }
    });
}

} // namespace Tovo::Utils
