#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"

namespace ozla {

class SequenceController;

/// Calls OnTouch in every frame in which the input layer reports a touch (never while the input gate is shut).
class OnTouchEvent : public engine::Behaviour {
public:
    void Update() override;

protected:
    virtual void OnTouch() = 0;
};

/// Starts the sequence on its entity at the first touch, then removes itself.
class OnTouchActiveSequence : public OnTouchEvent {
public:
    engine::Ref<SequenceController> m_SequenceToStart;

    void Awake() override;

protected:
    void OnTouch() override;
};

/// Runs a callback list at a touch; removes itself afterwards unless m_DestroyAtEnd is cleared, in which case the
/// list runs at every frame a touch is reported.
class OnTouchDoEvent : public OnTouchEvent {
public:
    engine::CallbackList m_EventsToDo;
    bool m_DestroyAtEnd = true;

protected:
    void OnTouch() override;
};

}  // namespace ozla
