/*
 * Runs a controller's state machine on one entity and turns the current state into a sprite,
 * property values and event calls. A name-based lookup binds the controller asset on first use,
 * and callers then change parameters or queue a Play that takes effect only inside Tick. Tick
 * enters a pending or default state, tests transitions, advances normalised time, applies the
 * clip, fires its events and runs the update hooks, in that order. Hooks and events can disable or
 * free the animator midway, so each step that runs them returns a Flow which the caller must obey.
 * Resets and controller changes requested during a tick are postponed to its end, because the
 * steps still hold references into the asset and hook lists.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_assets.hpp"
#include "engine/anim/anim_property_binder.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/animator_roster.hpp"
#include "engine/anim/state_hook.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"

namespace engine {

// ---- controller field codec ------------------------------------------------------------------------------

bool FieldCodec<AnimatorControllerRef>::Read(const nlohmann::json& _j, AnimatorControllerRef& _v, ReadContext&) {
    // Null is a valid value meaning no controller, so it succeeds and clears the old path. Input
    // of an unsupported shape returns false further down and leaves _v as it was.
    if (_j.is_null()) {
        _v.path.clear();
        return true;
    }
    if (_j.is_string()) {
        _v.path = _j.get<std::string>();
        return true;
    }
    if (_j.is_object() && _j.contains("controller") && (_j["controller"].is_string() || _j["controller"].is_null())) {
        // A null inside the object means the same as a bare null. It is tested first because
        // get<std::string>() throws on a json null.
        _v.path = _j["controller"].is_null() ? std::string() : _j["controller"].get<std::string>();
        return true;
    }
    return false;
}

nlohmann::json FieldCodec<AnimatorControllerRef>::Write(const AnimatorControllerRef& _v, WriteContext&) {
    // An unset reference is written as null, not as an object with an empty path; Read turns both
    // null and the object form back into an equal reference.
    if (_v.path.empty()) return nullptr;
    return {{"controller", _v.path}};
}

// ---- animator ----------------------------------------------------------------------------------------------

namespace {

enum HookCall { kEnter, kUpdate, kExit };

// Gives each parameter type its own bit, so a single Lookup can accept several types: GetBool
// joins the bool and trigger masks to read either.
constexpr int Bit(AnimParamType _t) { return 1 << static_cast<int>(_t); }
constexpr int kBoolMask = Bit(AnimParamType::Bool);
constexpr int kIntMask = Bit(AnimParamType::Int);
constexpr int kFloatMask = Bit(AnimParamType::Float);
constexpr int kTriggerMask = Bit(AnimParamType::Trigger);

const char* TypeName(AnimParamType _t) {
    switch (_t) {
        case AnimParamType::Bool: return "bool";
        case AnimParamType::Int: return "int";
        case AnimParamType::Float: return "float";
        case AnimParamType::Trigger: return "trigger";
    }
    return "?";
}

// Accumulated frame times land a hair short of whole cycles; exit times at 1.0 must still fire on the frame
// that reaches them.
constexpr double kTimeSlack = 1e-6;

// Number of points k + _exit (k = 0, 1, ...) at or before _t.
double CrossingsUpTo(double _t, double _exit) { return _t + kTimeSlack < _exit ? 0.0 : std::floor(_t + kTimeSlack - _exit) + 1.0; }

}  // namespace

// The roster refers to this object itself, so the destructor must take it out again before the
// memory goes away.
Animator::Animator() { AnimatorRoster::Add(*this); }

Animator::~Animator() { AnimatorRoster::Remove(*this); }

std::string Animator::Who() const { return entity().name(); }

void Animator::Awake() {
    // Load now so broken controllers are reported when the scene loads, not on first use.
    if (m_Controller.IsSet()) EnsureBound();
}

// By default the next enable starts from the default state with default parameters. While a tick
// is running the reset waits, since clearing m_state to -1 would leave the remaining steps
// indexing the state list with -1.
void Animator::OnDisable() {
    if (m_KeepStateOnDisable) return;
    if (m_ticking) m_resetAfterTick = true;
    else ResetRuntime();
}

void Animator::SetController(AnimatorControllerRef _controller) {
    // Setting the controller already in use changes nothing, so playback is not restarted. An
    // animator not yet bound passes through and is cleared again, which is harmless because
    // nothing has been built.
    if (_controller == m_Controller && m_bound) return;
    m_Controller = std::move(_controller);
    // From a hook only the path changes now; the old asset, parameters and hook instances stay
    // until Tick ends, because CallHooks is still walking m_hooks.
    if (m_ticking) {
        m_rebindAfterTick = true;
        return;
    }
    m_bound = false;
    m_asset.reset();
    m_params.clear();
    m_hooks.clear();
    // Forgets which problems were logged, so the new controller can report its own missing names.
    m_reported.reset();
    ResetRuntime();
}

const AnimatorController* Animator::controllerAsset() const {
    EnsureBound();
    return m_asset.get();
}

bool Animator::EnsureBound() const {
    if (!m_bound) Bind();
    return m_asset != nullptr;
}

// Const because getters trigger it too; the members it fills are mutable. Afterwards m_params runs
// parallel to the controller's parameters and m_hooks to its states, so the indices stored in the
// asset address both directly.
void Animator::Bind() const {
    // Set before loading, so a controller that fails to load is not requested again on every call;
    // only SetController clears the flag.
    m_bound = true;
    m_asset = m_Controller.IsSet() ? AnimAssets::Controller(m_Controller.path) : nullptr;
    m_params.clear();
    m_hooks.clear();
    if (!m_asset) {
        // The leading newline in this key and similar ones keeps them apart from plain parameter
        // names, which Lookup uses as keys in the same set.
        ReportOnce("\ncontroller", m_Controller.IsSet()
                                       ? "animator on '" + Who() + "': controller '" + m_Controller.path + "' is unavailable; parameters read false/0"
                                       : "animator on '" + Who() + "' has no controller; parameters read false/0");
        return;
    }
    for (const auto& p : m_asset->parameters()) m_params.push_back(ParamValue{p.intValue, p.floatValue});
    m_hooks.resize(m_asset->states().size());
    for (std::size_t s = 0; s < m_asset->states().size(); ++s)
        for (const auto& spec : m_asset->states()[s].hooks)
            if (spec.prototype) m_hooks[s].push_back(spec.type->clone(*spec.prototype));
}

// Returns to the state before the first update without running exit hooks. With m_state at -1, the
// next tick enters the default state through SwitchTo, which also sets the event window, so that
// is not cleared here.
void Animator::ResetRuntime() {
    if (m_asset) {
        const auto& defs = m_asset->parameters();
        // Bools, ints and triggers live in the integer slot and floats in the other; both are
        // restored, so no type check is needed.
        for (std::size_t i = 0; i < defs.size() && i < m_params.size(); ++i) m_params[i] = ParamValue{defs[i].intValue, defs[i].floatValue};
    }
    m_state = -1;
    m_time = 0.0;
    m_lastChecked = -1.0;
    m_pendingPlay = -1;
    m_pendingPlayTime = 0.f;
    m_appliedFrame = -1;
}

void Animator::Rebind() {
    if (m_ticking) m_resetAfterTick = true;
    else ResetRuntime();
}

// The set is allocated on the first problem, so an animator with nothing to report carries only a
// null pointer. insert().second is true only for a key not seen before.
void Animator::ReportOnce(const std::string& _key, const std::string& _message) const {
    if (!m_reported) m_reported = std::make_unique<std::unordered_set<std::string>>();
    if (m_reported->insert(_key).second) Log::Warning(_message);
}

// Turns a name into an index that is valid in both m_params and the asset's parameter list, or -1.
// Setters do nothing on -1 and getters answer false or 0, so a misspelt name never reaches the
// array.
int Animator::Lookup(const std::string& _name, int _typeMask, const char* _what) const {
    if (!EnsureBound()) return -1;  // the missing controller was reported once by Bind
    const int idx = m_asset->FindParameter(_name);
    if (idx < 0) {
        ReportOnce(_name, "animator on '" + Who() + "': controller '" + m_asset->path() + "' has no parameter '" + _name + "'; it reads false/0");
        return -1;
    }
    const AnimParamType type = m_asset->parameters()[idx].type;
    if (!(Bit(type) & _typeMask)) {
        ReportOnce(_name, "animator on '" + Who() + "': parameter '" + _name + "' is of type " + TypeName(type) + ", not " + _what);
        return -1;
    }
    return idx;
}

void Animator::SetTrigger(const std::string& _name) {
    if (int i = Lookup(_name, kTriggerMask, "trigger"); i >= 0) m_params[i].i = 1;
}
void Animator::ResetTrigger(const std::string& _name) {
    if (int i = Lookup(_name, kTriggerMask, "trigger"); i >= 0) m_params[i].i = 0;
}
void Animator::SetBool(const std::string& _name, bool _value) {
    if (int i = Lookup(_name, kBoolMask, "bool"); i >= 0) m_params[i].i = _value ? 1 : 0;
}
void Animator::SetInteger(const std::string& _name, int _value) {
    if (int i = Lookup(_name, kIntMask, "int"); i >= 0) m_params[i].i = _value;
}
void Animator::SetFloat(const std::string& _name, float _value) {
    if (int i = Lookup(_name, kFloatMask, "float"); i >= 0) m_params[i].f = _value;
}
bool Animator::GetBool(const std::string& _name) const {
    const int i = Lookup(_name, kBoolMask | kTriggerMask, "bool");
    return i >= 0 && m_params[i].i != 0;
}
int Animator::GetInteger(const std::string& _name) const {
    const int i = Lookup(_name, kIntMask, "int");
    return i >= 0 ? m_params[i].i : 0;
}
float Animator::GetFloat(const std::string& _name) const {
    const int i = Lookup(_name, kFloatMask, "float");
    return i >= 0 ? m_params[i].f : 0.f;
}
bool Animator::HasParameter(const std::string& _name) const { return EnsureBound() && m_asset->FindParameter(_name) >= 0; }
bool Animator::HasState(const std::string& _name) const { return EnsureBound() && m_asset->FindState(_name) >= 0; }

// Only records the request; TickStates carries it out. A second Play before that update replaces
// the first, and naming the current state restarts it with exit and enter hooks.
void Animator::Play(const std::string& _state, float _normalizedTime) {
    if (!EnsureBound()) return;
    const int idx = m_asset->FindState(_state);
    if (idx < 0) {
        ReportOnce("\nstate " + _state, "animator on '" + Who() + "': controller '" + m_asset->path() + "' has no state '" + _state + "'");
        return;
    }
    m_pendingPlay = idx;
    // A negative start becomes 0, and so do NaN and infinity, which would otherwise spoil every
    // later time calculation.
    m_pendingPlayTime = std::isfinite(_normalizedTime) ? std::max(0.f, _normalizedTime) : 0.f;
}

// The pointer refers to a frame inside the shared clip, so it must not be kept beyond the
// controller that holds that clip.
const SpriteFrame* Animator::currentFrame() const {
    if (!m_asset || m_state < 0 || m_appliedFrame < 0) return nullptr;
    const auto& clip = m_asset->states()[m_state].clip;
    if (!clip || m_appliedFrame >= static_cast<int>(clip->frames().size())) return nullptr;
    return &clip->frames()[m_appliedFrame];
}

// Multiplies the three factors: m_Speed 2, state speed 0.5 and a speed parameter of 3 give 3. A
// non-finite product counts as 0, which holds the state still. _state must be a valid index.
float Animator::StateSpeed(int _state) const {
    const AnimStateDef& st = m_asset->states()[_state];
    float speed = m_Speed * st.speed;
    if (st.speedParameter >= 0) speed *= m_params[st.speedParameter].f;
    return std::isfinite(speed) ? speed : 0.f;
}

// A one-shot state may have run to 2.4 internally, so that exit times past 1 can be reached, but
// it reports 1. A looping state reports the 2.4.
float Animator::ReportedTime() const {
    if (m_state < 0) return 0.f;
    const double t = m_asset->states()[m_state].loop ? m_time : std::min(m_time, 1.0);
    return static_cast<float>(t);
}

AnimatorStateInfo Animator::InfoFor(int _state) const {
    AnimatorStateInfo info;
    const AnimStateDef& st = m_asset->states()[_state];
    info.name = st.name;
    // Exit hooks run before m_state changes and enter hooks after it, so both see a real time
    // here: the leaving state's last one and the new state's starting one.
    info.normalizedTime = _state == m_state ? ReportedTime() : 0.f;
    info.length = st.length();
    info.speed = StateSpeed(_state);
    info.loop = st.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!m_asset || m_state < 0) return {};
    return InfoFor(m_state);
}

// For a looping state with exit time 0.75, moving from 0.70 to 0.80 raises the crossing count from
// 0 to 1, so it holds. From 0.80 to 0.90 the count stays 1 and it does not; the next chance comes
// at 1.75.
bool Animator::ExitTimeReached(float _exitTime) const {
    // Below one cycle on a looping state the exit point comes round once per cycle; the transition may fire
    // only on the update that passes it. Otherwise it holds from the exit point on.
    if (m_asset->states()[m_state].loop && _exitTime < 1.f)
        return CrossingsUpTo(m_time, _exitTime) > CrossingsUpTo(m_lastChecked, _exitTime);
    return m_time + kTimeSlack >= _exitTime;
}

// All conditions must hold, and an empty list holds at once, which lets a transition depend on
// exit time alone. Ints are compared as floats, so an int 3 equals a threshold of 3.0.
bool Animator::ConditionsHold(int _transition) const {
    for (const AnimCondition& c : m_asset->transitions()[_transition].conditions) {
        const ParamValue& v = m_params[c.parameter];
        const bool isFloat = m_asset->parameters()[c.parameter].type == AnimParamType::Float;
        const float x = isFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimCondition::Mode::If: ok = v.i != 0; break;
            case AnimCondition::Mode::IfNot: ok = v.i == 0; break;
            case AnimCondition::Mode::Greater: ok = x > c.threshold; break;
            case AnimCondition::Mode::Less: ok = x < c.threshold; break;
            case AnimCondition::Mode::Equals: ok = x == c.threshold; break;
            case AnimCondition::Mode::NotEquals: ok = x != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs one kind of hook for a state and says whether the tick may go on. Disabling the entity does
// not skip the remaining hooks, but freeing it returns Gone, after which no member may be touched.
Animator::Flow Animator::CallHooks(int _state, int _call, const std::shared_ptr<LifeToken>& _life) {
    auto& hooks = m_hooks[_state];
    if (hooks.empty()) return isActiveAndEnabled() ? Flow::Go : Flow::Stop;
    const AnimatorStateInfo info = InfoFor(_state);
    bool removed = false;
    // A hook that asks to be removed is only skipped while the loop runs; erasing waits until
    // after it, so the indices stay valid.
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        StateHook& h = *hooks[i];
        if (h.removeRequested()) continue;
        switch (_call) {
            case kEnter: h.OnStateEnter(*this, info); break;
            case kUpdate: h.OnStateUpdate(*this, info); break;
            default: h.OnStateExit(*this, info); break;
        }
        // Must come before anything else that follows the call, since h and hooks belong to the
        // animator and are gone if it was freed. The token is kept alive by Tick's own copy.
        if (!_life->object) return Flow::Gone;
        removed = removed || h.removeRequested();
    }
    if (removed) std::erase_if(hooks, [](const auto& _h) { return _h->removeRequested(); });
    return (!_life->destroyRequested && isActiveAndEnabled()) ? Flow::Go : Flow::Stop;
}

Animator::Flow Animator::SwitchTo(int _state, float _normalizedTime, const std::shared_ptr<LifeToken>& _life) {
    Flow flow = Flow::Go;
    // Exit and enter always come in pairs, even when an exit hook switches the entity off.
    if (m_state >= 0) flow = CallHooks(m_state, kExit, _life);
    if (flow == Flow::Gone) return flow;
    m_state = _state;
    m_time = _normalizedTime;
    // Starting at 0 stores -1, so an exit time of 0 still counts as crossed on the first check.
    // Starting at 0.5 stores 0.5, so on a looping state an exit time of 0.25 waits until 1.25.
    m_lastChecked = _normalizedTime > 0.f ? _normalizedTime : -1.0;
    // Events before the starting point are skipped; the flag lets one placed exactly on it fire,
    // which the strict comparison in FireEvents would otherwise exclude.
    m_eventsFrom = _normalizedTime;
    m_eventsAtStart = true;
    // Forces the sprite to be applied even when the new state begins on the same frame number as
    // the old one.
    m_appliedFrame = -1;
    const Flow enter = CallHooks(_state, kEnter, _life);
    // Gone or Stop from the enter hooks wins; otherwise a Stop from the exit hooks is passed on,
    // so the tick still ends early.
    return enter == Flow::Go ? flow : enter;
}

// Any-state transitions come before the state's own, and within each list the first match wins. At
// most one fires per update, so a chain of ready transitions takes several updates.
Animator::Flow Animator::EvaluateTransitions(const std::shared_ptr<LifeToken>& _life) {
    const AnimatorController& c = *m_asset;
    const auto& all = c.transitions();
    int fired = -1;
    for (int ti : c.anyStateTransitions()) {
        const AnimTransition& t = all[ti];
        if (t.to == m_state && !t.canTransitionToSelf) continue;
        if ((!t.hasExitTime || ExitTimeReached(t.exitTime)) && ConditionsHold(ti)) {
            fired = ti;
            break;
        }
    }
    if (fired < 0)
        for (int ti : c.states()[m_state].transitions) {
            const AnimTransition& t = all[ti];
            if ((!t.hasExitTime || ExitTimeReached(t.exitTime)) && ConditionsHold(ti)) {
                fired = ti;
                break;
            }
        }
    // Moved on only after both lists were scanned, since every exit-time test in this pass needs
    // the previous value. SwitchTo then overwrites it if a transition fired.
    m_lastChecked = m_time;
    if (fired < 0) return Flow::Go;
    const AnimTransition& t = all[fired];
    // The triggers a transition tests are used up by it, so one SetTrigger moves the machine once.
    for (const AnimCondition& cond : t.conditions)
        if (c.parameters()[cond.parameter].type == AnimParamType::Trigger) m_params[cond.parameter].i = 0;
    return SwitchTo(t.to, t.offset, _life);
}

void Animator::ApplyClip() {
    const AnimStateDef& st = m_asset->states()[m_state];
    if (!st.clip) return;
    const AnimationClip& clip = *st.clip;
    // A looping state at 1.75 with an offset of 0.5 gives 2.25, so phase 0.25 and, for a 2-second
    // clip, 0.5 seconds. An offset leading to -0.25 wraps to 0.75; a one-shot state is clamped to
    // 0..1 instead.
    double cycle = static_cast<double>(ReportedTime()) + st.cycleOffset;
    if (st.cycleOffsetParameter >= 0) cycle += m_params[st.cycleOffsetParameter].f;
    const double wrapped = cycle + kTimeSlack;
    const double phase = st.loop ? wrapped - std::floor(wrapped) : std::clamp(cycle, 0.0, 1.0);
    const float seconds = static_cast<float>(phase * clip.length());

    const int frame = clip.FrameAt(seconds);
    // The sprite is set only when the frame changes, while curves are applied on every update. A
    // clip without frames gives -1 and leaves the entity's sprite alone.
    if (frame != m_appliedFrame) {
        m_appliedFrame = frame;
        if (frame >= 0) AnimPropertyBinder::ApplySprite(entity(), clip.frames()[frame]);
    }
    for (const AnimCurve& curve : clip.curves()) {
        if (!AnimPropertyBinder::HasSetter(curve.binding)) {
            ReportOnce("\nproperty " + curve.property,
                       "animator on '" + Who() + "': clip '" + clip.name() + "' animates '" + curve.property + "', which nothing can set");
            continue;
        }
        AnimPropertyBinder::Apply(curve.binding, entity(), curve.Evaluate(seconds));
    }
}

Animator::Flow Animator::TickStates(float _dt, const std::shared_ptr<LifeToken>& _life) {
    Flow flow = Flow::Go;
    const int play = m_pendingPlay;
    m_pendingPlay = -1;  // cleared first, so a Play from an enter hook waits for the next update
    if (play >= 0) flow = SwitchTo(play, m_pendingPlayTime, _life);
    else if (m_state < 0) flow = SwitchTo(m_asset->defaultState(), 0.f, _life);
    if (flow != Flow::Go) return flow;

    // Tested before time advances, so an exit point passed in this update is acted on in the next.
    // A state entered here still receives the whole _dt below.
    flow = EvaluateTransitions(_life);
    if (flow != Flow::Go) return flow;

    const float length = m_asset->states()[m_state].length();
    // Converts seconds to cycles: 0.1 s at speed 2 over a 0.5 s state adds 0.4. A non-finite step
    // adds nothing, and playing backwards stops at 0.
    const double step = static_cast<double>(_dt) * StateSpeed(m_state) / length;
    m_time = std::max(0.0, m_time + (std::isfinite(step) ? step : 0.0));

    ApplyClip();
    flow = FireEvents(_life);
    if (flow != Flow::Go) return flow;
    return CallHooks(m_state, kUpdate, _life);
}

// Calls events lying after m_eventsFrom and up to the current time. On a looping state going from
// 0.9 to 1.2, an event at 0.1 of the clip is tried at 0.1 and at 1.1, and only the second is due.
Animator::Flow Animator::FireEvents(const std::shared_ptr<LifeToken>& _life) {
    const AnimStateDef& st = m_asset->states()[m_state];
    if (!st.clip || st.clip->events().empty()) return Flow::Go;
    const AnimationClip& clip = *st.clip;
    const double from = m_eventsFrom, to = m_time;
    const bool atStart = m_eventsAtStart;
    // Moved on first: an event may switch state, and the next call must not see these again.
    m_eventsFrom = to + kTimeSlack;  // an event inside the slack was called now, not again next time
    m_eventsAtStart = false;
    const int state = m_state;
    // A looping state meets each event once per cycle; a long frame step still calls at most a few cycles' worth.
    constexpr int kMaxCycles = 4;
    const int first = st.loop ? static_cast<int>(std::floor(from)) : 0;
    // Going from 0.5 to 9.5 visits cycles 0 to 3 only. The later ones are dropped, not postponed,
    // because m_eventsFrom has already moved to the end.
    const int last = st.loop ? std::min(static_cast<int>(std::floor(to)), first + kMaxCycles - 1) : 0;
    for (int cycle = first; cycle <= last; ++cycle) {
        for (const AnimEvent& ev : clip.events()) {
            // An event timed past the clip's end is placed at the end of the cycle, so a one-shot
            // state can still reach it.
            const double at = cycle + std::min(1.0, static_cast<double>(ev.time) / clip.length());
            const bool due = (at > from || (atStart && at >= from)) && at <= to + kTimeSlack;
            if (!due) continue;
            // Every behaviour of the entity that knows the operation hears it, as with a scene broadcast.
            Entity& e = entity();
            // Walks by index because an operation may add or remove components. Those added during
            // the event are not called for it, and the second bound covers a list that has shrunk.
            const std::size_t count = e.components().size();
            for (std::size_t i = 0; i < count && i < e.components().size(); ++i) {
                auto* b = dynamic_cast<Behaviour*>(e.components()[i].get());
                if (!b || !b->isActiveAndEnabled() || !b->IsAlive() || !b->Type() || !b->Type()->FindOp(ev.function)) continue;
                InvokeOperation(*b, ev.function, ev.argument);
                if (!_life->object) return Flow::Gone;
            }
            if (_life->destroyRequested || !isActiveAndEnabled()) return Flow::Stop;
            // A Play requested by an event ends the pass, and the remaining events of this window
            // are never called. Go lets the update hooks run before the switch happens in the next
            // tick.
            if (m_state != state || m_pendingPlay >= 0) return Flow::Go;
        }
    }
    return Flow::Go;
}

void Animator::Tick(float _dt) {
    // A nested call from a hook or event returns at once, so one update cannot start inside
    // another.
    if (m_ticking || !EnsureBound()) return;
    // Held for the whole update: a hook may free this animator, and the token is how we find out.
    const std::shared_ptr<LifeToken> life = Life();
    m_ticking = true;
    // The animator no longer exists on Gone, so even m_ticking must not be written.
    if (TickStates(_dt, life) == Flow::Gone) return;
    m_ticking = false;
    // A rebind already includes a reset, so it takes priority and clears both flags. m_ticking has
    // to be false by now, or SetController would postpone the work again.
    if (m_rebindAfterTick) {
        m_rebindAfterTick = false;
        m_resetAfterTick = false;
        AnimatorControllerRef c = m_Controller;
        m_bound = false;  // forces SetController to rebuild
        SetController(std::move(c));
    } else if (m_resetAfterTick) {
        m_resetAfterTick = false;
        ResetRuntime();
    }
}

}  // namespace engine
