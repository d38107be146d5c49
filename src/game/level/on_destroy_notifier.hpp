#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/behaviour.hpp"

namespace ozla {

/// Added at run time to a platform the heroine's triggers touch. Our contact service ends the pairs of a destroyed
/// collider silently, so the triggers leave an action here that counts the platform out when it goes.
class OnDestroyNotifier : public engine::Behaviour {
public:
    std::map<std::string, std::function<void()>> m_ActionDictionary;
    bool m_Destroying = false;

    /// Adds or replaces the action kept under `_Owner`.
    void AddAction(const std::string& _Owner, std::function<void()> _action);
    /// Removes it, unless the notifier is already running its actions.
    void RemoveAction(const std::string& _Owner);

    void OnDestroy() override;
};

}  // namespace ozla
