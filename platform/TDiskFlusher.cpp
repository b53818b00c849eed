#include "platform/TDiskFlusher.h"

#include <cerrno>
#include <unistd.h>

TDiskFlusher::TDiskFlusher(int fd) : fd_(fd), thread_([this] { Run(); }) {}

TDiskFlusher::~TDiskFlusher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TDiskFlusher::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requested_;
    }
    changed_.notify_all();
}

int TDiskFlusher::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return done_ == requested_; });
    return error_;
}

void TDiskFlusher::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || done_ < requested_; });
        if (done_ == requested_)
            return;
        // Requests made while one flush runs are served by the next one.
        const size_t serving = requested_;
        lock.unlock();
        // As the closing flush does, a file system or device that cannot sync is taken as is.
        const int code = ::fdatasync(fd_) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
        lock.lock();
        if (error_ == 0)
            error_ = code;
        done_ = serving;
        changed_.notify_all();
    }
}
