// Searches consecutive blocks of a text on a second thread, a few blocks ahead of the caller, who
// takes the results block by block in order. The blocks' lists are reused, so a long text needs
// no fresh memory once the first few blocks are through.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

template <class TItem> class TSearchAhead {
public:
    struct TBlock {
        size_t To = 0; // the block is [end of the previous block, To)
        std::vector<TItem> Found;
    };
    // Where the block that starts at `from` ends.
    using TCut = std::function<size_t(size_t from)>;
    using TSearch = std::function<void(size_t from, size_t to, std::vector<TItem>& found)>;

    TSearchAhead(size_t size, TCut cut, TSearch search, size_t depth = 4)
        : Size(size), Cut(std::move(cut)), Search(std::move(search)), Slots(depth) {
        Worker = std::thread([this] { Produce(); });
    }

    ~TSearchAhead() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Stopping = true;
        }
        Changed.notify_all();
        Worker.join();
    }

    TSearchAhead(const TSearchAhead&) = delete;
    TSearchAhead& operator=(const TSearchAhead&) = delete;

    // The next block, valid until the next call; nullptr once the text is through. Rethrows what
    // the search threw.
    const TBlock* Take() {
        std::unique_lock<std::mutex> lock(Mutex);
        if (Holding) {
            Holding = false;
            ++Consumed;
            Changed.notify_all();
        }
        Changed.wait(lock, [this] { return Produced > Consumed || Finished || Failure; });
        if (Produced > Consumed) {
            Holding = true;
            return &Slots[Consumed % Slots.size()];
        }
        if (Failure)
            std::rethrow_exception(Failure);
        return nullptr;
    }

private:
    void Produce() {
        try {
            for (size_t from = 0; from < Size;) {
                TBlock* slot;
                {
                    std::unique_lock<std::mutex> lock(Mutex);
                    Changed.wait(lock,
                                 [this] { return Stopping || Produced - Consumed < Slots.size(); });
                    if (Stopping)
                        return;
                    slot = &Slots[Produced % Slots.size()];
                }
                slot->Found.clear();
                slot->To = Cut(from);
                Search(from, slot->To, slot->Found);
                from = slot->To;
                std::lock_guard<std::mutex> lock(Mutex);
                ++Produced;
                Changed.notify_all();
            }
            std::lock_guard<std::mutex> lock(Mutex);
            Finished = true;
        } catch (...) {
            std::lock_guard<std::mutex> lock(Mutex);
            Failure = std::current_exception();
        }
        Changed.notify_all();
    }

    const size_t Size;
    const TCut Cut;
    const TSearch Search;
    std::vector<TBlock> Slots;
    std::mutex Mutex;
    std::condition_variable Changed;
    size_t Produced = 0;
    size_t Consumed = 0;
    bool Holding = false;
    bool Finished = false;
    bool Stopping = false;
    std::exception_ptr Failure;
    std::thread Worker;
};
