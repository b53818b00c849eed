#include "platform/TMappedRangeGuard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The handler may only touch what is lock-free, so the ranges live in fixed places.
constexpr int kSlots = 64;

struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};

Slot slots[kSlots];
std::uintptr_t pageSize = 4096;
struct sigaction previous {};

// Hands a fault outside every range on as if the handler were not there: to the handler that was
// before, or to the default action, which ends the process with SIGBUS once the read is retried.
void PassOn(int signal, siginfo_t* info, void* context) {
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
        previous.sa_handler != nullptr) {
        previous.sa_handler(signal);
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : slots) {
        const std::uintptr_t begin = slot.begin.load();
        const std::uintptr_t end = slot.end.load();
        if (begin == 0 || address < begin || address >= end)
            continue;
        // The file ends before this page, so it ends before every later page too: all of them
        // read as zeros from now on, and the read that faulted goes on.
        const std::uintptr_t page = address & ~(pageSize - 1);
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        slot.faulted.store(true);
        return;
    }
    PassOn(signal, info, context);
}

void TakeBusErrors() {
    static std::once_flag taken;
    std::call_once(taken, [] {
        pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previous);
    });
}

} // namespace

TMappedRangeGuard::TMappedRangeGuard(const void* begin, size_t size) {
    if (begin == nullptr || size == 0)
        return;
    TakeBusErrors();
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t free = 0;
        // Taken with a begin no address reaches, so the handler passes the slot over until its
        // end is in place.
        if (slots[i].begin.compare_exchange_strong(free, ~std::uintptr_t{0})) {
            slots[i].faulted.store(false);
            slots[i].end.store(from + size);
            slots[i].begin.store(from);
            slot_ = i;
            return;
        }
    }
}

TMappedRangeGuard::~TMappedRangeGuard() {
    if (slot_ >= 0)
        slots[slot_].begin.store(0);
}

bool TMappedRangeGuard::Faulted() const {
    return slot_ >= 0 && slots[slot_].faulted.load();
}
