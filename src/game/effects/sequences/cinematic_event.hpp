#pragma once
#include "engine/core/callback_list.hpp"

namespace ozla {

/// One step of a cinematic: a callback list run m_Time seconds after the cinematic starts.
struct CinematicEvent {
    float m_Time = 0.f;
    engine::CallbackList m_Event;

    float startTime() const { return m_Time; }
    void InvokeEvent() const { m_Event.Invoke(); }
};

}  // namespace ozla
