#include "run_heap.hpp"

#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define OZLA_RUN_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OZLA_RUN_HEAP 0
#endif
#endif
#ifndef OZLA_RUN_HEAP
#define OZLA_RUN_HEAP 1
#endif

namespace {

// Address space only: pages are taken as they are first written.
constexpr std::size_t kReserve = std::size_t{64} << 30;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHeader = 16;
constexpr std::size_t kMaxAlign = std::size_t{1} << 20;
// 16-byte steps up to 1 KiB, then eight steps per doubling up to the reserve.
constexpr int kClasses = 64 + 26 * 8;

// In front of every block handed out: its size class and how far the caller's pointer is from the block.
struct Header {
    std::uint32_t cls;
    std::uint32_t offset;
    std::uint64_t unused;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* next;
};

// Plain data in zeroed static storage: usable before any constructor runs.
struct Heap {
    char* base;
    char* top;
    char* end;
    FreeBlock* free[kClasses];
};
Heap g_heap;
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;

void Lock() {
    while (g_lock.test_and_set(std::memory_order_acquire)) {
    }
}
void Unlock() { g_lock.clear(std::memory_order_release); }

bool Owned(const void* _p) {
    const char* p = static_cast<const char*>(_p);
    // A caller's pointer is past its block's header, and the block of an empty request ends where it points.
    return g_heap.base && p > g_heap.base && p <= g_heap.top;
}

#if OZLA_RUN_HEAP
// The class of a block of at least `_bytes`, and its size.
int ClassOf(std::size_t _bytes, std::size_t& _size) {
    if (_bytes <= 1024) {
        const std::size_t c = (_bytes + 15) / 16;
        _size = c * 16;
        return static_cast<int>(c) - 1;
    }
    const int p = 63 - __builtin_clzll(_bytes - 1);  // 2^p < _bytes <= 2^(p+1)
    const std::size_t step = std::size_t{1} << (p - 3);
    const std::size_t sub = (_bytes - (std::size_t{1} << p) + step - 1) / step;
    _size = (std::size_t{1} << p) + sub * step;
    return 64 + (p - 10) * 8 + static_cast<int>(sub) - 1;
}

void* HeapAllocate(std::size_t _size, std::size_t _align) {
    if (_align < kHeader) _align = kHeader;
    if (_size > kReserve || _align > kMaxAlign) return nullptr;
    std::size_t size = 0;
    const int cls = ClassOf(_size + kHeader + (_align - kHeader), size);
    if (cls >= kClasses) return nullptr;
    char* block = nullptr;
    Lock();
    if (FreeBlock* f = g_heap.free[cls]) {
        g_heap.free[cls] = f->next;
        block = reinterpret_cast<char*>(f);
    } else if (size <= static_cast<std::size_t>(g_heap.end - g_heap.top)) {
        block = g_heap.top;
        g_heap.top += size;
    }
    Unlock();
    if (!block) return nullptr;
    auto user = reinterpret_cast<std::uintptr_t>(block) + kHeader;
    user = (user + _align - 1) & ~(static_cast<std::uintptr_t>(_align) - 1);
    auto* h = reinterpret_cast<Header*>(user - kHeader);
    h->cls = static_cast<std::uint32_t>(cls);
    h->offset = static_cast<std::uint32_t>(user - reinterpret_cast<std::uintptr_t>(block));
    return reinterpret_cast<void*>(user);
}

void HeapFree(void* _p) {
    // Memory of the parent (or of an older heap) stays as it is: writing to it would copy its page.
    if (!Owned(_p)) return;
    const auto* h = reinterpret_cast<const Header*>(static_cast<char*>(_p) - kHeader);
    auto* block = reinterpret_cast<FreeBlock*>(static_cast<char*>(_p) - h->offset);
    const std::uint32_t cls = h->cls;
    Lock();
    block->next = g_heap.free[cls];
    g_heap.free[cls] = block;
    Unlock();
}

void* Allocate(std::size_t _size, std::size_t _align, bool _throw) {
    for (;;) {
        void* p = nullptr;
        if (g_heap.base) p = HeapAllocate(_size, _align);
        else if (_align <= alignof(std::max_align_t)) p = std::malloc(_size ? _size : 1);
        else if (posix_memalign(&p, _align, _size ? _size : 1) != 0) p = nullptr;
        if (p) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            if (_throw) throw std::bad_alloc();
            return nullptr;
        }
        handler();
    }
}

