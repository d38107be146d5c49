/*
 * Tracks what touches one side of the heroine, m_IsRight saying which, and blocks her that way on
 * contact with solid things. m_Count holds the number of such contacts: entry raises it, exit
 * lowers it and frees the side at zero, so a counted entry needs its exit. Platforms also start
 * dissolving, join m_DissolveList and receive a DissolveObserver that makes her let go as they
 * shrink; exit takes the observer and the list entry away again. Draggable objects go into a
 * separate list that CanDrag reads.
 */
#include "game/level/side_trigger.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "game/effects/effect_manager.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/level/dissolve_observer.hpp"
#include "game/shared/drag_object.hpp"
#include "game/shared/interactable.hpp"
#include "game/player/player.hpp"
#include "game/support/our_maths.hpp"

namespace ozla {

namespace {

template <class T>
void Prune(std::vector<engine::Ref<T>>& _list) {
    std::erase_if(_list, [](const engine::Ref<T>& _r) { return !_r; });
}

// Compares addresses. Callers prune first and pass a live item, so an expired reference cannot
// pass for a match.
template <class T>
bool Contains(const std::vector<engine::Ref<T>>& _list, const T* _item) {
    return std::any_of(_list.begin(), _list.end(), [&](const engine::Ref<T>& _r) { return _r.get() == _item; });
}

// Whether the platform's line runs away from a trigger on this side, so its near edge recedes from her.
bool DissolvesAwayFrom(const DissolveEffectTriggerNew& _p, bool _right) {
    return _right ? _p.m_dissolveDirection == DissolveDirection::left_to_right : _p.m_dissolveDirection == DissolveDirection::right_to_left;
}

}  // namespace

bool SideTrigger::CanDrag() const {
    return std::any_of(m_DragObjects.begin(), m_DragObjects.end(), [](const auto& _r) { return bool(_r); });
}

void SideTrigger::Start() {
    m_Count = 0;
    transform().ReserveChildren(4);  // the effects of a wall slide hang here in play
    if (Player* p = FindPlayer()) p->UnBlock(m_IsRight);
    m_DragObjects.clear();
}

void SideTrigger::AddChild(engine::ParticleSystem* _effect) {
    if (!_effect) return;
    // Effects are only parented here, not listed; RemoveAllChilds finds them again by walking the
    // children.
    _effect->transform().SetParent(&transform(), false);
    _effect->transform().SetLocalPosition(glm::vec3(0.f));
}

void SideTrigger::RemoveAllChilds(bool _DestroyImdediatley) {
    // Taken out while walked: stopping an effect may reach this trigger again.
    std::vector<engine::Ref<engine::ParticleSystem>> effects = std::move(m_effects);
    effects.clear();
    for (std::size_t i = 0; i < transform().childCount(); ++i)
        if (auto* ps = transform().GetChild(i).entity().GetComponent<engine::ParticleSystem>()) effects.emplace_back(ps);
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        if (*it) EffectManager::StopSystem(it->get(), _DestroyImdediatley);
    effects.clear();
    // The emptied vector goes back with its capacity, so a later call can refill it without
    // allocating.
    m_effects = std::move(effects);
}

void SideTrigger::AddComponentsToEntity(DissolveEffectTriggerNew* _platform) {
    // One observer per platform: a second touch keeps the first one's condition and action.
    if (!_platform || _platform->GetComponent<DissolveObserver>()) return;
    auto* observer = _platform->entity().AddComponent<DissolveObserver>();
    if (!observer) return;
    engine::Ref<Player> player(FindPlayer());
    engine::Ref<DissolveEffectTriggerNew> platform(_platform);
    observer
        ->SetCondition([player, platform] {
            if (!player || !platform) return false;
            // Only the vertical directions can hold. For top_to_bottom the edge must be below her
            // middle: with the middle at y 2.0, an edge at 2.1 does not count and one at 1.9 does.
            // For bottom_to_top the wall's top is compared with hers.
            switch (platform->m_dissolveDirection) {
                case DissolveDirection::top_to_bottom: return platform->DissolvePos() < player->MiddlePosition().y;
                case DissolveDirection::bottom_to_top: return platform->topPosition() < player->TopPosition().y;
                default: return false;
            }
        })
        ->SetAction([player, platform] {
            if (!player || !platform) return;
            // The action repeats at every resize while the condition holds, but this change of
            // state happens only while she still climbs.
            if (player->isClimbing()) {
                player->SetClimbing(false);
                player->SetSliding(true);
            }
            // She slides down with the receding edge.
            if (platform->m_dissolveDirection == DissolveDirection::top_to_bottom)
                player->m_PlayerPublicProperties.m_SlideVelocity = platform->m_DissolveSpeed;
        });
}

void SideTrigger::AddComponentsToPlatform() {
    Prune(m_DissolveList);
    for (auto& p : std::vector(m_DissolveList))
        if (p) AddComponentsToEntity(p.get());
}

void SideTrigger::RemoveComponentsToPlatform() {
    Prune(m_DissolveList);
    for (auto& p : std::vector(m_DissolveList)) {
        if (!p) continue;
        if (auto* observer = p->GetComponent<DissolveObserver>()) {
            // End comes first, so the callback is cleared at once, whatever moment Destroy takes
            // effect.
            observer->End();
            engine::Destroy(observer);
        }
    }
}

void SideTrigger::EnterPlatform(DissolveEffectTriggerNew& _platform, engine::Collider2D& _other, Player* _player) {
    if (_player && _player->isActive()) {
        // Both must hold: the wall dissolves upwards and its position is level with or above her
        // feet.
        const bool risingWall = _platform.m_dissolveDirection == DissolveDirection::bottom_to_top &&
                                _platform.transform().position().y >= _player->BottomPosition().y;
        if (risingWall) {
            // A wall that dissolves upwards from her feet gets a moment before it starts.
            engine::Ref<DissolveEffectTriggerNew> p(&_platform);
            StartRoutine(OurMaths::WaitAndDo(
                _player->m_PlayerPublicProperties.m_GhostSlideTime,
                [p] {
                    if (p) p->TriggerEffect();
                },
                false));
        } else {
            _platform.TriggerEffect();
        }
    }
    // A destroyed platform reports no exit by itself, so this runs the exit path and gives the
    // count back.
    NotifyWhenDestroyed(_other, [](BasicTrigger2D& _self, engine::Collider2D& _gone) { _self.DoOnTriggerExit2D(_gone); });
    Prune(m_DissolveList);
    if (!Contains(m_DissolveList, &_platform)) m_DissolveList.emplace_back(&_platform);
    AddComponentsToEntity(&_platform);
    if (_player) {
        auto& priv = _player->m_PlayerPrivateProperties;
        // Heading towards this side she cannot outrun the dissolve: at 5 against a dissolve speed
        // of 3 she drops to 3. If she is slower or faces away, her speed is untouched.
        if (priv.m_IsDirectionRight == m_IsRight && _platform.m_DissolveSpeed < priv.m_ActualVelocity)
            priv.m_ActualVelocity = _platform.m_DissolveSpeed;
    }
}

void SideTrigger::DoOnTriggerEnter2D(engine::Collider2D& _other) {
    engine::Entity& other = _other.entity();
    const std::string& tag = other.tag();
    Player* player = FindPlayer();

    if (auto* drag = other.GetComponent<DragObject>()) {
        Prune(m_DragObjects);
        if (!Contains(m_DragObjects, drag)) m_DragObjects.emplace_back(drag);
    }
    if (tag == "Player" || tag == "Trigger" || tag == "Trap") {
        if (tag == "Trap" && m_SwitchedOn && player) player->Die();
        return;
    }

    // Stays false for an Interact entity that does not block, which keeps it from reaching Block
    // further down.
    bool counted = false;
    if (tag == "Interact") {
        auto* interactable = other.GetComponent<Interactable>();
        if (interactable && interactable->m_Block) {
            ++m_Count;
            counted = true;
        }
    } else if (tag == "Platform") {
        if (auto* platform = other.GetComponent<DissolveEffectTriggerNew>()) EnterPlatform(*platform, _other, player);
        else engine::Log::Error("'" + other.name() + "' is tagged Platform but has no DissolveEffectTriggerNew");
        ++m_Count;
        counted = true;
    } else {
        ++m_Count;
        counted = true;
    }
    if (!player) return;
    auto& priv = player->m_PlayerPrivateProperties;

    // A platform dissolving away from this side never blocks her; in the air she falls a little behind its edge.
    if (auto* platform = other.GetComponent<DissolveEffectTriggerNew>(); platform && DissolvesAwayFrom(*platform, m_IsRight)) {
        // Equal when EnterPlatform has just copied the dissolve speed into it, so no rounding gets
        // between; 3 becomes 2.7.
        if (!priv.m_IsGrounded && priv.m_ActualVelocity == platform->m_DissolveSpeed) priv.m_ActualVelocity = platform->m_DissolveSpeed * 0.9f;
        return;
    }

    const bool sideBlocked = m_IsRight ? priv.m_RightBlocked : priv.m_LeftBlocked;
    // A side already blocked stops here, so a second wall contact does not reset her velocity
    // again.
    if (!counted || sideBlocked) return;
    player->Block(m_IsRight);
    if (!player->isBlocked()) return;
    if (engine::Rigidbody2D* rb = player->m_RigidBody.get()) {
        const glm::vec2 v = rb->velocity();
        // Sideways speed goes in both cases: (4, -2) becomes (0, 0), and (4, 2) becomes (0, 2)
        // unless she is wall jumping, when it is (0, 0) too.
        if (v.y < 0.f || priv.m_IsWallJumping) rb->SetVelocity(glm::vec2(0.f));
        else rb->SetVelocity(glm::vec2(0.f, v.y));  // she keeps rising along the wall
    }
}

void SideTrigger::DoOnTriggerExit2D(engine::Collider2D& _other) {
    engine::Entity& other = _other.entity();
    const std::string& tag = other.tag();
    if (tag == "Trigger" || tag == "Player" || tag == "Trap") return;

    if (auto* drag = other.GetComponent<DragObject>())
        std::erase_if(m_DragObjects, [drag](const auto& _r) { return _r.get() == drag; });
    Prune(m_DragObjects);
    if (tag == "Interact") {
        auto* interactable = other.GetComponent<Interactable>();
        // The decrement below applies to whatever gets this far, so adding one first leaves the
        // count unchanged: 1 goes to 2 and back to 1.
        if (!interactable || !interactable->m_Block) ++m_Count;  // it was not counted on entry
    }
    ForgetNotifier(_other);
    if (auto* observer = other.GetComponent<DissolveObserver>()) {
        observer->End();
        engine::Destroy(observer);
    }
    Player* player = FindPlayer();
    if (player) player->ResetVelocity();
    if (auto* platform = other.GetComponent<DissolveEffectTriggerNew>())
        std::erase_if(m_DissolveList, [platform](const auto& _r) { return _r.get() == platform; });
    Prune(m_DissolveList);
    if (player) player->ResetSildeVelocity();
    --m_Count;
    // With two contacts the first exit leaves 1 and she stays blocked; the second reaches 0 and
    // frees her.
    if (m_Count <= 0 && player) player->UnBlock(m_IsRight);
}

}  // namespace ozla
