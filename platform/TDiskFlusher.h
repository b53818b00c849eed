// Flushes a file that is still being written, on a thread of its own. A disk makes a flush wait
// in proportion to what it holds back since the last one: flushed along the way, a large save's
// closing flush waits only for its last stretch, while the writer goes on making the rest.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class TDiskFlusher {
public:
    // Flushes the open file `fd`, which must stay open until Finish or the destructor.
    explicit TDiskFlusher(int fd);
    // Waits for the flush under way, if any.
    ~TDiskFlusher();
    TDiskFlusher(const TDiskFlusher&) = delete;
    TDiskFlusher& operator=(const TDiskFlusher&) = delete;

    // Asks for a flush of what is written so far, and returns at once.
    void Request();
    // Waits for the flushes asked for; returns the system's error code of the first one that
    // failed, or 0. A failed flush reports its error once only: it must reach the save.
    int Finish();

private:
    void Run();

    const int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t requested_ = 0;
    size_t done_ = 0;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;
};