void Free(void* _p) {
    if (!_p) return;
    if (g_heap.base) HeapFree(_p);
    else std::free(_p);
}

#endif

}  // namespace

namespace ozla::bot {

bool RunHeap::StartHere() {
    if (!OZLA_RUN_HEAP) return false;
    void* m = mmap(nullptr, kReserve + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) return false;
    auto start = (reinterpret_cast<std::uintptr_t>(m) + kHugePage - 1) & ~(static_cast<std::uintptr_t>(kHugePage) - 1);
    // A run writes a few megabytes: a handful of huge pages instead of a fault for every 4 KiB.
    (void)madvise(reinterpret_cast<void*>(start), kReserve, MADV_HUGEPAGE);
    static bool forkSafe = false;
    if (!forkSafe) {
        // A fork taken while another thread allocates must not leave the lock held in the child.
        forkSafe = pthread_atfork(&Lock, &Unlock, &Unlock) == 0;
    }
    Lock();
    g_heap.base = reinterpret_cast<char*>(start);
    g_heap.top = g_heap.base;
    g_heap.end = g_heap.base + kReserve;
    std::memset(g_heap.free, 0, sizeof g_heap.free);
    Unlock();
    return true;
}

bool RunHeap::Active() { return OZLA_RUN_HEAP && g_heap.base != nullptr; }

std::size_t RunHeap::Reserved() { return g_heap.base ? static_cast<std::size_t>(g_heap.top - g_heap.base) : 0; }

bool RunHeap::Owns(const void* _p) { return Owned(_p); }

}  // namespace ozla::bot

#if OZLA_RUN_HEAP
void* operator new(std::size_t _n) { return Allocate(_n, 0, true); }
void* operator new[](std::size_t _n) { return Allocate(_n, 0, true); }
void* operator new(std::size_t _n, const std::nothrow_t&) noexcept { return Allocate(_n, 0, false); }
void* operator new[](std::size_t _n, const std::nothrow_t&) noexcept { return Allocate(_n, 0, false); }
void* operator new(std::size_t _n, std::align_val_t _a) { return Allocate(_n, static_cast<std::size_t>(_a), true); }
void* operator new[](std::size_t _n, std::align_val_t _a) { return Allocate(_n, static_cast<std::size_t>(_a), true); }
void* operator new(std::size_t _n, std::align_val_t _a, const std::nothrow_t&) noexcept { return Allocate(_n, static_cast<std::size_t>(_a), false); }
void* operator new[](std::size_t _n, std::align_val_t _a, const std::nothrow_t&) noexcept { return Allocate(_n, static_cast<std::size_t>(_a), false); }
void operator delete(void* _p) noexcept { Free(_p); }
void operator delete[](void* _p) noexcept { Free(_p); }
void operator delete(void* _p, std::size_t) noexcept { Free(_p); }
void operator delete[](void* _p, std::size_t) noexcept { Free(_p); }
void operator delete(void* _p, const std::nothrow_t&) noexcept { Free(_p); }
void operator delete[](void* _p, const std::nothrow_t&) noexcept { Free(_p); }
void operator delete(void* _p, std::align_val_t) noexcept { Free(_p); }
void operator delete[](void* _p, std::align_val_t) noexcept { Free(_p); }
void operator delete(void* _p, std::size_t, std::align_val_t) noexcept { Free(_p); }
void operator delete[](void* _p, std::size_t, std::align_val_t) noexcept { Free(_p); }
void operator delete(void* _p, std::align_val_t, const std::nothrow_t&) noexcept { Free(_p); }
void operator delete[](void* _p, std::align_val_t, const std::nothrow_t&) noexcept { Free(_p); }
#endif
