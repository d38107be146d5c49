#pragma once
#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "game/shared/observer.hpp"

namespace engine {
class Collider2D;
class Component;
}  // namespace engine

namespace ozla {

class Player;

/// A trigger volume that keeps the list of colliders inside it and hands each new contact, and each end of a
/// listed contact, to its subclass exactly once. Repeated enters and unmatched exits are ignored.
class BasicTrigger2D : public Observer {
public:
    engine::Ref<Player> m_Player;
    std::vector<engine::Ref<engine::Collider2D>> m_Colliders;

    // Room for the contacts of a busy moment, taken with the stage rather than in play.
    BasicTrigger2D() { m_Colliders.reserve(8); }
    virtual void SetPlayer(Player* _player);
    virtual void DoOnTriggerEnter2D(engine::Collider2D& _other) = 0;
    virtual void DoOnTriggerExit2D(engine::Collider2D& _other) = 0;
    /// Triggers are not notified; logs an error.
    void OnNotify() override;
    /// Colliders currently inside.
    int NColliders() const;

    void OnTriggerEnter2D(engine::Collider2D& _other) override;
    void OnTriggerExit2D(engine::Collider2D& _other) override;

protected:
    /// m_Player, or the player up the hierarchy when none was handed over yet.
    Player* FindPlayer();
    /// Leaves `_onGone` on the collider's notifier (added when missing), under this trigger's entity name; it runs
    /// when the collider's entity is destroyed and this trigger still exists.
    void NotifyWhenDestroyed(engine::Collider2D& _other, std::function<void(BasicTrigger2D&, engine::Collider2D&)> _onGone);
    /// Takes this trigger's action back from the collider's notifier, if it has one.
    void ForgetNotifier(engine::Collider2D& _other);
};

/// The same protocol for contacts of a 3D contact service. No 3D contacts are reported by our engine and no
/// concrete subclass exists; the entry points are public so such a service can drive it.
class BasicTrigger : public engine::Behaviour {
public:
    engine::Ref<Player> m_Player;
    std::vector<engine::Ref<engine::Component>> m_Colliders;

    virtual void DoOnTriggerEnter(engine::Component& _other) = 0;
    virtual void DoOnTriggerExit(engine::Component& _other) = 0;

    void OnTriggerEnter(engine::Component& _other);
    void OnTriggerExit(engine::Component& _other);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace ozla
