#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Image;
}

namespace ozla {

/// Fades a (normally black, full-screen) UI image out or in over m_Time seconds of real time, so it also plays
/// while the game is paused. One fade at a time: a request during a fade is dropped.
class FadeToBlack : public engine::Behaviour {
public:
    engine::Ref<engine::Image> m_Image;
    float m_Time = 1.f;
    engine::RoutineHandle m_FadeToBlackCoroutine;

    /// True fades the image out (opacity 1 → 0), false fades it in (0 → 1).
    void StartFade(bool _value);
    bool IsFading() const { return m_FadeToBlackCoroutine.IsRunning(); }

    void Awake() override;

private:
    engine::Routine Fade(float _from, float _to);
};

}  // namespace ozla
