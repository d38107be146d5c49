#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/trace_log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> v;
    return v;
}

Entity* ParentOf(Entity* _e) {
    Transform* p = _e ? _e->transform().parent() : nullptr;
    return p ? &p->entity() : nullptr;
}

// Calls `_fn` on every live, enabled component of `_e` that implements T; answers whether any did.
template <class T, class F>
bool Execute(Entity* _e, F&& _fn) {
    if (!_e || !_e->IsAlive()) return false;
    // The first few on the stack: a drag sends an event every frame, and an entity rarely has more handlers.
    constexpr std::size_t kInline = 8;
    std::array<Ref<Component>, kInline> first;
    std::size_t count = 0;
    std::vector<Ref<Component>> more;
    for (const auto& c : _e->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->isActiveAndEnabled() || !dynamic_cast<T*>(c.get())) continue;
        if (count < kInline) first[count] = c.get();
        else more.emplace_back(c.get());
        ++count;
    }
    // Handlers may destroy things; refs drop whatever went away meanwhile.
    auto run = [&](const Ref<Component>& _r) {
        if (Component* c = _r.get())
            if (T* t = dynamic_cast<T*>(c)) _fn(*t);
    };
    for (std::size_t i = 0; i < std::min(count, kInline); ++i) run(first[i]);
    for (const Ref<Component>& r : more) run(r);
    return count > 0;
}

// Runs the handler on the first entity from `_e` upwards that has one; answers that entity.
template <class T, class F>
Entity* ExecuteHierarchy(Entity* _e, F&& _fn) {
    for (Entity* e = _e; e; e = ParentOf(e))
        if (Execute<T>(e, _fn)) return e;
    return nullptr;
}

// Whether `_e` itself has an enabled handler of `T` (the entity Execute would call).
template <class T>
bool HasHandler(Entity* _e) {
    for (const auto& c : _e->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return true;
    }
    return false;
}

template <class T>
Entity* HandlerOwner(Entity* _e) {
    Entity* owner = nullptr;
    EventSystem::FindHandler<T>(_e, &owner);
    return owner;
}

Entity* HitEntity(glm::vec2 _p) {
    Graphic* g = UiSystem::Raycast(_p);
    return g ? &g->entity() : nullptr;
}

constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatRate = 0.1f;

}  // namespace

bool EventSystem::exists() { return !Live().empty(); }

EventSystem* EventSystem::current() {
    for (EventSystem* e : Live())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

void EventSystem::SetSelectedGameObject(Entity* _entity, BaseEventData* _data) {
    if (m_selecting) {
        Log::Error("EventSystem: SetSelectedGameObject called while a selection change is running; ignored");
        return;
    }
    if (_entity == m_selected.get()) return;
    m_selecting = true;
    BaseEventData fresh;
    fresh.eventSystem = this;
    BaseEventData* d = _data ? _data : &fresh;
    Entity* old = m_selected.get();
    if (old) Execute<IDeselectHandler>(old, [&](IDeselectHandler& _h) { _h.OnDeselect(d); });
    m_selected = _entity;
    if (_entity) Execute<ISelectHandler>(_entity, [&](ISelectHandler& _h) { _h.OnSelect(d); });
    m_selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int _pointerId) const {
    if (_pointerId < 0) return HitEntity(Input::mousePosition()) != nullptr;
    return UiSystem::IsFingerOverUi(_pointerId);
}

void EventSystem::Update() {
    if (current() != this) return;  // one event system handles input at a time
    UiSystem::EnsureLayout(true);
    if (m_needsActivation) {
        m_needsActivation = false;
        if (!m_selected && m_FirstSelected) SetSelectedGameObject(m_FirstSelected.get());
    }
    ProcessTouches();
    ProcessMouseHover();
    ProcessNavigation();
}

void EventSystem::SetPointerEnter(PointerEventData& _p, Entity* _newEnter) {
    Entity* old = _p.pointerEnter.get();
    if (old == _newEnter) return;
    // Only the part of the hierarchy that changed hears about it.
    // The chain on the stack when it is not deeper than UIs get: a finger dragged across buttons enters one
    // after another, frame after frame.
    constexpr std::size_t kInline = 32;
    std::array<Entity*, kInline> shallow{};
    std::vector<Entity*> deep;
    std::size_t depth = 0;
    for (Entity* e = _newEnter; e; e = ParentOf(e), ++depth) {
        if (depth == kInline) deep.assign(shallow.begin(), shallow.end());
        if (depth < kInline) shallow[depth] = e;
        else deep.push_back(e);
    }
    Entity* const* chainBegin = depth <= kInline ? shallow.data() : deep.data();
    const std::span<Entity* const> newChain(chainBegin, depth);
    Entity* common = nullptr;
    for (Entity* e = old; e && !common; e = ParentOf(e))
        if (std::find(newChain.begin(), newChain.end(), e) != newChain.end()) common = e;
    for (Entity* e = old; e && e != common; e = ParentOf(e)) Execute<IPointerExitHandler>(e, [&](IPointerExitHandler& _h) { _h.OnPointerExit(_p); });
    _p.pointerEnter = _newEnter;
    for (Entity* e : newChain) {
        if (e == common) break;
        Execute<IPointerEnterHandler>(e, [&](IPointerEnterHandler& _h) { _h.OnPointerEnter(_p); });
    }
}

void EventSystem::Press(PointerEventData& _p) {
    Entity* go = HitEntity(_p.position);
    _p.eventSystem = this;
    _p.pointerCurrentRaycast = go;
    _p.pointerPressRaycast = go;
    _p.eligibleForClick = true;
    _p.delta = glm::vec2(0.f);
    _p.dragging = false;
    _p.useDragThreshold = true;
    _p.pressPosition = _p.position;
    // Pressing somewhere else lets go of the selection; the pressed control may take it in its handler.
    if (HandlerOwner<ISelectHandler>(go) != m_selected.get()) SetSelectedGameObject(nullptr, &_p);
    SetPointerEnter(_p, go);
    Entity* press = ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler& _h) { _h.OnPointerDown(_p); });
    if (!press) press = HandlerOwner<IPointerClickHandler>(go);
    _p.pointerPress = press;
    Entity* drag = HandlerOwner<IDragHandler>(go);
    _p.pointerDrag = drag;
    if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& _h) { _h.OnInitializePotentialDrag(_p); });
}

