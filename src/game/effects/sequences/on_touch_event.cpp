/*
 * Polls the shared input manager once per Update and hands a reported touch to the subclass, which
 * starts a sequence or runs a callback list.
 */
#include "game/effects/sequences/on_touch_event.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/effects/sequences/sequence_controller.hpp"
#include "game/player/own_input_manager.hpp"

namespace ozla {

void OnTouchEvent::Update() {
    if (OwnInputManager::sharedInstance && OwnInputManager::sharedInstance->OnTouch()) OnTouch();
}

void OnTouchActiveSequence::Awake() { m_SequenceToStart = GetComponent<SequenceController>(); }

void OnTouchActiveSequence::OnTouch() {
    if (SequenceController* sequence = m_SequenceToStart.get()) sequence->StartSequence();
    else engine::Log::Warning("OnTouchActiveSequence on '" + entity().name() + "': no sequence to start");
    // Runs even when no sequence was found, so the warning is not repeated at later touches.
    engine::Destroy(this);
}

void OnTouchDoEvent::OnTouch() {
    m_EventsToDo.Invoke();
    if (m_DestroyAtEnd) engine::Destroy(this);
}

}  // namespace ozla
