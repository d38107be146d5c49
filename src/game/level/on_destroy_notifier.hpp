#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/block_pool.hpp"

namespace ozla {

/// Added at run time to a platform the heroine's triggers touch. Our contact service ends the pairs of a destroyed
/// collider silently, so the triggers leave an action here that counts the platform out when it goes.
class OnDestroyNotifier : public engine::Behaviour {
public:
    // Platforms get one on her first touch and lose it when they dissolve; the notifier, its names and entries
    // are recycled, so touching a new platform allocates nothing once the game has warmed up.
    using Owner = std::basic_string<char, std::char_traits<char>, engine::BlockPoolAllocator<char>>;
    using Actions = std::map<Owner, std::function<void()>, std::less<>, engine::BlockPoolAllocator<std::pair<const Owner, std::function<void()>>>>;
    static void* operator new(std::size_t _bytes) { return engine::BlockPool::Allocate(_bytes); }
    static void operator delete(void* _p, std::size_t _bytes) noexcept { engine::BlockPool::Free(_p, _bytes); }

    Actions m_ActionDictionary;
    bool m_Destroying = false;

    /// Adds or replaces the action kept under `_Owner`.
    void AddAction(const std::string& _Owner, std::function<void()> _action);
    /// Removes it, unless the notifier is already running its actions.
    void RemoveAction(const std::string& _Owner);

    void OnDestroy() override;
};

}  // namespace ozla
