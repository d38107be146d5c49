#pragma once
#include <array>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/object.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/event_handlers.hpp"

namespace engine {

class Entity;

/// Turns this frame's touches, mouse, keys and gamepad buttons into UI events, and keeps the selection.
/// Put one on an entity tagged "EventSystem". While disabled it ignores every pointer and navigation input;
/// disabling it lets go of every press and clears the selection, and enabling it again selects the current
/// selection or, when none, firstSelectedGameObject. Runs in Update, after laying out stale canvases.
/// A click is a press and a release on the same handler; a drag past dragThreshold pixels starts a drag and
/// cancels the click when another element drags. Navigation: arrow keys, WASD, d-pad, left stick; submit: Return
/// or gamepad A; cancel: Escape, Backspace or gamepad B.
class EventSystem final : public Behaviour {
public:
    /// The first enabled event system; null when none.
    static EventSystem* current();
    /// Whether any event system is alive, enabled or not.
    static bool exists();

    Entity* currentSelectedGameObject() const { return m_selected.get(); }
    /// Deselects the old selection and selects `_entity` (null clears), notifying their handlers with `_data`
    /// (null: a fresh event). Ignored, with a log line, while a selection change is running.
    void SetSelectedGameObject(Entity* _entity, BaseEventData* _data = nullptr);
    Entity* firstSelectedGameObject() const { return m_FirstSelected.get(); }
    void SetFirstSelectedGameObject(Entity* _entity) { m_FirstSelected = _entity; }
    /// True while SetSelectedGameObject runs.
    bool alreadySelecting() const { return m_selecting; }
    /// Whether finger `_pointerId` is over a raycast-target UI graphic this frame.
    bool IsPointerOverGameObject(int _pointerId) const;
    /// Pixels a pointer must move before a drag begins.
    int pixelDragThreshold() const { return m_DragThreshold; }
    void SetPixelDragThreshold(int _px) { m_DragThreshold = _px; }
    bool sendNavigationEvents() const { return m_SendNavigationEvents; }
    void SetSendNavigationEvents(bool _on) { m_SendNavigationEvents = _on; }

    void Update() override;

    /// The two presses that one key or pad button makes and that more than one taker may want.
    enum class PressKind { Submit = 0, Cancel = 1 };
    /// Takes this frame's submit (Return / pad A) or cancel (Escape, Backspace / pad B) press: true for the first
    /// taker in a frame, false after, so one press clicks at most one button once. The event system takes the
    /// submit before sending it to the selection; keyboard shortcuts on buttons take it before clicking.
    static bool ConsumePress(PressKind _kind);

    /// Finds the first component of `T` on `_entity` or its ancestors; null when none.
    template <class T>
    static T* FindHandler(Entity* _entity, Entity** _owner = nullptr);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend void RegisterUiTypes();
    void ProcessTouches();
    void ProcessMouseHover();
    void ProcessNavigation();
    void Press(PointerEventData& _p);
    void Release(PointerEventData& _p, bool _canceled);
    void Drag(PointerEventData& _p);
    void SetPointerEnter(PointerEventData& _p, Entity* _newEnter);
    void ReleaseAll();

    Ref<Entity> m_FirstSelected;
    int m_DragThreshold = 10;
    bool m_SendNavigationEvents = true;

    Ref<Entity> m_selected;
    bool m_selecting = false;
    bool m_needsActivation = true;
    // Fingers pressed on this event system, by finger id: a fixed table, so taps allocate nothing.
    std::array<std::optional<PointerEventData>, kMaxFingers> m_pointers;
    PointerEventData m_mouse;
    glm::vec2 m_lastMouse{-1.f};
    MoveDirection m_repeatDir = MoveDirection::None;
    double m_repeatAt = 0.0;
};

template <class T>
T* EventSystem::FindHandler(Entity* _entity, Entity** _owner) {
    for (Entity* e = _entity; e; e = e->transform().parent() ? &e->transform().parent()->entity() : nullptr) {
        for (const auto& c : e->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->isActiveAndEnabled()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) {
                if (_owner) *_owner = e;
                return t;
            }
        }
    }
    if (_owner) *_owner = nullptr;
    return nullptr;
}

}  // namespace engine
