#pragma once
// Running part of a test on a given number of cores, for jobs that split their work by the cores
// the process may use.

#if defined(__linux__)
#include <sched.h>

#include <cstddef>

namespace Tovo::Test {

/// While alive, binds the calling thread (and the threads it starts) to the first `cores` of the
/// cores it may use, or to all of them when it may use fewer; restores them when destroyed.
class CoreBinding {
public:
    explicit CoreBinding(std::size_t cores)
    {
        m_Bound = sched_getaffinity(0, sizeof(m_All), &m_All) == 0;
        if (!m_Bound)
            return;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0; cpu < CPU_SETSIZE && m_Cores < cores; ++cpu)
            if (CPU_ISSET(cpu, &m_All)) {
                CPU_SET(cpu, &some);
                ++m_Cores;
            }
        m_Bound = sched_setaffinity(0, sizeof(some), &some) == 0;
    }
    ~CoreBinding()
    {
        if (m_Bound)
            sched_setaffinity(0, sizeof(m_All), &m_All);
    }
    CoreBinding(const CoreBinding&) = delete;
    CoreBinding& operator=(const CoreBinding&) = delete;

    /// Whether the thread is bound; the number of cores it is bound to.
    bool Bound() const { return m_Bound; }
    std::size_t Cores() const { return m_Cores; }

private:
    cpu_set_t m_All;
    bool m_Bound = false;
    std::size_t m_Cores = 0;
};

} // namespace Tovo::Test
#endif
