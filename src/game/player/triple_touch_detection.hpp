#pragma once
#include <functional>

#include "engine/core/behaviour.hpp"

namespace ozla {

/// Reports how many fingers are down once a touch has been held for m_Time seconds, and 0 when the last finger lifts.
class TripleTouchDetection : public engine::Behaviour {
public:
    float m_Time = 1.f;
    std::function<void(int)> m_Action;
    engine::RoutineHandle m_TouchCoroutine;

    void SetAction(std::function<void(int)> _action) { m_Action = std::move(_action); }
    void TouchBegan();
    void TouchEnd();
    void Update() override;

private:
    engine::Routine TouchCoroutine();
};

}  // namespace ozla
