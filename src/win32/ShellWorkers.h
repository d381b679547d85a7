#pragma once

#include "ShellOpen.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace koriv::win32 {

// A small pool of threads for the blocking shell calls, so that one call stuck
// for seconds does not hold up the others. Portable C++: the shell calls it
// runs bring their own COM set-up.
class ShellWorkers
{
public:
    explicit ShellWorkers(std::size_t maxThreads = 4);
    // Drops the tasks not started yet and waits for those running.
    ~ShellWorkers();
    ShellWorkers(const ShellWorkers &) = delete;
    ShellWorkers &operator=(const ShellWorkers &) = delete;

    // Queues `task` and returns at once.
    void post(std::function<void()> task);

    // Queues the handler query for `scheme`; `done` runs on a worker thread.
    void schemeHasHandler(std::wstring scheme, std::function<void(ShellAnswer)> done);
    // Queues opening `address`; `done` runs on a worker thread.
    void openWithScheme(std::wstring address, std::wstring scheme,
                        std::function<void(ShellAnswer)> done);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    std::size_t m_maxThreads;
    bool m_stopping = false;
};

} // namespace koriv::win32
