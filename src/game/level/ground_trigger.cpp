/*
 * Turns contacts under the heroine into her grounded state. Entry raises m_Count and grounds her;
 * exit lowers it and ungrounds her once it is zero or less, unless m_ForceGrounded holds. A
 * platform also starts to dissolve if she is active, and leaves a destruction callback that runs
 * the same exit path, so its count is given back.
 */
#include "game/level/ground_trigger.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/player/player.hpp"

namespace ozla {

void DetachAndStopChildEffects(engine::Transform& _trigger, bool _DestroyImdediatley) {
    // Collected first because SetParent below takes children out of the list being indexed. Only
    // direct children are gathered.
    std::vector<engine::Ref<engine::Entity>> children;
    for (std::size_t i = 0; i < _trigger.childCount(); ++i) children.emplace_back(&_trigger.GetChild(i).entity());
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Entity* child = it->get();
        if (!child) continue;
        child->transform().SetParent(_trigger.parent(), true);
        if (auto* ps = child->GetComponent<engine::ParticleSystem>()) EffectManager::StopSystem(ps, _DestroyImdediatley);
    }
}

void GroundTrigger::Start() {
    m_Count = 0;
    if (!m_ForceGrounded)
        if (Player* p = FindPlayer()) p->SetGrounded(false);
}

void GroundTrigger::ForceGrounded(bool _value) {
    m_ForceGrounded = _value;
    if (Player* p = FindPlayer()) p->SetGrounded(_value || m_Count > 0);
}

void GroundTrigger::RemoveAllChilds(bool _DestroyImdediatley) { DetachAndStopChildEffects(transform(), _DestroyImdediatley); }

void GroundTrigger::DoOnTriggerEnter2D(engine::Collider2D& _other) {
    const std::string& tag = _other.tag();
    if (tag == "Trigger" || tag == "Interact" || tag == "Player") return;
    Player* player = FindPlayer();
    if (tag == "Trap") {
        if (player) player->Die();
        return;
    }
    if (tag == "Platform") {
        NotifyWhenDestroyed(_other, [](BasicTrigger2D& _self, engine::Collider2D& _gone) { _self.DoOnTriggerExit2D(_gone); });
        auto* platform = _other.entity().GetComponent<DissolveEffectTriggerNew>();
        // A platform missing the component is logged yet still counts as ground below.
        if (!platform) engine::Log::Error("'" + _other.entity().name() + "' is tagged Platform but has no DissolveEffectTriggerNew");
        else if (player && player->isActive()) platform->TriggerEffect();
    }
    ++m_Count;
    if (!m_ForceGrounded && player) player->SetGrounded(true);
}

void GroundTrigger::DoOnTriggerExit2D(engine::Collider2D& _other) {
    const std::string& tag = _other.tag();
    // The same tags that entry returns on, Trap included, so what was not counted is not
    // subtracted.
    if (tag == "Trigger" || tag == "Interact" || tag == "Player" || tag == "Trap") return;
    ForgetNotifier(_other);
    --m_Count;
    Player* player = FindPlayer();
    // Standing on two platforms gives 2; leaving one gives 1 and she stays grounded, leaving both
    // gives 0.
    if (m_Count <= 0 && player && !m_ForceGrounded) player->SetGrounded(false);
}

}  // namespace ozla
