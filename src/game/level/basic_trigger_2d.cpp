#include "game/level/basic_trigger_2d.hpp"

#include <algorithm>

#include "engine/core/block_pool.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/level/on_destroy_notifier.hpp"
#include "game/player/player.hpp"

namespace ozla {

namespace {

template <class T>
bool Listed(std::vector<engine::Ref<T>>& _list, const T& _item) {
    // Dead entries belong to colliders destroyed while inside; their exit came through a notifier or never will.
    std::erase_if(_list, [](const engine::Ref<T>& _r) { return !_r; });
    return std::any_of(_list.begin(), _list.end(), [&](const engine::Ref<T>& _r) { return _r.get() == &_item; });
}

template <class T>
bool Unlist(std::vector<engine::Ref<T>>& _list, const T& _item) {
    auto it = std::find_if(_list.begin(), _list.end(), [&](const engine::Ref<T>& _r) { return _r.get() == &_item; });
    if (it == _list.end()) return false;
    _list.erase(it);
    return true;
}

}  // namespace

void BasicTrigger2D::SetPlayer(Player* _player) { m_Player = _player; }

void BasicTrigger2D::OnNotify() { engine::Log::Error("BasicTrigger2D::OnNotify on '" + entity().name() + "': not implemented"); }

int BasicTrigger2D::NColliders() const {
    return static_cast<int>(std::count_if(m_Colliders.begin(), m_Colliders.end(), [](const auto& _r) { return bool(_r); }));
}

void BasicTrigger2D::OnTriggerEnter2D(engine::Collider2D& _other) {
    if (Listed(m_Colliders, _other)) return;
    m_Colliders.emplace_back(&_other);
    DoOnTriggerEnter2D(_other);
}

void BasicTrigger2D::OnTriggerExit2D(engine::Collider2D& _other) {
    if (!Unlist(m_Colliders, _other)) return;
    DoOnTriggerExit2D(_other);
}

Player* BasicTrigger2D::FindPlayer() {
    if (!m_Player) m_Player = GetComponentInParent<Player>(true);
    return m_Player.get();
}

namespace {

// What a trigger leaves on a notifier. Made on every new contact with a platform, so it is recycled rather than
// taken from the heap (the action list holds it through its own new).
struct GoneAction {
    engine::Ref<BasicTrigger2D> self;
    engine::Collider2D* collider;
    std::shared_ptr<engine::LifeToken> life;
    std::function<void(BasicTrigger2D&, engine::Collider2D&)> onGone;

    void operator()() const {
        if (self && life->object && onGone) onGone(*self, *collider);
    }
    static void* operator new(std::size_t _bytes) { return engine::BlockPool::Allocate(_bytes); }
    static void operator delete(void* _p, std::size_t _bytes) noexcept { engine::BlockPool::Free(_p, _bytes); }
};

}  // namespace

void BasicTrigger2D::NotifyWhenDestroyed(engine::Collider2D& _other, std::function<void(BasicTrigger2D&, engine::Collider2D&)> _onGone) {
    engine::Entity& target = _other.entity();
    auto* notifier = target.GetComponent<OnDestroyNotifier>();
    if (!notifier) notifier = target.AddComponent<OnDestroyNotifier>();
    if (!notifier) return;
    // The collider is being destroyed with its entity when this runs: its refs already read null, but it is still
    // in memory until the notifier is done, which the life token tells.
    notifier->AddAction(entity().name(), GoneAction{engine::Ref<BasicTrigger2D>(this), &_other, _other.Life(), std::move(_onGone)});
}

void BasicTrigger2D::ForgetNotifier(engine::Collider2D& _other) {
    if (auto* notifier = _other.entity().GetComponent<OnDestroyNotifier>()) notifier->RemoveAction(entity().name());
}

void BasicTrigger::OnTriggerEnter(engine::Component& _other) {
    if (Listed(m_Colliders, _other)) return;
    m_Colliders.emplace_back(&_other);
    DoOnTriggerEnter(_other);
}

void BasicTrigger::OnTriggerExit(engine::Component& _other) {
    if (!Unlist(m_Colliders, _other)) return;
    DoOnTriggerExit(_other);
}

void BasicTrigger::Start() {
    m_Colliders.clear();
    if (engine::Entity* p = engine::FindWithTag("Player")) m_Player = p->GetComponent<Player>();
}

void BasicTrigger::OnDestroy() {
    auto inside = m_Colliders;
    m_Colliders.clear();
    for (auto& c : inside)
        if (c) DoOnTriggerExit(*c);
}

}  // namespace ozla
