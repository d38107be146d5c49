/*
 * Finds hook types through a hash map and their fields by a linear scan, with null as the answer
 * for an unknown name.
 */
#include "engine/anim/state_hook.hpp"

namespace engine {

const FieldInfo* HookType::FindField(const std::string& _name) const {
    for (const auto& f : fields)
        if (f.name == _name) return &f;
    return nullptr;
}

AnimHookRegistry& AnimHookRegistry::Get() {
    static AnimHookRegistry registry;
    return registry;
}

const HookType* AnimHookRegistry::Find(const std::string& _name) const {
    auto it = m_types.find(_name);
    return it == m_types.end() ? nullptr : it->second.get();
}

}  // namespace engine
