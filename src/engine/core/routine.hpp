#pragma once
#include "engine/core/block_pool.hpp"
#include "engine/core/coroutine.hpp"
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, FixedStep, GameTime, RealTime, Until };
    Kind kind = Kind::None;
    double until = 0.0;            // clock value for GameTime / RealTime
    std::uint64_t afterFrame = 0;  // NextFrame: resume in a frame later than this one
    std::uint64_t afterStep = 0;   // FixedStep: resume after a later physics step
    std::function<bool()> predicate;
};

/// Frame routine: a C++20 coroutine owned by a behaviour and driven by the engine.
/// Created suspended; Behaviour::StartRoutine runs it at once up to its first co_await, and the engine
/// resumes it at the waits below.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool finished = false;
        // Routines start and end all through play: their frames are recycled rather than taken from the heap.
        static void* operator new(std::size_t _bytes) { return BlockPool::Allocate(_bytes); }
        static void operator delete(void* _frame, std::size_t _bytes) noexcept { BlockPool::Free(_frame, _bytes); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> _h) : m_handle(_h) {}
    Routine(Routine&& _o) noexcept : m_handle(_o.m_handle) { _o.m_handle = {}; }
    Routine& operator=(Routine&& _o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Done() const { return !m_handle || m_handle.promise().finished; }
    /// Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

/// A handle to a started routine: tells whether it still runs and can stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<struct RoutineState> _s) : m_state(std::move(_s)) {}
    /// True until the routine finishes or is stopped.
    bool IsRunning() const;
    /// Stops the routine; safe to call on an empty or finished handle.
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<struct RoutineState>& State() const { return m_state; }

private:
    std::shared_ptr<struct RoutineState> m_state;
};

/// Scheduler-side record of a started routine.
struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Behaviour* owner = nullptr;
    bool running = true;    // false once finished or stopped
    bool resuming = false;  // inside resume(); the frame is destroyed when it suspends again
    ~RoutineState();
};

// Awaitables. Use inside a routine: `co_await NextFrame{};`

/// Resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> _h) const;
    void await_resume() const noexcept {}
};

/// Resume after the next physics step's FixedUpdates.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> _h) const;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of game time have passed (never while the time scale is 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> _h) const;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of real time have passed, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> _h) const;
    void await_resume() const noexcept {}
};

/// Resume in the first routine phase in which `predicate` answers true (checked from the next frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> _h);
    void await_resume() const noexcept {}
};

/// Waits for another started routine to end.
inline WaitUntil WaitFor(RoutineHandle _h) {
    return WaitUntil{[h = std::move(_h)] { return !h.IsRunning(); }};
}

}  // namespace engine
