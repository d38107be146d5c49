/*
 * Builds a state machine from JSON text. Parse reads parameters, then states, then transitions,
 * because states name parameters and transitions name both; the two name maps filled on the way
 * turn those names into list indices. A faulty entry is logged and then skipped or left at its
 * defaults, while a broken document or one without a usable state gives null. The controller is
 * filled through a mutable pointer and handed out as const, so the indices stored inside it keep
 * matching the lists.
 */
#include "engine/anim/animator_controller.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_assets.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// Reserved name: it is matched as a transition's source and refused as a state name, so the two
// meanings cannot clash.
constexpr const char* kAnyStateName = "AnyState";

// Prefixes each message with the asset path. It holds a reference, so the path string must outlive
// it; within Parse that is the caller's argument.
struct Reader {
    const std::string& path;
    void Error(const std::string& _message) const { Log::Error("animator controller '" + path + "': " + _message); }
    void Warning(const std::string& _message) const { Log::Warning("animator controller '" + path + "': " + _message); }
};

// Matches the lower-case names exactly, so "Bool" fails. On failure `_out` is left as it was.
bool ParseType(const std::string& _s, AnimParamType& _out) {
    if (_s == "bool") _out = AnimParamType::Bool;
    else if (_s == "int") _out = AnimParamType::Int;
    else if (_s == "float") _out = AnimParamType::Float;
    else if (_s == "trigger") _out = AnimParamType::Trigger;
    else return false;
    return true;
}

// Finiteness is tested after narrowing to float, so a number such as 1e39, which fits a double, is
// refused too. `_out` is written on success alone, which lets callers pass a field that already
// holds its default.
bool ReadFinite(const nlohmann::json& _j, float& _out) {
    if (!_j.is_number()) return false;
    const float v = _j.get<float>();
    if (!std::isfinite(v)) return false;
    _out = v;
    return true;
}

}  // namespace

// Parse also calls this while building, so a parameter that was skipped as faulty counts as
// unknown to the states and transitions read later.
int AnimatorController::FindParameter(const std::string& _name) const {
    auto it = m_parameterIndex.find(_name);
    return it == m_parameterIndex.end() ? -1 : it->second;
}

