#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/value.hpp"

namespace ozla {

class SequenceAnimation;

/// The trigger argument of "StartSequence" in callback lists: the bound text, or "Start" when none is bound.
struct SequenceTrigger {
    std::string name = "Start";
};

/// Starts an animated sequence by a trigger and runs its end list when the animation reaches its last state.
/// When conditional it plays only while the player has not died in the current stage attempt; otherwise it ends
/// at once.
class SequenceController : public engine::Behaviour {
public:
    engine::Ref<SequenceAnimation> m_SequenceAnimatioin;
    bool m_BlockPlayerControl = false;
    bool m_Condition = false;
    engine::CallbackList m_OnEndEvent;

    void StartSequence() { StartSequence(std::string("Start")); }
    void StartSequence(const std::string& _Trigger);
    void StartSequenceFromList(SequenceTrigger _Trigger) { StartSequence(_Trigger.name); }
    /// Runs the end list.
    void EndSequence();
};

}  // namespace ozla

namespace engine {

/// Lets one "StartSequence" entry be bound with or without a trigger name.
template <>
struct OpArg<ozla::SequenceTrigger> {
    static std::optional<ozla::SequenceTrigger> From(const Value& _v) {
        if (std::holds_alternative<std::monostate>(_v)) return ozla::SequenceTrigger{};
        if (auto s = ValueAsString(_v)) return ozla::SequenceTrigger{*s};
        return std::nullopt;
    }
};

}  // namespace engine
