#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/state_hook.hpp"

namespace engine {

/// The kinds of controller parameter.
enum class AnimParamType { Bool, Int, Float, Trigger };

/// A controller parameter and its default. Bools and triggers use `intValue` 0/1.
struct AnimParameterDef {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    int intValue = 0;
    float floatValue = 0.f;
};

/// One test on a parameter; all of a transition's conditions must hold.
struct AnimCondition {
    /// If/IfNot test bools and triggers; the comparisons test ints and floats against `threshold`.
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEquals };
    int parameter = -1;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0.f;
};

/// A move from one state (or from any state) to another.
struct AnimTransition {
    /// `from` value of any-state transitions.
    static constexpr int kAnyState = -1;
    /// Source state index, or kAnyState.
    int from = kAnyState;
    /// Target state index.
    int to = 0;
    /// All must hold; triggers among them are used up when the transition fires.
    std::vector<AnimCondition> conditions;
    /// Whether `exitTime` gates the transition.
    bool hasExitTime = false;
    /// Normalised time of the source state at which the transition may fire.
    float exitTime = 1.f;
    /// Any-state transitions only: whether they may re-enter the state already playing.
    bool canTransitionToSelf = false;
    /// Where the target state starts, in normalised time.
    float offset = 0.f;
};

/// A hook as the controller read it; animators copy the prototype.
struct AnimHookSpec {
    const HookType* type = nullptr;
    std::unique_ptr<StateHook> prototype;
};

/// A state as the controller read it.
struct AnimStateDef {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: a state with no motion lasts one second
    float speed = 1.f;
    bool loop = true;
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    float cycleOffset = 0.f;  // shifts where the clip is sampled, in cycles
    int cycleOffsetParameter = -1;
    std::vector<AnimHookSpec> hooks;
    std::vector<int> transitions;  // indices into the controller's transitions, in file order

    /// Seconds for one normalised cycle.
    float length() const { return clip ? clip->length() : 1.f; }
};

/// A state machine read from a controller asset; shared read-only by every animator that uses it.
class AnimatorController {
public:
    /// Parses a controller document; clips named by path are loaded through AnimAssets. Logs every problem
    /// against `_path` and answers null only when nothing usable is left (bad JSON, no states).
    static std::shared_ptr<const AnimatorController> Parse(const std::string& _json, const std::string& _path);

    /// The asset path it was read from.
    const std::string& path() const { return m_path; }
    /// Parameters in file order; an animator keeps its values in the same order.
    const std::vector<AnimParameterDef>& parameters() const { return m_parameters; }
    /// States in file order.
    const std::vector<AnimStateDef>& states() const { return m_states; }
    /// Every transition kept after validation, in file order.
    const std::vector<AnimTransition>& transitions() const { return m_transitions; }
    /// Any-state transitions, checked before the current state's own, in file order.
    const std::vector<int>& anyStateTransitions() const { return m_anyTransitions; }
    /// Index of the state an animator starts in.
    int defaultState() const { return m_defaultState; }

    /// Parameter index by name, or -1.
    int FindParameter(const std::string& _name) const;
    /// State index by name, or -1.
    int FindState(const std::string& _name) const;

private:
    std::string m_path;
    std::vector<AnimParameterDef> m_parameters;
    std::unordered_map<std::string, int> m_parameterIndex;
    std::vector<AnimStateDef> m_states;
    std::unordered_map<std::string, int> m_stateIndex;
    std::vector<AnimTransition> m_transitions;
    std::vector<int> m_anyTransitions;
    int m_defaultState = 0;
};

}  // namespace engine
