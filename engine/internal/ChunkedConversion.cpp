#include "engine/internal/ChunkedConversion.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/internal/SpeedTricks.h"

namespace {

// More threads than this gain little: handing the chunks on in order to one sink takes its time.
constexpr size_t kMostThreads = 8;

bool ChunksStandAlone(const TNameKeys& keys) {
    if (keys.Empty() || !keys.Neutral())
        return false;
    for (uint32_t k = 0; k < keys.Size(); ++k)
        if (keys[k].Value.empty())
            return false;
    return true;
}

// Where the chunks start, each right after the first line feed at least chunkSize bytes after the
// start of the one before; the text's end last.
std::vector<size_t> ChunkStarts(std::string_view text, size_t chunkSize) {
    std::vector<size_t> starts{0};
    for (size_t from = chunkSize; from < text.size();) {
        const void* feed = std::memchr(text.data() + from, '\n', text.size() - from);
        if (feed == nullptr)
            break;
        const auto start = static_cast<size_t>(static_cast<const char*>(feed) - text.data()) + 1;
        if (start >= text.size())
            break;
        starts.push_back(start);
        from = start + chunkSize;
    }
    starts.push_back(text.size());
    return starts;
}

// The chunks converted ahead on worker threads, a few more than there are workers, and taken in
// order on the caller's thread.
class TChunkedConversion {
public:
    TChunkedConversion(std::string_view text, const TNameKeys& keys, const TReadRules& rules,
                       std::vector<size_t> starts, size_t threads)
        : text_(text), keys_(keys), rules_(rules), starts_(std::move(starts)),
          slots_(starts_.size() - 1), ahead_(2 * threads) {
        for (size_t t = 0; t < threads; ++t)
            workers_.emplace_back([this] { Work(); });
    }

    ~TChunkedConversion() { Stop(); }

    TChunkedConversion(const TChunkedConversion&) = delete;
    TChunkedConversion& operator=(const TChunkedConversion&) = delete;

    std::optional<TConversionResult> Run(size_t caret, TTextSink& sink) {
        TConversionResult result{std::string(), caret, false};
        size_t handedOn = 0; // bytes of converted text the sink has had
        uint32_t lastKey = TNameKeys::kNoKey;
        const size_t count = slots_.size();
        for (size_t k = 0; k < count;) {
            TSlot slot = Take(k);
            size_t next = k + 1;
            if (!slot.Converted.WentWhole && !slot.Converted.EndsInCode && next < count) {
                // The next chunk starts inside a piece: this one goes on to where that one ends.
                slot.Converted = ConvertChunk(Chunk(k, next + 1), keys_, rules_, slot.Output);
                ++next;
            }
            const TChunkConversion& chunk = slot.Converted;
            if (chunk.WentWhole || (!chunk.EndsInCode && next < count)) {
                Stop();
                if (k > 0)
                    sink.Restart();
                return std::nullopt;
            }
            sink.Write(slot.Output);
            if (chunk.LastKey != TNameKeys::kNoKey &&
                (!result.Changed || chunk.LastKey >= lastKey)) {
                result.Changed = true;
                result.Caret = handedOn + chunk.Caret;
                lastKey = chunk.LastKey;
            }
            handedOn += slot.Output.size();
            k = next;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                taken_ = k;
                spare_.push_back(std::move(slot.Output));
            }
            changed_.notify_all();
        }
        Stop();
        return result;
    }

private:
    struct TSlot {
        bool Done = false;
        TChunkConversion Converted{};
        // The converted text, in room that goes back to spare_ once it is handed on: fresh room
        // for every chunk cost the kernel more than the conversion saved.
        std::string Output;
        std::exception_ptr Failure;
    };

    // The text of chunks [first, end).
    std::string_view Chunk(size_t first, size_t end) const {
        return text_.substr(starts_[first], starts_[end] - starts_[first]);
    }

    void Work() {
        for (;;) {
            size_t k = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] {
                    return stopping_ || next_ >= slots_.size() || next_ < taken_ + ahead_;
                });
                if (stopping_ || next_ >= slots_.size())
                    return;
                k = next_++;
            }
            TSlot slot;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!spare_.empty()) {
                    slot.Output = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            try {
                slot.Converted = ConvertChunk(Chunk(k, k + 1), keys_, rules_, slot.Output);
            } catch (...) {
                slot.Failure = std::current_exception();
            }
            slot.Done = true;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                slots_[k] = std::move(slot);
            }
            changed_.notify_all();
        }
    }

    // Waits for chunk k and takes its conversion; rethrows what its conversion threw.
    TSlot Take(size_t k) {
        TSlot slot;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return slots_[k].Done; });
            slot = std::move(slots_[k]);
        }
        if (slot.Failure) {
            Stop();
            std::rethrow_exception(slot.Failure);
        }
        return slot;
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& worker : workers_)
            if (worker.joinable())
                worker.join();
    }

    std::string_view text_;
    const TNameKeys& keys_;
    const TReadRules& rules_;
    const std::vector<size_t> starts_;
    std::vector<TSlot> slots_;
    const size_t ahead_; // chunks converted ahead of the one taken, at most

    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;  // the next chunk a worker takes up
    size_t taken_ = 0; // the next chunk the caller takes
    bool stopping_ = false;
    std::vector<std::string> spare_;
    std::vector<std::thread> workers_;
};

} // namespace

std::optional<TConversionResult> ConvertInChunks(std::string_view text, const TNameKeys& keys,
                                                 const TReadRules& rules, size_t caret,
                                                 TTextSink& sink, size_t chunkSize) {
    if (!SpeedTricks().Chunks || chunkSize == 0 || text.size() / 2 < chunkSize ||
        !ChunksStandAlone(keys))
        return std::nullopt;
    std::vector<size_t> starts = ChunkStarts(text, chunkSize);
    const size_t threads =
        std::min({kMostThreads, size_t{std::thread::hardware_concurrency()}, starts.size() - 1});
    if (threads < 2)
        return std::nullopt;
    TChunkedConversion chunked(text, keys, rules, std::move(starts), threads);
    return chunked.Run(caret, sink);
}
