#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// How a manager's second copy goes and whether the shared one outlives scene loads.
struct SharedInstanceRule {
    /// Keep the shared instance's entity across scene loads.
    bool persist = true;
    /// The copy takes its entity with it (the entity is the manager); otherwise the entity goes only when the copy
    /// is its last live behaviour, so what else it carries keeps working.
    bool removeEntity = true;
};

/// Removes a manager's second copy as `_rule` says.
void RemoveSecondCopy(engine::Behaviour& _copy, const SharedInstanceRule& _rule);

/// The shared-instance rule of the managers: `_self` takes `_slot` when no live instance holds it and answers
/// true; a second copy removes itself (RemoveSecondCopy) and answers false.
template <class T>
bool ClaimSharedInstance(T*& _slot, T& _self, const SharedInstanceRule& _rule = {});

/// Clears `_slot` when it holds `_self`; for OnDestroy.
template <class T>
void ReleaseSharedInstance(T*& _slot, const T& _self) {
    if (_slot == &_self) _slot = nullptr;
}

namespace detail {
void KeepAcrossLoads(engine::Behaviour& _self);
}

template <class T>
bool ClaimSharedInstance(T*& _slot, T& _self, const SharedInstanceRule& _rule) {
    if (_slot && _slot != &_self && _slot->IsAlive()) {
        RemoveSecondCopy(_self, _rule);
        return false;
    }
    _slot = &_self;
    if (_rule.persist) detail::KeepAcrossLoads(_self);
    return true;
}

}  // namespace ozla
