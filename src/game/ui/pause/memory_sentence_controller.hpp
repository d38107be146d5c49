#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Text;
}

namespace ozla {

/// A free-standing sentence text outside the stage's sentence sequence: fades in on a timer, then dissolves.
class MemorySentenceController : public engine::Behaviour {
public:
    float m_timeToStartAppear = 1.f;
    float m_timeToStartDissapear = 3.f;
    float m_timeToAppear = 3.f;
    float m_timeToDissapear = 3.f;
    float m_timer = 0.f;
    engine::Ref<engine::Text> m_text;
    bool m_isFinished = false;
    float m_initialValue = -850.f;
    float m_finalValue = 850.f;

    void Start() override;
    void Update() override;

private:
    engine::Routine HideText();
};

}  // namespace ozla
