/*
 * Governs when coroutine frames are destroyed and records what a suspended routine waits for. A
 * Routine destroys the frame it still holds, and once a RoutineState holds it, Stop or the state's
 * destructor does so. Each await_suspend overwrites the promise's single wait with a kind and
 * clock readings to be checked before resuming.
 */
#include "engine/core/routine.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    // Returning normally sends the coroutine on to final_suspend, so the exception does not reach
    // whoever resumed it.
    Log::Error("a frame routine threw; it is stopped");
    finished = true;
}

Routine& Routine::operator=(Routine&& _o) noexcept {
    if (this != &_o) {
        if (m_handle) m_handle.destroy();
        m_handle = _o.m_handle;
        _o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

bool RoutineHandle::IsRunning() const { return m_state && m_state->running; }

void RoutineHandle::Stop() const {
    if (!m_state || !m_state->running) return;
    m_state->running = false;
    // A routine that stops itself is inside resume(), and its running frame must not be destroyed;
    // only the flag changes then.
    if (!m_state->resuming && m_state->handle) {
        m_state->handle.destroy();
        m_state->handle = {};
    }
}

RoutineState::~RoutineState() {
    if (handle && !resuming) handle.destroy();
}

namespace {
const TimeState& Clock() {
    static TimeState none;
    Engine* e = Engine::Current();
    return e ? e->time() : none;
}
}  // namespace

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> _h) const {
    auto& w = _h.promise().wait;
    // Clears what an earlier wait left, such as a predicate and its captures.
    w = {};
    w.kind = RoutineWait::Kind::NextFrame;
    w.afterFrame = Clock().frameCount;
}

void NextFixedStep::await_suspend(std::coroutine_handle<Routine::promise_type> _h) const {
    auto& w = _h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::FixedStep;
    w.afterStep = Clock().fixedStepCount;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> _h) const {
    auto& w = _h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::GameTime;
    // At time 10 with seconds 2.5, until becomes 12.5.
    w.until = Clock().time + seconds;
    w.afterFrame = Clock().frameCount;
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> _h) const {
    auto& w = _h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::RealTime;
    w.until = Clock().unscaledTime + seconds;
    w.afterFrame = Clock().frameCount;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> _h) {
    auto& w = _h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(predicate);
    w.afterFrame = Clock().frameCount;
}

}  // namespace engine
