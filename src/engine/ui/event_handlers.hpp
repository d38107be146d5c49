#pragma once
#include <glm/vec2.hpp>

#include "engine/core/object.hpp"

namespace engine {

class Entity;
class EventSystem;

/// What every UI event carries: the event system that sent it. `used` lets a handler stop further handling.
struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    bool used = false;
};

/// One pointer (finger or mouse) as the event system tracks it, in screen pixels with y up.
struct PointerEventData : BaseEventData {
    int pointerId = -1;
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};
    glm::vec2 pressPosition{0.f};
    /// The entity whose handler took the press (after bubbling up from the hit); null when none.
    Ref<Entity> pointerPress;
    /// The entity that receives drag events; null when nothing under the press drags.
    Ref<Entity> pointerDrag;
    /// The topmost raycast-target graphic's entity under the pointer now.
    Ref<Entity> pointerCurrentRaycast;
    /// The entity the pointer was over when it went down.
    Ref<Entity> pointerPressRaycast;
    /// The entity the pointer is inside, for enter/exit.
    Ref<Entity> pointerEnter;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

/// A navigation step from keys or a gamepad.
struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    glm::vec2 moveVector{0.f};
};

// Handler interfaces: a component implements the ones it answers; the event system finds them by dynamic_cast
// on the hit entity or its nearest ancestor that has one.

/// Pointer entered the element's rectangle (mouse hover, or a finger going down on it).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& _e) = 0;
};
/// Pointer left the element's rectangle.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& _e) = 0;
};
/// A press landed on the element.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& _e) = 0;
};
/// The press that this element took was released (anywhere).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& _e) = 0;
};
/// Press and release on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& _e) = 0;
};
/// A press landed on a draggable element (before the drag threshold is passed).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& _e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& _e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& _e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& _e) = 0;
};
/// The element became the event system's selection. `_e` may be null when code notifies directly.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData* _e) = 0;
};
/// The element stopped being the selection. `_e` may be null.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData* _e) = 0;
};
/// A navigation step while this element is selected.
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& _e) = 0;
};
/// Return or gamepad A while this element is selected.
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& _e) = 0;
};
/// Escape or gamepad B while this element is selected.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& _e) = 0;
};

}  // namespace engine
