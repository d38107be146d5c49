#pragma once
#include <cstddef>
#include <new>

namespace engine {

/// Recycles small blocks by size class, so what play makes and drops all the time (routine frames and their
/// records) stops reaching the heap once the game has warmed up. Each thread keeps its own lists; a block may be
/// given back on any thread. Under AddressSanitizer every block goes straight to the heap, so misuse is still seen.
class BlockPool {
public:
    /// Blocks larger than this go straight to the heap.
    static constexpr std::size_t kLargest = 4096;
    /// Size classes are multiples of this.
    static constexpr std::size_t kGrain = 64;

    /// A block of at least `_bytes` bytes, aligned for any ordinary type.
    static void* Allocate(std::size_t _bytes);
    /// Gives back a block from Allocate with the same `_bytes`.
    static void Free(void* _block, std::size_t _bytes) noexcept;
    /// Drops this thread's free blocks without giving them back (they stay allocated): in a child of fork they
    /// are its parent's memory, and handing them out would copy their pages into the child.
    static void ForgetFreeBlocks() noexcept;
};

/// A standard allocator over BlockPool (for std::allocate_shared and containers of play-time objects).
template <class T>
struct BlockPoolAllocator {
    using value_type = T;
    BlockPoolAllocator() = default;
    template <class U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t _n) { return static_cast<T*>(BlockPool::Allocate(_n * sizeof(T))); }
    void deallocate(T* _p, std::size_t _n) noexcept { BlockPool::Free(_p, _n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockPoolAllocator<U>&) const noexcept { return true; }
};

}  // namespace engine
