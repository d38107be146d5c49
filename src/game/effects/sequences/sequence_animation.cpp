/*
 * Links an animator to the sequence controller that started it: the controller is remembered when
 * the trigger is set and called back when the animation ends.
 */
#include "game/effects/sequences/sequence_animation.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "game/effects/sequences/sequence_controller.hpp"

namespace ozla {

void SequenceAnimation::Awake() { m_AnimatorController = GetComponent<engine::Animator>(); }

void SequenceAnimation::StartAnimation(SequenceController* _SequenceController, const std::string& _Trigger) {
    // Stored before the animator check, so EndSequence can still reach this controller when no
    // trigger could be set.
    m_SequenceController = _SequenceController;
    engine::Animator* animator = m_AnimatorController.get();
    if (!animator) {
        engine::Log::Warning("SequenceAnimation on '" + entity().name() + "': no animator to set \"" + _Trigger + "\" on");
        return;
    }
    animator->SetTrigger(_Trigger);
}

void SequenceAnimation::EndSequence() {
    if (SequenceController* controller = m_SequenceController.get()) controller->EndSequence();
}

}  // namespace ozla
