#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/registry.hpp"

namespace engine {

class Animator;
struct AnimatorStateInfo;

/// Logic attached to an animator state. Each animator gets its own copy of each hook of each state, so a hook
/// may keep state between calls. Calls come from the animation phase with the state's normalised time.
class StateHook {
public:
    virtual ~StateHook() = default;

    /// When the state is entered (also the default state on the animator's first update).
    virtual void OnStateEnter(Animator& _animator, const AnimatorStateInfo& _state) { (void)_animator, (void)_state; }
    /// Once per animator update while the state plays, after time has advanced.
    virtual void OnStateUpdate(Animator& _animator, const AnimatorStateInfo& _state) { (void)_animator, (void)_state; }
    /// When a transition or Play leaves the state. Not called when the animator is disabled or destroyed.
    virtual void OnStateExit(Animator& _animator, const AnimatorStateInfo& _state) { (void)_animator, (void)_state; }

    /// Asks the animator to drop this hook after the current call; it never runs again for that animator.
    void RemoveSelf() { m_removeRequested = true; }
    /// True once RemoveSelf was called.
    bool removeRequested() const { return m_removeRequested; }
    /// The registered type name.
    const std::string& typeName() const { return *m_typeName; }

private:
    friend class AnimHookRegistry;
    bool m_removeRequested = false;
    const std::string* m_typeName = nullptr;
};

/// A registered hook type: factory, copy and fields readable from controller JSON.
struct HookType {
    /// Name used in controller files.
    std::string name;
    /// A fresh instance with default fields.
    std::function<std::unique_ptr<StateHook>()> create;
    /// A copy of a read instance, for one animator.
    std::function<std::unique_ptr<StateHook>(const StateHook&)> clone;
    /// Fields settable from controller JSON.
    std::vector<FieldInfo> fields;
    /// A field by name, or null.
    const FieldInfo* FindField(const std::string& _name) const;
};

/// Adds fields to a hook type being registered.
template <class T>
class AnimHookBuilder {
public:
    /// Made by AnimHookRegistry::Register only.
    explicit AnimHookBuilder(HookType* _type) : m_type(_type) {}

    /// A field set from the controller's `"fields"` object, read with the same codecs as scene data.
    template <class M>
    AnimHookBuilder& Field(const std::string& _name, M T::*_member) {
        FieldInfo f;
        f.name = _name;
        f.read = [_member](const nlohmann::json& _j, void* _o, ReadContext& _ctx) {
            return FieldCodec<M>::Read(_j, static_cast<T*>(static_cast<StateHook*>(_o))->*_member, _ctx);
        };
        f.write = [_member](const void* _o, WriteContext& _ctx) {
            return FieldCodec<M>::Write(static_cast<const T*>(static_cast<const StateHook*>(_o))->*_member, _ctx);
        };
        for (auto& existing : m_type->fields)
            if (existing.name == _name) {
                existing = std::move(f);
                return *this;
            }
        m_type->fields.push_back(std::move(f));
        return *this;
    }

private:
    HookType* m_type;
};

/// Process-wide table of hook types, filled by each module's registration function (never by static initialisers).
class AnimHookRegistry {
public:
    /// The one registry.
    static AnimHookRegistry& Get();

    /// Registers (or re-registers, dropping old fields) a hook type. Hooks must be copyable: each animator copies
    /// the instance the controller read.
    template <class T>
    AnimHookBuilder<T> Register(const std::string& _name) {
        static_assert(std::is_base_of_v<StateHook, T>, "hooks derive from StateHook");
        static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>, "hooks are default-constructible and copyable");
        auto& slot = m_types[_name];
        if (!slot) slot = std::make_unique<HookType>();
        slot->name = _name;
        slot->fields.clear();
        const std::string* name = &slot->name;
        slot->create = [name] {
            auto h = std::make_unique<T>();
            h->m_typeName = name;
            return std::unique_ptr<StateHook>(std::move(h));
        };
        slot->clone = [name](const StateHook& _proto) {
            auto h = std::make_unique<T>(static_cast<const T&>(_proto));
            h->m_typeName = name;
            h->m_removeRequested = false;
            return std::unique_ptr<StateHook>(std::move(h));
        };
        return AnimHookBuilder<T>(slot.get());
    }

    /// The type registered under `_name`, or null.
    const HookType* Find(const std::string& _name) const;

private:
    std::unordered_map<std::string, std::unique_ptr<HookType>> m_types;
};

}  // namespace engine
