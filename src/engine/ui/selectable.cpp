/*
 * Gathers pointer and selection events into flags, reduces them to one state and fades the target
 * graphic to that state's colour. Enabled controls enter a shared list and leave it when disabled;
 * directional navigation searches that list. A move event goes through the virtual
 * FindSelectableOn... methods, which follow an explicit link or rank the candidates by direction
 * and distance and take the first uncovered one. Navigate then hands the result to the event
 * system as the new selection.
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/entity.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
// Being local to the function, the list is built on first use, whatever the order of static
// initialisation. It holds plain pointers, so a control must be taken out in OnDisable before it
// goes away.
std::vector<Selectable*>& All() {
    static std::vector<Selectable*> v;
    return v;
}
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return All(); }

void Selectable::SetInteractable(bool _on) {
    if (_on == m_Interactable) return;
    m_Interactable = _on;
    // A control that can no longer be used gives up the selection.
    if (!_on && EventSystem::current() && EventSystem::current()->currentSelectedGameObject() == &entity())
        EventSystem::current()->SetSelectedGameObject(nullptr);
    UpdateVisual(false);
}

bool Selectable::IsInteractable() const { return m_Interactable && isActiveAndEnabled(); }

void Selectable::SetTargetGraphic(Graphic* _g) {
    m_TargetGraphic = _g;
    UpdateVisual(true);
}

void Selectable::SetExplicitNavigation(Selectable* _up, Selectable* _down, Selectable* _left, Selectable* _right) {
    // In this mode the lookups return the links as they are, null included, without searching or
    // testing whether the target is covered.
    m_Navigation = NavigationMode::Explicit;
    m_SelectOnUp = _up;
    m_SelectOnDown = _down;
    m_SelectOnLeft = _left;
    m_SelectOnRight = _right;
}

void Selectable::SetColors(Color _normal, Color _highlighted, Color _pressed, Color _selected, Color _disabled) {
    m_NormalColor = _normal;
    m_HighlightedColor = _highlighted;
    m_PressedColor = _pressed;
    m_SelectedColor = _selected;
    m_DisabledColor = _disabled;
    UpdateVisual(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A selected control under the pointer shows the
    // selected colour, not the highlighted one, and a disabled one ignores the other flags.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_hasSelection) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisual(bool _instant) {
    if (m_Transition != Transition::ColorTint) return;
    Graphic* g = m_TargetGraphic.get();
    if (!g) return;
    Color c = m_NormalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = m_NormalColor; break;
        case SelectionState::Highlighted: c = m_HighlightedColor; break;
        case SelectionState::Pressed: c = m_PressedColor; break;
        case SelectionState::Selected: c = m_SelectedColor; break;
        case SelectionState::Disabled: c = m_DisabledColor; break;
    }
    // The multiplier scales alpha as well as the colour channels: at 0.5, the default disabled
    // alpha of 0.5 becomes 0.25.
    c = {c.r * m_ColorMultiplier, c.g * m_ColorMultiplier, c.b * m_ColorMultiplier, c.a * m_ColorMultiplier};
    g->CrossFadeColor(c, _instant ? 0.f : m_FadeDuration, true);
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Does nothing while the event system is in the middle of a selection change, so a call from a
    // selection callback does not start a nested one.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(&entity());
}

namespace {

// Walks up the parents starting with `_of` itself, so an entity counts as its own ancestor.
bool IsSelfOrAncestor(const Entity* _candidate, const Entity& _of) {
    for (const Transform* t = &_of.transform(); t; t = t->parent())
        if (&t->entity() == _candidate) return true;
    return false;
}

}  // namespace

// Raycasts one screen point and looks at how the graphic hit relates to this control. A control
// without a rectangle, or a point where nothing is hit, counts as uncovered.
bool Selectable::IsUncovered() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return true;
    glm::vec2 at = rt->screenRect().center();
    // Inside a scroll view the element may be scrolled out of sight: probe the nearest point of the view
    // instead, where anything of the same view counts as its own.
    const Entity* own = &entity();
    bool clipped = false;
    UiRect clip;
    const Entity* view = nullptr;
    // Intersects the rectangles of all active masks above the control. `view` stays the innermost
    // one, the first met on the way up.
    for (const RectTransform* p = rt->parentRect(); p; p = p->parentRect()) {
        const RectMask2D* mask = p->uiComponents().mask;
        if (!mask || !mask->isActiveAndEnabled()) continue;
        const UiRect r = p->screenRect();
        if (!clipped) {
            clip = r, view = &p->entity(), clipped = true;
        } else {
            // Keeping `hi` at or above `lo` turns masks that do not overlap into an empty
            // rectangle instead of a negative one: 0..100 and 150..200 give 150..150.
            const glm::vec2 lo = glm::max(clip.min(), r.min()), hi = glm::max(lo, glm::min(clip.max(), r.max()));
            clip = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        }
    }
    if (clipped && !clip.Contains(at)) {
        // Half a pixel inside, so the probe lands in the view and not on its edge.
        const glm::vec2 inset{std::min(0.5f, clip.width * 0.5f), std::min(0.5f, clip.height * 0.5f)};
        // Limiting the inset to half the size keeps the lower bound from passing the upper one: a
        // clip 0.6 wide has an inset of 0.3, and both bounds meet in its middle.
        at = glm::clamp(at, clip.min() + inset, clip.max() - inset);
        own = view;
    }
    const Graphic* hit = UiSystem::Raycast(at);
    if (!hit) return true;
    const Entity& top = hit->entity();
    // The hit may be a part of the control, such as a child label, or something the control itself
    // sits in, such as the background of its parent.
    return IsSelfOrAncestor(own, top) || IsSelfOrAncestor(&top, entity());
}

Selectable* Selectable::FindSelectable(glm::vec2 _dir) const {
    const float len = std::sqrt(_dir.x * _dir.x + _dir.y * _dir.y);
    if (len <= 0.f) return nullptr;
    _dir /= len;
    const RectTransform* rt = rectTransform();
    if (!rt) return nullptr;
    const UiRect r = rt->screenRect();
    // Start from the edge this step leaves by, so neighbours beside a wide element still count.
    const glm::vec2 d = _dir / std::max(std::abs(_dir.x), std::abs(_dir.y));
    // `d` has its larger component scaled to 1, so a step to the right starts at the middle of the
    // right edge, and an exact diagonal starts at a corner.
    const glm::vec2 from = r.center() + r.size() * d * 0.5f;
    std::vector<std::pair<float, Selectable*>> ranked;
    for (Selectable* s : All()) {
        if (s == this || !s->IsInteractable() || s->m_Navigation == NavigationMode::None) continue;
        const RectTransform* srt = s->rectTransform();
        if (!srt) continue;
        const glm::vec2 v = srt->screenRect().center() - from;
        const float dot = _dir.x * v.x + _dir.y * v.y;
        // Only centres ahead of the starting edge qualify. This also rules out a zero distance in
        // the division below.
        if (dot <= 0.f) continue;
        // The cosine of the angle divided by the distance. A centre 100 pixels straight ahead
        // scores 0.01; one 100 ahead and 100 aside scores 0.005, the same as one 200 straight
        // ahead.
        ranked.emplace_back(dot / (v.x * v.x + v.y * v.y), s);
    }
    // Nearest first; a control that something else covers (a panel behind the one in front, a screen under a
    // pop-up) cannot be reached, so the step goes on to the next one the user can see.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& _a, const auto& _b) { return _a.first > _b.first; });
    // The raycast runs here, in ranked order, so it stops at the first reachable control instead
    // of probing every candidate.
    for (const auto& [score, s] : ranked)
        if (s->IsUncovered()) return s;
    return nullptr;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    // Explicit has neither axis bit set, so it must be handled before the bit test. Automatic is 3
    // and passes for both axes.
    if (m_Navigation == NavigationMode::Explicit) return m_SelectOnLeft.get();
    if ((static_cast<int>(m_Navigation) & 1) != 0) return FindSelectable({-1.f, 0.f});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (m_Navigation == NavigationMode::Explicit) return m_SelectOnRight.get();
    if ((static_cast<int>(m_Navigation) & 1) != 0) return FindSelectable({1.f, 0.f});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() const {
    if (m_Navigation == NavigationMode::Explicit) return m_SelectOnUp.get();
    // Screen y grows upwards here, so up is positive.
    if ((static_cast<int>(m_Navigation) & 2) != 0) return FindSelectable({0.f, 1.f});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (m_Navigation == NavigationMode::Explicit) return m_SelectOnDown.get();
    if ((static_cast<int>(m_Navigation) & 2) != 0) return FindSelectable({0.f, -1.f});
    return nullptr;
}

void Selectable::Navigate(AxisEventData& _e, Selectable* _to) {
    // An explicit link can name a control that has since been switched off; the event then stays
    // unused and the selection where it is.
    if (!_to || !_to->isActiveAndEnabled()) return;
    _e.used = true;
    if (EventSystem* es = _e.eventSystem ? _e.eventSystem : EventSystem::current()) es->SetSelectedGameObject(&_to->entity(), &_e);
}

void Selectable::OnMove(AxisEventData& _e) {
    switch (_e.moveDir) {
        case MoveDirection::Left: Navigate(_e, FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(_e, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(_e, FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(_e, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // The flag is kept even while the control is not interactable, so the right colour shows as
    // soon as it becomes so again.
    m_pointerInside = true;
    UpdateVisual(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateVisual(false);
}

void Selectable::OnPointerDown(PointerEventData& _e) {
    if (!IsInteractable()) return;
    // With navigation off, a press still shows the pressed colour but does not take the selection.
    if (m_Navigation != NavigationMode::None)
        if (EventSystem* es = _e.eventSystem ? _e.eventSystem : EventSystem::current()) es->SetSelectedGameObject(&entity(), &_e);
    m_pointerDown = true;
    UpdateVisual(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
    UpdateVisual(false);
}

void Selectable::OnSelect(BaseEventData*) {
    m_hasSelection = true;
    UpdateVisual(false);
}

void Selectable::OnDeselect(BaseEventData*) {
    m_hasSelection = false;
    UpdateVisual(false);
}

void Selectable::Awake() {
    UIBehaviour::Awake();
    // A graphic already assigned takes precedence over the one on the same entity.
    if (!m_TargetGraphic) m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    auto& v = All();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    // The selection may have changed while this control was disabled, so the flag is read afresh
    // instead of trusting its old value.
    if (EventSystem* es = EventSystem::current()) m_hasSelection = es->currentSelectedGameObject() == &entity();
    UpdateVisual(true);
}

void Selectable::OnDisable() {
    auto& v = All();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The matching exit and up events may not arrive while disabled, and the control would come
    // back looking pressed. The selection flag is reread in OnEnable.
    m_pointerDown = m_pointerInside = false;
    // Comes back in its resting colour rather than mid-fade.
    if (Graphic* g = m_TargetGraphic.get(); g && m_Transition == Transition::ColorTint)
        g->CrossFadeColor({m_NormalColor.r * m_ColorMultiplier, m_NormalColor.g * m_ColorMultiplier, m_NormalColor.b * m_ColorMultiplier,
                           m_NormalColor.a * m_ColorMultiplier},
                          0.f, true);
    UIBehaviour::OnDisable();
}

}  // namespace engine
