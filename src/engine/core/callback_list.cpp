/*
 * Runs lists of callbacks and carries them to and from scene JSON. Invoke goes through the
 * persistent entries first, looking each operation up by name through InvokeOperation, and then
 * calls the run-time listeners with the same value. The codec builds the persistent entries from a
 * scene array, with ReadValue turning each "arg" into a Value, and writes them back out. After a
 * tree has been copied, Remap points the entries' references at the copies.
 */
#include "engine/core/callback_list.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"

namespace engine {

void CallbackList::Invoke(const Value& _dynamic) const {
    // Copies: a callback may add or remove entries of this very list.
    const std::vector<PersistentCall> calls = m_persistent;
    // Each target is looked up only when its turn comes, so an entry whose target was destroyed by
    // an earlier one is skipped.
    for (const auto& call : calls) {
        Object* target = call.target.get();
        if (!target) continue;
        if (!InvokeOperation(*target, call.op, call.passDynamic ? _dynamic : call.argument))
            Log::Warning("callback list: no operation '" + call.op + "' on its target");
    }
    // Copied after the persistent entries have run, so a listener added by one of them is still
    // called in this pass. One added by another listener waits for the next Invoke, and one
    // removed by another listener still gets this call.
    const auto listeners = m_listeners;
    for (const auto& [token, fn] : listeners) fn(_dynamic);
}

// Tokens count up from 1 and are not handed out again after a removal, so an old token cannot
// remove a newer listener. The first call answers 1 and leaves 2 for the next.
int CallbackList::AddListener(Listener _listener) {
    m_listeners.emplace_back(m_nextToken, std::move(_listener));
    return m_nextToken++;
}

// Wraps the function in one that drops the value, so both kinds share one list and one run of
// tokens.
int CallbackList::AddListener(std::function<void()> _listener) {
    return AddListener(Listener([fn = std::move(_listener)](const Value&) { fn(); }));
}

void CallbackList::RemoveListener(int _token) {
    std::erase_if(m_listeners, [&](const auto& _p) { return _p.first == _token; });
}

void CallbackList::RemoveAllListeners() { m_listeners.clear(); }

// True means the operation was found, not that it took effect. A wrong argument goes to
// LogOpArgumentError and still answers true, which keeps Invoke from also reporting a missing
// operation.
bool InvokeOperation(Object& _target, const std::string& _op, const Value& _arg) {
    if (auto* e = dynamic_cast<Entity*>(&_target)) {
        if (_op == "SetActive") {
            if (auto b = ValueAsBool(_arg)) e->SetActive(*b);
            else LogOpArgumentError(_op, _arg);
            return true;
        }
        return false;
    }
    auto* c = dynamic_cast<Component*>(&_target);
    if (!c) return false;
    // Checked before the registered type, so it also works on a component whose Type is null.
    if (_op == "SetEnabled" || _op == "set_enabled") {
        if (auto b = ValueAsBool(_arg)) c->SetEnabled(*b);
        else LogOpArgumentError(_op, _arg);
        return true;
    }
    // A registered operation wins over the fallback below, so a component type may have a
    // "SetActive" of its own.
    const OpInfo* op = c->Type() ? c->Type()->FindOp(_op) : nullptr;
    if (!op) {
        // Entity operations bound through one of its components.
        if (_op == "SetActive") return InvokeOperation(c->entity(), _op, _arg);
        return false;
    }
    op->call(c, _arg);
    return true;
}

Value ReadValue(const nlohmann::json& _j, ReadContext& _ctx) {
    if (_j.is_null()) return {};
    if (_j.is_boolean()) return _j.get<bool>();
    // Must come before the general number test, which integers pass too: 3 is read as an int, 3.0
    // as a float.
    if (_j.is_number_integer()) return static_cast<int>(_j.get<long long>());
    if (_j.is_number()) return _j.get<float>();
    if (_j.is_string()) return _j.get<std::string>();
    if (_j.is_object() && _j.contains("component")) return Ref<Component>(_ctx.ResolveComponent(_j));
    if (_j.is_object() && _j.contains("entity")) return Ref<Entity>(_ctx.ResolveEntity(_j));
    _ctx.Error("unsupported argument value");
    return {};
}

// Answers false only when the JSON is not an array, and then leaves the old entries alone. A bad
// entry is reported and skipped while the rest are kept.
bool FieldCodec<CallbackList>::Read(const nlohmann::json& _j, CallbackList& _v, ReadContext& _ctx) {
    if (!_j.is_array()) return false;
    _v.persistent().clear();
    // The context's field name gets the index of each entry, so errors point at it: with the field
    // "calls", the third entry is reported as "calls[2]". The plain name is put back after the
    // loop.
    const std::string field = _ctx.field;
    for (std::size_t i = 0; i < _j.size(); ++i) {
        const auto& e = _j[i];
        _ctx.field = field + "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["op"].is_string()) {
            _ctx.Error("a callback needs \"target\" and \"op\"");
            continue;
        }
        PersistentCall call;
        const auto& t = e["target"];
        if (t.is_object() && t.contains("component")) call.target = Ref<Object>(_ctx.ResolveComponent(t));
        else if (t.is_object() && t.contains("entity")) call.target = Ref<Object>(_ctx.ResolveEntity(t));
        else _ctx.Error("callback target must be {\"entity\": id} or {\"component\": [id, \"Type\"]}");
        if (!call.target) continue;
        call.op = e["op"].get<std::string>();
        // An unknown operation is reported here, yet the entry is still added.
        if (auto* c = dynamic_cast<Component*>(call.target.get()); c && c->Type() && !c->Type()->FindOp(call.op) && call.op != "SetActive" &&
                                                                   call.op != "SetEnabled")
            _ctx.Error("component '" + c->Type()->name() + "' has no operation '" + call.op + "'");
        if (e.contains("arg")) call.argument = ReadValue(e["arg"], _ctx);
        call.passDynamic = e.value("dynamic", false);
        _v.AddPersistent(std::move(call));
    }
    _ctx.field = field;
    return true;
}

