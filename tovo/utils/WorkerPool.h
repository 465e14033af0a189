#pragma once
// Threads kept waiting for the parallel loops, so that a loop does not start and end threads of
// its own each time it runs.

#include <cstddef>
#include <functional>

namespace Tovo::Utils {

/// The threads that help run parallel loops. They are made the first time they are asked for
/// and then wait for work until the process ends, each starting where the thread that made it
/// may run.
class WorkerPool
{
public:
    /// Calls work() on the calling thread and on up to helpers threads of the pool at the same
    /// time, and returns once every one of these calls has returned. The pool grows to helpers
    /// threads when it has fewer (or to as many as the system gives). A call made while the
    /// pool's threads are busy (from inside work, or from another thread) is helped by the
    /// threads that are free, at worst by none: one call of work must be able to do the whole
    /// job, as a loop that takes its next piece from a shared counter does.
    static void Run(std::size_t helpers, const std::function<void()>& work);
};

} // namespace Tovo::Utils
