#include "game/level/on_destroy_notifier.hpp"

namespace ozla {

void OnDestroyNotifier::AddAction(const std::string& _Owner, std::function<void()> _action) {
    m_ActionDictionary[Owner(_Owner.data(), _Owner.size())] = std::move(_action);
}

void OnDestroyNotifier::RemoveAction(const std::string& _Owner) {
    if (m_Destroying) return;
    m_ActionDictionary.erase(Owner(_Owner.data(), _Owner.size()));
}

void OnDestroyNotifier::OnDestroy() {
    m_Destroying = true;
    // A copy: an action may add to the map (a trigger touching this platform anew) while it is walked.
    const auto actions = m_ActionDictionary;
    for (const auto& [owner, action] : actions)
        if (action) action();
}

}  // namespace ozla
