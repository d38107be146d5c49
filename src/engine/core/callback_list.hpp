#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/value.hpp"

namespace engine {

/// One entry bound in scene data: an operation on a target entity or component, with an optional fixed argument.
/// With `passDynamic`, the argument given to Invoke is passed instead (sliders, value callbacks).
struct PersistentCall {
    Ref<Object> target;
    std::string op;
    Value argument;
    bool passDynamic = false;
};

/// A list of callbacks: persistent entries from scene data, then run-time listeners.
class CallbackList {
public:
    using Listener = std::function<void(const Value&)>;

    /// Calls every persistent entry whose target is alive, then every listener.
    void Invoke() const { Invoke(Value{}); }
    void Invoke(const Value& _dynamic) const;

    /// Adds a run-time listener; answers a token for RemoveListener.
    int AddListener(Listener _listener);
    int AddListener(std::function<void()> _listener);
    void RemoveListener(int _token);
    void RemoveAllListeners();

    /// Entries set in the scene data (not listeners).
    int GetPersistentEventCount() const { return static_cast<int>(m_persistent.size()); }
    void AddPersistent(PersistentCall _call) { m_persistent.push_back(std::move(_call)); }
    const std::vector<PersistentCall>& persistent() const { return m_persistent; }
    std::vector<PersistentCall>& persistent() { return m_persistent; }

    /// Copies keep the scene-data entries only, as a fresh copy of a template would.
    CallbackList() = default;
    CallbackList(const CallbackList& _o) : m_persistent(_o.m_persistent) {}
    CallbackList& operator=(const CallbackList& _o) {
        m_persistent = _o.m_persistent;
        return *this;
    }

private:
    std::vector<PersistentCall> m_persistent;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextToken = 1;
};

/// Calls a registered operation on an entity or component by name; false when it has none.
bool InvokeOperation(Object& _target, const std::string& _op, const Value& _arg);

/// Scene form: [{"target": {"component": [id, "Type"]} | {"entity": id}, "op": "Name", "arg": value, "dynamic": false}]
template <>
struct FieldCodec<CallbackList> {
    static bool Read(const nlohmann::json& _j, CallbackList& _v, ReadContext& _ctx);
    static nlohmann::json Write(const CallbackList& _v, WriteContext& _ctx);
    static void Remap(CallbackList& _v, const RemapContext& _ctx);
};

/// Reads a Value from scene JSON (numbers, flags, text, entity or component references).
Value ReadValue(const nlohmann::json& _j, ReadContext& _ctx);

}  // namespace engine