nlohmann::json FieldCodec<CallbackList>::Write(const CallbackList& _v, WriteContext& _ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& call : _v.persistent()) {
        nlohmann::json e;
        Object* t = call.target.get();
        if (auto* c = dynamic_cast<Component*>(t)) e["target"] = WriteComponentRef(c, _ctx);
        else if (auto* en = dynamic_cast<Entity*>(t)) e["target"] = FieldCodec<Ref<Entity>>::Write(Ref<Entity>(en), _ctx);
        e["op"] = call.op;
        if (auto* b = std::get_if<bool>(&call.argument)) e["arg"] = *b;
        else if (auto* i = std::get_if<int>(&call.argument)) e["arg"] = *i;
        else if (auto* f = std::get_if<float>(&call.argument)) e["arg"] = *f;
        else if (auto* s = std::get_if<std::string>(&call.argument)) e["arg"] = *s;
        // Written only when set, since Read takes a missing "dynamic" as false.
        if (call.passDynamic) e["dynamic"] = true;
        a.push_back(e);
    }
    return a;
}

// A reference the map has no counterpart for stays as it is, so a callback to an object outside
// the copied tree still reaches that object.
void FieldCodec<CallbackList>::Remap(CallbackList& _v, const RemapContext& _ctx) {
    for (auto& call : _v.persistent()) {
        if (Object* o = _ctx.Find(call.target.Raw())) call.target = Ref<Object>(o);
        if (auto* e = std::get_if<Ref<Entity>>(&call.argument))
            if (Object* o = _ctx.Find(e->Raw())) *e = Ref<Entity>(static_cast<Entity*>(o));
        if (auto* c = std::get_if<Ref<Component>>(&call.argument))
            if (Object* o = _ctx.Find(c->Raw())) *c = Ref<Component>(static_cast<Component*>(o));
    }
}

}  // namespace engine
