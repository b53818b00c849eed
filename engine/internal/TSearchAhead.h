// Internal to the engine; elsewhere include engine/NameConversion.h or engine/LongNameScan.h.
// Searches consecutive blocks of a text on a second thread, a few blocks ahead of the caller, who
// takes the results block by block in order. The blocks' results (a TFound, which has clear()) are
// reused, so a long text needs no fresh memory once the first few blocks are through. A text of one
// block is searched on the caller's thread when it is taken: a thread would cost more than it
// saves. So is every block with the trick switched off (bench/run.sh --no-search-ahead).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/internal/SpeedTricks.h"

template <class TFound> class TSearchAhead {
public:
    struct TBlock {
        size_t To = 0; // the block is [end of the previous block, To)
        TFound Found;
    };
    // Where the block that starts at `from` ends.
    using TCut = std::function<size_t(size_t from)>;
    using TSearch = std::function<void(size_t from, size_t to, TFound& found)>;

    // secondThread: false where the caller's thread is one of several that share the work.
    TSearchAhead(size_t size, TCut cut, TSearch search, size_t depth = 4, bool secondThread = true)
        : size_(size), cut_(std::move(cut)), search_(std::move(search)), slots_(depth) {
        firstCut_ = size_ == 0 ? 0 : cut_(0);
        if (firstCut_ < size_ && secondThread && SpeedTricks().SearchAhead)
            worker_ = std::thread([this] { Produce(); });
    }

    ~TSearchAhead() {
        if (!worker_.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    TSearchAhead(const TSearchAhead&) = delete;
    TSearchAhead& operator=(const TSearchAhead&) = delete;

    // The next block, valid until the next call; nullptr once the text is through. Rethrows what
    // the search threw.
    const TBlock* Take() {
        if (!worker_.joinable())
            return TakeHere();
        std::unique_lock<std::mutex> lock(mutex_);
        if (holding_) {
            holding_ = false;
            ++consumed_;
            changed_.notify_all();
        }
        changed_.wait(lock, [this] { return produced_ > consumed_ || finished_ || failure_; });
        if (produced_ > consumed_) {
            holding_ = true;
            return &slots_[consumed_ % slots_.size()];
        }
        if (failure_)
            std::rethrow_exception(failure_);
        return nullptr;
    }

private:
    // The next block searched on the caller's thread.
    const TBlock* TakeHere() {
        TBlock& block = slots_.front();
        const size_t from = produced_ == 0 ? 0 : block.To;
        if (from >= size_)
            return nullptr;
        block.Found.clear();
        block.To = produced_++ == 0 ? firstCut_ : cut_(from);
        search_(from, block.To, block.Found);
        return &block;
    }

    void Produce() {
        try {
            for (size_t from = 0; from < size_;) {
                TBlock* slot;
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    changed_.wait(lock, [this] {
                        return stopping_ || produced_ - consumed_ < slots_.size();
                    });
                    if (stopping_)
                        return;
                    slot = &slots_[produced_ % slots_.size()];
                }
                slot->Found.clear();
                slot->To = from == 0 ? firstCut_ : cut_(from);
                search_(from, slot->To, slot->Found);
                from = slot->To;
                std::lock_guard<std::mutex> lock(mutex_);
                ++produced_;
                changed_.notify_all();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::current_exception();
        }
        changed_.notify_all();
    }

    const size_t size_;
    const TCut cut_;
    const TSearch search_;
    size_t firstCut_ = 0;
    std::vector<TBlock> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t produced_ = 0;
    size_t consumed_ = 0;
    bool holding_ = false;
    bool finished_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread worker_;
};
