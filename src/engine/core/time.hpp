#pragma once
#include <cstdint>

namespace engine {

/// The engine's clocks. Game time follows timeScale; real (unscaled) time does not.
class Time {
public:
    /// Game seconds since start-up (stands still at time scale 0).
    static double time();
    /// Game seconds of this frame; inside FixedUpdate, the fixed step.
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    /// Negative values are treated as 0.
    static void SetTimeScale(float _scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float _seconds);
    /// Game time at the current (or last) fixed step.
    static double fixedTime();
    static std::uint64_t frameCount();
    static std::uint64_t fixedStepCount();
    static bool inFixedTimeStep();
    static double realtimeSinceStartup();
};

/// Clock state kept by the engine; the Time facade reads it.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float fixedDeltaTime = 1.f / 60.f;
    float maximumDeltaTime = 1.f / 3.f;  // a long hitch never runs more game time than this in one frame
    double fixedAccumulator = 0.0;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
