#pragma once
#include <cstddef>

namespace ozla::bot {

/// The C++ heap of a forked run. A child of fork shares its parent's heap pages until it writes to them, and
/// the C library's allocator writes to the parent's free chunks all the time (every allocation walks them), so
/// each run paid for copies of pages it only allocated in. After `StartHere` this process's `operator new`
/// serves from fresh memory of its own (huge pages where the system gives them), and deleting an object the
/// parent made leaves its memory alone: the process is short-lived and the page stays shared. Allocation never
/// decides what a run does, so the runs are the same; only fewer pages are copied.
///
/// Before the first `StartHere` (the bot's own process, every program that never calls it) `operator new` is
/// the C library's `malloc`. Builds with the address sanitizer keep the C library's allocator throughout.
class RunHeap {
public:
    /// In a fresh child of fork: allocate from a heap of this process's own from now on (children forked from
    /// here start their own again). False (and nothing changed) when the memory cannot be reserved.
    static bool StartHere();
    /// Whether `operator new` serves from a heap of this process's (or its forking parent's) own.
    static bool Active();
    /// Bytes handed out from this process's heap so far (for the tests).
    static std::size_t Reserved();
    /// Whether `_p` lies in this process's own heap (for the tests).
    static bool Owns(const void* _p);
};

}  // namespace ozla::bot
