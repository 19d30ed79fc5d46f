// A hang cannot be asserted, only cut short: while a watchdog lives, a call
// that has not returned long after it should have ends the test program
// with a message naming what it was doing, instead of spinning for ever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace ulvtest {

class HangWatchdog {
public:
    explicit HangWatchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(30))
        : m_what(std::move(what)), m_thread([this, limit] { Watch(limit); })
    {
    }
    ~HangWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_returned = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, limit, [this] { return m_returned; }))
            return;
        std::fprintf(stderr, "HANG: never returned from %s\n", m_what.c_str());
        std::fflush(stderr);
        std::abort();
    }

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_returned = false;
    std::thread m_thread;  // last: it starts once the rest is ready
};

}  // namespace ulvtest
