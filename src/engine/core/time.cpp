/*
 * Answers clock queries from the current engine's TimeState. With no engine, a fallback state is
 * read and written instead, so calls still work.
 */
#include "engine/core/time.hpp"

#include <chrono>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
TimeState g_noEngine;
TimeState& T() {
    Engine* e = Engine::Current();
    return e ? e->time() : g_noEngine;
}
// Taken during static initialisation, so real time counts from program start, not from the
// engine's creation.
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

double Time::time() { return T().time; }
float Time::deltaTime() { return T().deltaTime; }
double Time::unscaledTime() { return T().unscaledTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// The comparison is also false for NaN, which therefore becomes 0.
void Time::SetTimeScale(float _scale) { T().timeScale = _scale > 0.f ? _scale : 0.f; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float _s) {
    if (_s > 0.f) T().fixedDeltaTime = _s;
}
double Time::fixedTime() { return T().fixedTime; }
std::uint64_t Time::frameCount() { return T().frameCount; }
std::uint64_t Time::fixedStepCount() { return T().fixedStepCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
double Time::realtimeSinceStartup() {
    Engine* e = Engine::Current();
    // In lockstep the engine's own clock replaces the wall clock.
    if (e && e->config().lockstep) return e->time().unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

}  // namespace engine
