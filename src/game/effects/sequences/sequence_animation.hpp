#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Animator;
}

namespace ozla {

class SequenceController;

/// The animated part of a sequence: sets the start trigger on its entity's animator and, when the last-state
/// hook reports the end, hands it to the controller that started it.
class SequenceAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> m_AnimatorController;
    engine::Ref<SequenceController> m_SequenceController;

    void StartAnimation(SequenceController* _SequenceController, const std::string& _Trigger);
    /// Ends the remembered controller's sequence; nothing when no controller started it (or it is gone).
    void EndSequence();

    void Awake() override;
};

}  // namespace ozla
