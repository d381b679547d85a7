/*
 * Runs queued closures on threads started on demand: post() fills a queue under m_mutex, and
 * run(), the loop of each thread, takes from its front. Both shell wrappers go through post(), so
 * their callbacks run on a worker. The mutex guards the queue, the idle count and the stop flag.
 */
#include "ShellWorkers.h"

namespace koriv::win32 {

ShellWorkers::ShellWorkers(std::size_t maxThreads)
    : m_maxThreads(maxThreads > 0 ? maxThreads : 1)
{
}

ShellWorkers::~ShellWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    // Joined with the mutex released, since a worker has to take it again to see m_stopping and
    // leave.
    for (std::thread &thread : m_threads)
        thread.join();
}

void ShellWorkers::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
        // A new thread only when every thread is busy, up to the limit.
        if (m_idle < m_queue.size() && m_threads.size() < m_maxThreads)
            m_threads.emplace_back([this] { run(); });
    }
    m_wake.notify_one();
}

void ShellWorkers::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_stopping)
            return;
        std::function<void()> task = std::move(m_queue.front());
        m_queue.pop_front();
        // Unlocked while the task runs, so that post() and the other workers can go on.
        lock.unlock();
        task();
        lock.lock();
    }
}

void ShellWorkers::schemeHasHandler(std::wstring scheme, std::function<void(ShellAnswer)> done)
{
    post([scheme = std::move(scheme), done = std::move(done)] {
        done(win32::schemeHasHandler(scheme));
    });
}

void ShellWorkers::openWithScheme(std::wstring address, std::wstring scheme,
                                  std::function<void(ShellAnswer)> done)
{
    post([address = std::move(address), scheme = std::move(scheme), done = std::move(done)] {
        done(win32::openWithScheme(address, scheme));
    });
}

} // namespace koriv::win32