void EventSystem::Drag(PointerEventData& _p) {
    Entity* drag = _p.pointerDrag.get();
    if (!drag) return;
    if (!_p.dragging) {
        const glm::vec2 d = _p.position - _p.pressPosition;
        const bool past = !_p.useDragThreshold || std::sqrt(d.x * d.x + d.y * d.y) >= float(m_DragThreshold);
        if (!past) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& _h) { _h.OnBeginDrag(_p); });
        _p.dragging = true;
    }
    if (_p.delta == glm::vec2(0.f)) return;
    // A drag taken by something other than the pressed control ends that press without a click.
    if (Entity* press = _p.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& _h) { _h.OnPointerUp(_p); });
        _p.eligibleForClick = false;
        _p.pointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& _h) { _h.OnDrag(_p); });
}

void EventSystem::Release(PointerEventData& _p, bool _canceled) {
    Entity* go = HitEntity(_p.position);
    _p.pointerCurrentRaycast = go;
    Entity* press = _p.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& _h) { _h.OnPointerUp(_p); });
    if (!_canceled && press && _p.eligibleForClick && HandlerOwner<IPointerClickHandler>(go) == press) {
        ++_p.clickCount;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& _h) { _h.OnPointerClick(_p); });
    }
    if (Entity* drag = _p.pointerDrag.get(); drag && _p.dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& _h) { _h.OnEndDrag(_p); });
    _p.pointerPress = nullptr;
    _p.pointerDrag = nullptr;
    _p.dragging = false;
    SetPointerEnter(_p, nullptr);
}

void EventSystem::ProcessTouches() {
    bool anyEnded = false;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId < 0 || t.fingerId >= kMaxFingers) continue;
        std::optional<PointerEventData>& slot = m_pointers[static_cast<std::size_t>(t.fingerId)];
        if (t.phase == TouchPhase::Began) {
            PointerEventData& p = slot.emplace();
            p.pointerId = t.fingerId;
            p.position = t.position;
            Press(p);
            if (!isActiveAndEnabled()) return;  // the press switched the event system off
            continue;
        }
        if (!slot) continue;  // went down while we were off: not ours
        PointerEventData& p = *slot;
        p.delta = t.position - p.position;
        p.position = t.position;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Out of the map first: a click may switch the event system off (a scene sweep does), which lets go
            // of every pointer, this one included.
            PointerEventData released = std::move(p);
            slot.reset();
            Release(released, t.phase == TouchPhase::Canceled);
            if (!isActiveAndEnabled()) return;
            anyEnded = true;
            continue;
        }
        Entity* over = HitEntity(p.position);
        p.pointerCurrentRaycast = over;
        SetPointerEnter(p, over);
        Drag(p);
    }
    // Hover is recomputed after a finger lifts, so the mouse highlights again where it rests.
    if (anyEnded) m_mouse.pointerEnter = nullptr;
}

void EventSystem::ProcessMouseHover() {
    if (Application::isTouchUi() || Input::touchCount() > 0) return;
    const glm::vec2 m = Input::mousePosition();
    if (m == m_lastMouse && m_mouse.pointerEnter) return;
    if (m_lastMouse == glm::vec2(-1.f) && m == glm::vec2(0.f)) return;  // no mouse seen yet
    m_lastMouse = m;
    m_mouse.eventSystem = this;
    m_mouse.pointerId = -1;
    m_mouse.position = m;
    SetPointerEnter(m_mouse, HitEntity(m));
}

