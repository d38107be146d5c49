/*
 * Starts and stops the routines a behaviour owns, registering each with the current Engine. A new
 * routine runs inside StartRoutine up to its first wait.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

Behaviour::Behaviour() = default;

// Routine states hold a plain pointer to their owner, so they are stopped before it goes away.
Behaviour::~Behaviour() {
    if (Engine* e = Engine::Current()) e->StopRoutinesOf(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine _routine) {
    Engine* engine = Engine::Current();
    if (!engine || !isActiveAndEnabled() || _routine.Done()) {
        if (engine && !isActiveAndEnabled())
            Log::Warning("routine not started: '" + name() + "' is inactive or disabled");
        return {};
    }
    auto state = std::allocate_shared<RoutineState>(BlockPoolAllocator<RoutineState>{});
    state->handle = _routine.Release();
    state->owner = this;
    engine->RegisterRoutine(state);
    // Run at once up to the first wait.
    state->resuming = true;
    // The frame cannot be destroyed while it runs, so finishing or being stopped during this first
    // run is dealt with after resume returns.
    state->handle.resume();
    state->resuming = false;
    if (state->handle.promise().finished || !state->running) {
        state->running = false;
        state->handle.destroy();
        state->handle = {};
    }
    return RoutineHandle(state);
}

void Behaviour::StopRoutine(const RoutineHandle& _handle) {
    if (_handle.State() && _handle.State()->owner == this) _handle.Stop();
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->StopRoutinesOf(*this);
}

}  // namespace engine
