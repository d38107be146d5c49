#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace engine {

class AnimatorController;
class StateHook;

/// The controller field of an animator: {"controller": "animators/heroine.json"} or just the path.
struct AnimatorControllerRef {
    std::string path;
    /// True when a path is given.
    bool IsSet() const { return !path.empty(); }
    /// Same path.
    bool operator==(const AnimatorControllerRef&) const = default;
};

template <>
struct FieldCodec<AnimatorControllerRef> {
    /// Reads a path, {"controller": path} or null.
    static bool Read(const nlohmann::json& _j, AnimatorControllerRef& _v, ReadContext& _ctx);
    static nlohmann::json Write(const AnimatorControllerRef& _v, WriteContext& _ctx);
    static void Remap(AnimatorControllerRef&, const RemapContext&) {}
};

/// What a state is doing now, as hooks and game code see it.
struct AnimatorStateInfo {
    std::string name;
    /// Cycles since the state was entered: grows past 1 on looping states, stops at 1 on the others.
    float normalizedTime = 0.f;
    /// Seconds of one cycle at speed 1.
    float length = 0.f;
    /// The state's own speed times the animator's and the speed parameter's.
    float speed = 1.f;
    /// Whether the state loops (its time then grows past 1).
    bool loop = false;
    /// True when the state is called `_name`.
    bool IsName(const std::string& _name) const { return name == _name; }
};

/// Which clock drives an animator: game time, or real time (menus that play while the game is paused).
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

/// Plays an animator controller on its entity: parameters, states with clips and hooks, transitions.
/// Advanced by AnimationSystem in the animation phase; has no per-frame hook of its own.
/// A missing controller or parameter is logged once per animator and name and reads as false/0.
class Animator : public Component {
public:
    /// Enrols the animator for the animation phase; it is updated once its entity is active.
    Animator();
    ~Animator() override;

    /// Multiplies every state's speed; 0 freezes the animation (hooks still update).
    float m_Speed = 1.f;
    /// Game time or real time.
    AnimatorUpdateMode m_UpdateMode = AnimatorUpdateMode::Normal;
    /// Keep state and parameters when disabled or deactivated; by default they are reset.
    bool m_KeepStateOnDisable = false;

    /// The controller asset path.
    AnimatorControllerRef controller() const { return m_Controller; }
    /// Switches controller; state, parameters and hooks are rebuilt at the next use. Safe inside a hook.
    void SetController(AnimatorControllerRef _controller);
    /// The controller, loaded on first ask; null when missing or broken.
    const AnimatorController* controllerAsset() const;

    /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(const std::string& _name);
    /// Clears a trigger before a transition uses it.
    void ResetTrigger(const std::string& _name);
    /// Sets a bool parameter; missing or non-bool names are logged once and ignored (likewise below).
    void SetBool(const std::string& _name, bool _value);
    /// Sets an int parameter.
    void SetInteger(const std::string& _name, int _value);
    /// Sets a float parameter.
    void SetFloat(const std::string& _name, float _value);
    /// Reads a bool (or whether a trigger is set); false when missing.
    bool GetBool(const std::string& _name) const;
    /// Reads an int; 0 when missing.
    int GetInteger(const std::string& _name) const;
    /// Reads a float; 0 when missing.
    float GetFloat(const std::string& _name) const;
    /// True when the controller declares the parameter (never logs).
    bool HasParameter(const std::string& _name) const;
    /// True when the controller has a state of that name (never logs).
    bool HasState(const std::string& _name) const;

    /// The current state; an empty name before the first update or without a controller.
    AnimatorStateInfo GetCurrentStateInfo() const;
    /// Switches to `_state` at `_normalizedTime` at the animator's next update (exit and enter hooks run then).
    void Play(const std::string& _state, float _normalizedTime = 0.f);
    /// The one-argument form for callback lists.
    void PlayState(std::string _state) { Play(_state); }
    /// Back to the default state and default parameters at the next update; hook instances are kept.
    void Rebind();

    /// The clip frame last shown (-1 for none) and its sprite, for code and tests that run without a renderer.
    int currentFrameIndex() const { return m_appliedFrame; }
    /// The sprite of that frame, or null.
    const SpriteFrame* currentFrame() const;

    /// Runs one update of `_dt` seconds: pending Play, one transition, time, clip, OnStateUpdate.
    /// Called by AnimationSystem; never call it from a hook.
    void Tick(float _dt);

    /// Callback-list forms of SetBool, which takes two arguments.
    void SetBoolTrue(std::string _name) { SetBool(_name, true); }
    /// Sets the bool `_name` to false.
    void SetBoolFalse(std::string _name) { SetBool(_name, false); }

    /// Creation serial: AnimationSystem updates animators in this order.
    std::uint64_t serial() const { return m_serial; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct ParamValue {
        int i = 0;
        float f = 0.f;
    };

    bool EnsureBound() const;
    void Bind() const;
    void ResetRuntime();
    /// Parameter index for `_name`, logging once when it is missing or of the wrong type.
    int Lookup(const std::string& _name, int _typeMask, const char* _what) const;
    void ReportOnce(const std::string& _key, const std::string& _message) const;
    float StateSpeed(int _state) const;
    float ReportedTime() const;
    AnimatorStateInfo InfoFor(int _state) const;
    bool ExitTimeReached(float _exitTime) const;
    bool ConditionsHold(int _transition) const;

    // Hooks may switch the entity off, or even free it, from inside a call; every step that runs hooks says
    // whether the update may go on.
    enum class Flow { Go, Stop, Gone };
    Flow TickStates(float _dt, const std::shared_ptr<LifeToken>& _life);
    Flow EvaluateTransitions(const std::shared_ptr<LifeToken>& _life);
    Flow SwitchTo(int _state, float _normalizedTime, const std::shared_ptr<LifeToken>& _life);
    Flow CallHooks(int _state, int _call, const std::shared_ptr<LifeToken>& _life);
    void ApplyClip();
    /// Calls the clip events passed between the last call and now.
    Flow FireEvents(const std::shared_ptr<LifeToken>& _life);
    std::string Who() const;

    friend class AnimatorRoster;

    AnimatorControllerRef m_Controller;
    std::uint64_t m_serial = 0;
    std::size_t m_rosterSlot = 0;

    // Bound lazily, on first use, so other components may set parameters from their own Awake.
    mutable std::shared_ptr<const AnimatorController> m_asset;
    mutable bool m_bound = false;
    mutable std::vector<ParamValue> m_params;
    mutable std::vector<std::vector<std::unique_ptr<StateHook>>> m_hooks;
    mutable std::unique_ptr<std::unordered_set<std::string>> m_reported;

    int m_state = -1;
    double m_time = 0.0;          // normalised, not clamped (exit times past 1 on one-shot states)
    double m_lastChecked = -1.0;  // normalised time at the previous transition check
    double m_eventsFrom = 0.0;    // normalised time up to which clip events have been called
    bool m_eventsAtStart = true;  // an event at the state's starting time is still due
    int m_pendingPlay = -1;
    float m_pendingPlayTime = 0.f;
    bool m_restartPending = false;
    int m_appliedFrame = -1;
    bool m_ticking = false;
    bool m_resetAfterTick = false;
    bool m_rebindAfterTick = false;
};

}  // namespace engine
