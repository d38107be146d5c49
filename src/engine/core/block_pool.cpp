#include "engine/core/block_pool.hpp"

#include <array>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain;

struct FreeBlock {
    FreeBlock* next;
};

// The free blocks of this thread, by size class. Plain data, so it stays usable while the thread's other objects
// are torn down; the closer hands the blocks back to the heap when the thread ends, and from then on every block
// goes straight to the heap.
thread_local std::array<FreeBlock*, kClasses> t_heads{};
thread_local bool t_closed = false;

struct Closer {
    ~Closer() {
        for (FreeBlock*& head : t_heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        t_closed = true;
    }
};

bool Open() {
    thread_local Closer closer;
    (void)closer;
    return !t_closed;
}

std::size_t ClassOf(std::size_t _bytes) { return _bytes == 0 ? 0 : (_bytes - 1) / BlockPool::kGrain; }

}  // namespace

void* BlockPool::Allocate(std::size_t _bytes) {
    if (!kPooling || _bytes > kLargest || !Open()) return ::operator new(_bytes);
    const std::size_t c = ClassOf(_bytes);
    FreeBlock*& head = t_heads[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    return ::operator new((c + 1) * kGrain);
}

void BlockPool::Free(void* _block, std::size_t _bytes) noexcept {
    if (!_block) return;
    if (!kPooling || _bytes > kLargest || !Open()) {
        ::operator delete(_block);
        return;
    }
    FreeBlock*& head = t_heads[ClassOf(_bytes)];
    head = new (_block) FreeBlock{head};
}

void BlockPool::ForgetFreeBlocks() noexcept { t_heads.fill(nullptr); }

}  // namespace engine