int AnimatorController::FindState(const std::string& _name) const {
    auto it = m_stateIndex.find(_name);
    return it == m_stateIndex.end() ? -1 : it->second;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& _json, const std::string& _path) {
    const Reader r{_path};
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches.
    nlohmann::json j = nlohmann::json::parse(_json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.Error("not a valid JSON object");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->m_path = _path;

    // ---- parameters
    if (auto it = j.find("parameters"); it != j.end()) {
        // A wrong container type is not fatal here. States are still read, but whatever names a
        // parameter will then fail its lookup.
        if (!it->is_array()) r.Error("'parameters' must be a list");
        else
            for (const auto& p : *it) {
                AnimParameterDef def;
                // The order of these tests matters: indexing a const JSON object with a missing
                // key is undefined, so contains() must come before []. ParseType at the end also
                // fills def.type as a side effect.
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") || !p["type"].is_string() ||
                    !ParseType(p["type"].get<std::string>(), def.type)) {
                    r.Error("a parameter needs a \"name\" and a \"type\" of bool, int, float or trigger; skipped");
                    continue;
                }
                def.name = p["name"].get<std::string>();
                if (c->m_parameterIndex.contains(def.name)) {
                    r.Error("parameter '" + def.name + "' is declared twice; the first one is kept");
                    continue;
                }
                if (auto d = p.find("default"); d != p.end()) {
                    bool ok = true;
                    // Bools and triggers share intValue as 0 or 1, so `"default": true` stores 1.
                    // A float default goes to floatValue, and the field that doesn't match the
                    // type stays zero.
                    switch (def.type) {
                        case AnimParamType::Bool:
                        case AnimParamType::Trigger:
                            if (d->is_boolean()) def.intValue = d->get<bool>() ? 1 : 0;
                            else ok = false;
                            break;
                        case AnimParamType::Int:
                            if (d->is_number_integer()) def.intValue = d->get<int>();
                            else ok = false;
                            break;
                        case AnimParamType::Float:
                            ok = ReadFinite(*d, def.floatValue);
                            break;
                    }
                    // A bad default does not drop the parameter, since its name and type are good
                    // and conditions may depend on it.
                    if (!ok) r.Error("parameter '" + def.name + "': default of the wrong type; using false/0");
                }
                // The index is the list size before the push, and the name must be copied into the
                // map before def is moved from.
                c->m_parameterIndex.emplace(def.name, static_cast<int>(c->m_parameters.size()));
                c->m_parameters.push_back(std::move(def));
            }
    }

    // Resolves an optional key that names a float parameter. An absent key gives -1 silently,
    // while a wrong value is logged first. The `idx < 0` test must stay on the left, as it keeps
    // -1 from being used to index the parameter list.
    auto floatParam = [&](const nlohmann::json& _s, const std::string& _key, const std::string& _state) {
        auto it = _s.find(_key);
        if (it == _s.end()) return -1;
        const int idx = it->is_string() ? c->FindParameter(it->get<std::string>()) : -1;
        if (idx < 0 || c->m_parameters[idx].type != AnimParamType::Float) {
            r.Error("state '" + _state + "': '" + _key + "' must name a float parameter; ignored");
            return -1;
        }
        return idx;
    };

    // ---- states
    auto states = j.find("states");
    // Unlike parameters and transitions, states are required, so a missing or mistyped list ends
    // the parse.
    if (states == j.end() || !states->is_array()) {
        r.Error("'states' must be a list with at least one state");
        return nullptr;
    }
    for (const auto& s : *states) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
            r.Error("a state needs a \"name\"; skipped");
            continue;
        }
        AnimStateDef st;
        st.name = s["name"].get<std::string>();
        if (st.name == kAnyStateName) {
            r.Error("'AnyState' names the source of any-state transitions and cannot be a state; skipped");
            continue;
        }
        if (c->m_stateIndex.contains(st.name)) {
            r.Error("state '" + st.name + "' is declared twice; the first one is kept");
            continue;
        }
        // An explicit null counts as no clip and is not an error.
        if (auto it = s.find("clip"); it != s.end() && !it->is_null()) {
            // An inline clip has no file of its own, so it is given the controller path plus '#'
            // and the state name, such as "a.json#Run" for state Run in a.json.
            if (it->is_string()) st.clip = AnimAssets::Clip(it->get<std::string>());
            else if (it->is_object()) st.clip = AnimationClip::FromJson(*it, _path + "#" + st.name);
            else r.Error("state '" + st.name + "': 'clip' must be a clip path or an inline clip object");
        }
        // The clip must be read before this line, as its own loop flag is the default. A "loop"
        // key in the state then overrides it, and a state with no clip loops unless told
        // otherwise.
        st.loop = st.clip ? st.clip->loop() : true;
        if (auto it = s.find("loop"); it != s.end()) {
            if (it->is_boolean()) st.loop = it->get<bool>();
            else r.Error("state '" + st.name + "': 'loop' must be true or false");
        }
        // On a bad number the state is kept with speed 1, because ReadFinite leaves the field
        // untouched.
        if (auto it = s.find("speed"); it != s.end() && !ReadFinite(*it, st.speed)) r.Error("state '" + st.name + "': 'speed' must be a number");
        if (auto it = s.find("cycleOffset"); it != s.end() && !ReadFinite(*it, st.cycleOffset))
            r.Error("state '" + st.name + "': 'cycleOffset' must be a number");
        st.speedParameter = floatParam(s, "speedParameter", st.name);
        st.cycleOffsetParameter = floatParam(s, "cycleOffsetParameter", st.name);

        if (auto it = s.find("hooks"); it != s.end()) {
            if (!it->is_array()) r.Error("state '" + st.name + "': 'hooks' must be a list");
            else
                for (const auto& h : *it) {
                    // A hook may be a bare string or an object with "type" and optional "fields".
                    // The bare form leaves this pointer null, so the prototype keeps its default
                    // field values.
                    const nlohmann::json* fields = nullptr;
                    std::string typeName;
                    if (h.is_string()) typeName = h.get<std::string>();
                    else if (h.is_object() && h.contains("type") && h["type"].is_string()) {
                        typeName = h["type"].get<std::string>();
                        if (auto f = h.find("fields"); f != h.end()) fields = &*f;
                    }
                    // An empty name skips the lookup, so a missing type and an unknown type both
                    // end as null here and differ in the message alone.
                    const HookType* type = typeName.empty() ? nullptr : AnimHookRegistry::Get().Find(typeName);
                    if (!type) {
                        r.Error("state '" + st.name + "': " + (typeName.empty() ? std::string("a hook needs a \"type\"") : "unknown hook type '" + typeName + "'") +
                                "; skipped");
                        continue;
                    }
                    AnimHookSpec spec;
                    spec.type = type;
                    // The prototype starts with default fields and is then overwritten field by
                    // field, so fields not listed in the JSON keep their defaults.
                    spec.prototype = type->create();
                    if (fields) {
                        ReadContext ctx;
                        ctx.file = _path;
                        ctx.entity = "state " + st.name;
                        ctx.component = typeName;
                        if (!fields->is_object()) ctx.Error("'fields' must be an object");
                        else
                            for (const auto& [name, value] : fields->items()) {
                                // Set before each read so that an error logged through the context
                                // refers to the right field.
                                ctx.field = name;
                                const FieldInfo* fi = type->FindField(name);
                                // An unknown or mistyped field is reported, yet the hook stays
                                // attached to the state.
                                if (!fi) ctx.Error("unknown field");
                                else if (!fi->read(value, spec.prototype.get(), ctx)) ctx.Error("wrong value type");
                            }
                    }
                    st.hooks.push_back(std::move(spec));
                }
        }
        // As with parameters, the map entry is made before st is moved away. Skipped states take
        // no index: if the first of three is refused, the second gets index 0.
        c->m_stateIndex.emplace(st.name, static_cast<int>(c->m_states.size()));
        c->m_states.push_back(std::move(st));
    }
    // Past this check index 0 exists, so the initial m_defaultState of 0 is valid even without a
    // "defaultState" key.
    if (c->m_states.empty()) {
        r.Error("no usable state");
        return nullptr;
    }

    if (auto it = j.find("defaultState"); it != j.end()) {
        const int idx = it->is_string() ? c->FindState(it->get<std::string>()) : -1;
        if (idx < 0) r.Error("'defaultState' does not name a state; the first state is the default");
        else c->m_defaultState = idx;
    }

    // ---- transitions. A transition with any bad part is dropped whole: firing without one of its conditions
    // would be worse than not firing.
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) r.Error("'transitions' must be a list");
        else
            for (std::size_t ti = 0; ti < it->size(); ++ti) {
                const auto& t = (*it)[ti];
                // Messages count by position in the file, which can differ from the stored index
                // once an earlier transition has been dropped.
                const std::string where = "transition " + std::to_string(ti);
                if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") || !t["to"].is_string()) {
                    r.Error(where + " needs \"from\" and \"to\" state names; dropped");
                    continue;
                }
                AnimTransition tr;
                const std::string from = t["from"].get<std::string>();
                const std::string to = t["to"].get<std::string>();
                // kAnyState and a failed lookup are both -1, so tr.from alone cannot tell them
                // apart. The check below therefore compares the name as well.
                tr.from = from == kAnyStateName ? AnimTransition::kAnyState : c->FindState(from);
                tr.to = c->FindState(to);
                if ((from != kAnyStateName && tr.from < 0) || tr.to < 0) {
                    r.Error(where + " (" + from + " -> " + to + ") names an unknown state; dropped");
                    continue;
                }
                const std::string label = where + " (" + from + " -> " + to + ")";
                // Cleared by any bad part. Checking goes on afterwards, so one load reports the
                // remaining problems of the transition too.
                bool ok = true;
                // Giving an "exitTime" switches the gate on by itself, and an explicit
                // "hasExitTime" overrides that either way. With `"hasExitTime": true` and no time,
                // the gate uses the default of 1.
                tr.hasExitTime = t.contains("exitTime");
                if (auto e = t.find("hasExitTime"); e != t.end()) {
                    if (e->is_boolean()) tr.hasExitTime = e->get<bool>();
                    else ok = false, r.Error(label + ": 'hasExitTime' must be true or false");
                }
                // There is no upper limit, so 2.5 is accepted. A bad value drops the transition
                // even when the gate is off.
                if (auto e = t.find("exitTime"); e != t.end() && (!ReadFinite(*e, tr.exitTime) || tr.exitTime < 0.f))
                    ok = false, r.Error(label + ": 'exitTime' must be a number >= 0");
                if (auto e = t.find("offset"); e != t.end() && (!ReadFinite(*e, tr.offset) || tr.offset < 0.f))
                    ok = false, r.Error(label + ": 'offset' must be a number >= 0");
                if (auto e = t.find("canTransitionToSelf"); e != t.end()) {
                    if (e->is_boolean()) tr.canTransitionToSelf = e->get<bool>();
                    else ok = false, r.Error(label + ": 'canTransitionToSelf' must be true or false");
                }
                if (auto conds = t.find("conditions"); conds != t.end()) {
                    if (!conds->is_array()) ok = false, r.Error(label + ": 'conditions' must be a list");
                    else
                        for (const auto& cj : *conds) {
                            AnimCondition cond;
                            if (!cj.is_object() || !cj.contains("param") || !cj["param"].is_string()) {
                                ok = false, r.Error(label + ": a condition needs a \"param\"");
                                // Moves on to the next condition, so further bad ones are logged
                                // as well; the cleared flag already dooms the transition.
                                continue;
                            }
                            const std::string pname = cj["param"].get<std::string>();
                            cond.parameter = c->FindParameter(pname);
                            if (cond.parameter < 0) {
                                ok = false, r.Error(label + ": condition on unknown parameter '" + pname + "'");
                                continue;
                            }
                            const AnimParamType type = c->m_parameters[cond.parameter].type;
                            // Counts the test keys present. More than one is refused, which also
                            // means that at most one key can match in the branches below.
                            int tests = 0;
                            const char* kKeys[] = {"equals", "notEquals", "greater", "less"};
                            for (const char* k : kKeys) tests += cj.contains(k) ? 1 : 0;
                            if (tests > 1) {
                                ok = false, r.Error(label + ": condition on '" + pname + "' has more than one test");
                                continue;
                            }
                            bool condOk = true;
                            if (type == AnimParamType::Bool || type == AnimParamType::Trigger) {
                                // With no test key the condition means "is set". `"equals": false`
                                // and `"notEquals": true` both give false and so become IfNot.
                                bool want = true;
                                if (auto e = cj.find("equals"); e != cj.end()) {
                                    if (e->is_boolean()) want = e->get<bool>();
                                    else condOk = false;
                                } else if (auto ne = cj.find("notEquals"); ne != cj.end()) {
                                    if (ne->is_boolean()) want = !ne->get<bool>();
                                    else condOk = false;
                                } else if (tests > 0) {
                                    // Reached when the sole key is "greater" or "less", which have
                                    // no meaning for a bool or trigger.
                                    condOk = false;
                                }
                                // A trigger can only be tested for being set.
                                if (type == AnimParamType::Trigger && !want) condOk = false;
                                cond.mode = want ? AnimCondition::Mode::If : AnimCondition::Mode::IfNot;
                            } else {
                                static const std::pair<const char*, AnimCondition::Mode> kModes[] = {
                                    {"equals", AnimCondition::Mode::Equals},
                                    {"notEquals", AnimCondition::Mode::NotEquals},
                                    {"greater", AnimCondition::Mode::Greater},
                                    {"less", AnimCondition::Mode::Less}};
                                // Starts false because a number needs an explicit test: a
                                // condition with just "param" is valid for a bool but refused for
                                // an int or float.
                                condOk = false;
                                for (const auto& [k, mode] : kModes)
                                    if (auto e = cj.find(k); e != cj.end()) {
                                        cond.mode = mode;
                                        // An int parameter needs an integer literal: 2 passes,
                                        // while 2.5 and even 2.0 are refused, since the JSON
                                        // library stores 2.0 as a float.
                                        condOk = ReadFinite(*e, cond.threshold) && (type != AnimParamType::Int || e->is_number_integer());
                                    }
                            }
                            if (!condOk) {
                                ok = false, r.Error(label + ": condition on '" + pname + "' has no test that fits its type");
                                continue;
                            }
                            tr.conditions.push_back(cond);
                        }
                }
                // Tests ok first, so a transition left without conditions because they were faulty
                // is reported as dropped, not as empty.
                if (ok && !tr.hasExitTime && tr.conditions.empty()) {
                    r.Warning(label + " has neither conditions nor an exit time; ignored");
                    continue;
                }
                if (!ok) {
                    r.Error(label + " dropped");
                    continue;
                }
                // Taken before the push, so it is the slot the transition is about to fill. States
                // and the any-state list hold these indices, and appending in file order keeps
                // their checking order.
                const int index = static_cast<int>(c->m_transitions.size());
                if (tr.from == AnimTransition::kAnyState) c->m_anyTransitions.push_back(index);
                else c->m_states[tr.from].transitions.push_back(index);
                c->m_transitions.push_back(std::move(tr));
            }
    }
    return c;
}

}  // namespace engine