void EventSystem::ProcessNavigation() {
    if (!m_SendNavigationEvents) return;
    MoveDirection dir = MoveDirection::None;
    bool held = false;
    struct Dir {
        MoveDirection d;
        KeyCode key, letter;  // arrows and WASD
        GamepadButton pad, stick;
    };
    static const Dir kDirs[] = {{MoveDirection::Left, KeyCode::LeftArrow, KeyCode::A, GamepadButton::DPadLeft, GamepadButton::LeftStickLeft},
                                {MoveDirection::Right, KeyCode::RightArrow, KeyCode::D, GamepadButton::DPadRight, GamepadButton::LeftStickRight},
                                {MoveDirection::Up, KeyCode::UpArrow, KeyCode::W, GamepadButton::DPadUp, GamepadButton::LeftStickUp},
                                {MoveDirection::Down, KeyCode::DownArrow, KeyCode::S, GamepadButton::DPadDown, GamepadButton::LeftStickDown}};
    for (const Dir& d : kDirs) {
        if (Input::GetKeyDown(d.key) || Input::GetKeyDown(d.letter) || Input::GetButtonDown(d.pad) || Input::GetButtonDown(d.stick)) {
            dir = d.d;
            m_repeatDir = d.d;
            m_repeatAt = Time::unscaledTime() + kRepeatDelay;
            break;
        }
        if (d.d == m_repeatDir && (Input::GetKey(d.key) || Input::GetKey(d.letter) || Input::GetButton(d.pad) || Input::GetButton(d.stick)))
            held = true;
    }
    if (dir == MoveDirection::None) {
        if (!held) m_repeatDir = MoveDirection::None;
        else if (Time::unscaledTime() >= m_repeatAt) {
            // Holding a direction repeats it, so a slider can be swept without tapping.
            dir = m_repeatDir;
            m_repeatAt = Time::unscaledTime() + kRepeatRate;
        }
    }
    if (dir != MoveDirection::None) {
        Entity* sel = m_selected.get();
        if (!sel) {
            if (Entity* first = m_FirstSelected.get(); first && first->activeInHierarchy()) SetSelectedGameObject(first);
        } else {
            AxisEventData e;
            e.eventSystem = this;
            e.moveDir = dir;
            static const glm::vec2 kVec[] = {{-1.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}, {0.f, -1.f}};
            e.moveVector = kVec[static_cast<int>(dir)];
            Execute<IMoveHandler>(sel, [&](IMoveHandler& _h) { _h.OnMove(e); });
        }
    }
    if (Entity* sel = m_selected.get()) {
        if ((Input::GetKeyDown(KeyCode::Return) || Input::GetButtonDown(GamepadButton::A)) && HasHandler<ISubmitHandler>(sel) &&
            ConsumePress(PressKind::Submit)) {
            BaseEventData e;
            e.eventSystem = this;
            Execute<ISubmitHandler>(sel, [&](ISubmitHandler& _h) { _h.OnSubmit(e); });
        }
    }
    if (Entity* sel = m_selected.get()) {
        if ((Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Backspace) || Input::GetButtonDown(GamepadButton::B)) &&
            HasHandler<ICancelHandler>(sel) &&
            ConsumePress(PressKind::Cancel)) {
            BaseEventData e;
            e.eventSystem = this;
            Execute<ICancelHandler>(sel, [&](ICancelHandler& _h) { _h.OnCancel(e); });
        }
    }
}

namespace {
// Frame in which each press kind was last taken.
std::uint64_t g_pressTaken[2] = {~0ull, ~0ull};
}  // namespace

bool EventSystem::ConsumePress(PressKind _kind) {
    std::uint64_t& at = g_pressTaken[static_cast<int>(_kind)];
    const std::uint64_t frame = Time::frameCount();
    if (at == frame) return false;
    at = frame;
    return true;
}

void EventSystem::ReleaseAll() {
    for (std::optional<PointerEventData>& slot : m_pointers) {
        if (!slot) continue;
        PointerEventData p = std::move(*slot);
        slot.reset();
        Release(p, true);
    }
    SetPointerEnter(m_mouse, nullptr);
    m_lastMouse = glm::vec2(-1.f);
}

void EventSystem::Awake() {
    // A new run (a scene's first event system, a fresh engine in a test) starts with both presses free.
    g_pressTaken[0] = g_pressTaken[1] = ~0ull;
}

void EventSystem::OnEnable() {
    auto& v = Live();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    m_needsActivation = true;
    UiSystem::InstallPointerQuery();
    TraceLog::Post(TraceEvent::EventSystemOn, entity().name());
}

void EventSystem::OnDisable() {
    TraceLog::Post(TraceEvent::EventSystemOff, entity().name());
    ReleaseAll();
    SetSelectedGameObject(nullptr);
    m_needsActivation = true;
}

void EventSystem::OnDestroy() {
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace engine
