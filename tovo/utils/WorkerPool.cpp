#include "tovo/utils/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace Tovo::Utils {

namespace {

// One call of Run: its work, how many more helpers may join it, and how many are in it.
struct Job {
    const std::function<void()>* work = nullptr;
    std::size_t wanted = 0;
    std::size_t running = 0;
};

class Threads
{
public:
    // The pool is never destroyed: its threads wait for work until the process ends.
    static Threads& Instance()
    {
        static Threads* const threads = new Threads;
        return *threads;
    }

    void Run(std::size_t helpers, const std::function<void()>& work)
    {
        Job job;
        job.work = &work;
        job.wanted = helpers;
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            Grow(helpers);
            m_Waiting.push_back(&job);
        }
        m_Wake.notify_all();
        // The job is taken off the queue and its helpers awaited however work() ends.
        struct Finish {
            Threads& threads;
            Job& job;
            ~Finish()
            {
                std::unique_lock<std::mutex> lock(threads.m_Mutex);
                for (auto it = threads.m_Waiting.begin(); it != threads.m_Waiting.end(); ++it)
                    if (*it == &job) {
                        threads.m_Waiting.erase(it);
                        break;
                    }
                threads.m_Done.wait(lock, [this] { return job.running == 0; });
            }
        } finish{*this, job};
        work();
    }

private:
    Threads() = default;

    // Makes threads until there are count (fewer when the system gives no more); called with
    // the mutex held.
    void Grow(std::size_t count)
    {
        while (m_Count < count) {
            try {
                std::thread(&Threads::Serve, this).detach();
            } catch (const std::system_error&) {
                return;
            }
            ++m_Count;
        }
    }

    // A pool thread: joins the oldest job that still wants helpers, runs its work, and waits for
    // the next.
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            m_Wake.wait(lock, [this] { return !m_Waiting.empty(); });
            Job* job = m_Waiting.front();
            if (--job->wanted == 0)
                m_Waiting.pop_front();
            ++job->running;
            lock.unlock();
            (*job->work)();
            lock.lock();
            if (--job->running == 0)
                m_Done.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::deque<Job*> m_Waiting;
    std::size_t m_Count = 0;
};

} // namespace

void WorkerPool::Run(std::size_t helpers, const std::function<void()>& work)
{
    if (helpers == 0) {
        work();
        return;
    }
    Threads::Instance().Run(helpers, work);
}

} // namespace Tovo::Utils
