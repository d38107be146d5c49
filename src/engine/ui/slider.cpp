/*
 * Maps a value in a range to a fraction along an axis, and pointer positions back to values. The
 * fraction is shown by moving the anchors of the fill and handle rectangles, so their parents
 * define the track. Pointer drags, directional moves and the setters all end in Set, which limits
 * the value, redraws and optionally notifies. Directional moves step the value only where the
 * navigation lookup finds no neighbour, which is why those lookups are overridden here.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

float Slider::normalizedValue() const {
    // A range of no width would divide by zero. A range with min above max still works: 7.5
    // between 10 and 0 is -2.5 / -10, or 0.25.
    if (std::abs(m_MaxValue - m_MinValue) < 1e-6f) return 0.f;
    return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float _n) { SetValue(m_MinValue + (m_MaxValue - m_MinValue) * std::clamp(_n, 0.f, 1.f)); }
void Slider::SetValue(float _v) { Set(_v, true); }
void Slider::SetValueWithoutNotify(float _v) { Set(_v, false); }

void Slider::Set(float _v, bool _notify) {
    const float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    // Infinite or NaN input keeps the present value, as clamping would let NaN through.
    float v = std::isfinite(_v) ? std::clamp(_v, lo, hi) : m_Value;
    if (m_WholeNumbers) v = std::round(v);
    // An unchanged value neither redraws nor notifies. Otherwise value and visuals are both up to
    // date before listeners run, so they can read the slider.
    if (v == m_Value) return;
    m_Value = v;
    UpdateVisuals();
    if (_notify) m_OnValueChanged.Invoke(Value(m_Value));
}

void Slider::SetMinValue(float _v) {
    if (_v == m_MinValue) return;
    m_MinValue = _v;
    Set(m_Value, true);
    // Needed although Set redraws, because Set returns early when the value still fits. The
    // fraction has changed all the same: 5 is half of 0..10 but three quarters of -10..10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float _v) {
    if (_v == m_MaxValue) return;
    m_MaxValue = _v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool _on) {
    if (_on == m_WholeNumbers) return;
    m_WholeNumbers = _on;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction _d) {
    m_Direction = _d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* _r) {
    m_FillRect = _r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* _r) {
    m_HandleRect = _r;
    UpdateVisuals();
}

// Without whole numbers, ten steps cross the range.
float Slider::StepSize() const { return m_WholeNumbers ? 1.f : (m_MaxValue - m_MinValue) * 0.1f; }

void Slider::UpdateVisuals() {
    const int axis = horizontal() ? 0 : 1;
    const float n = normalizedValue();
    if (RectTransform* fill = m_FillRect.get()) {
        glm::vec2 amin(0.f), amax(1.f);
        // The fill grows from the end where the value is lowest: at 0.25 it spans 0..0.25, or
        // 0.75..1 when reversed. The other axis stays fully stretched.
        if (reversed()) amin[axis] = 1.f - n;
        else amax[axis] = n;
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = m_HandleRect.get()) {
        glm::vec2 amin(0.f), amax(1.f);
        // Both anchors meet at one point along the axis, so the handle moves without being
        // stretched by it.
        amin[axis] = amax[axis] = reversed() ? 1.f - n : n;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

// The track is the parent of the handle, or else of the fill: their anchors are fractions of that
// rectangle, so a pointer fraction measured in it matches what is drawn.
RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = m_HandleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = m_FillRect.get())
        if (RectTransform* p = f->parentRect()) return p;
    return rectTransform();
}

void Slider::UpdateDrag(const PointerEventData& _e) {
    RectTransform* area = ClickRect();
    if (!area) return;
    const int axis = horizontal() ? 0 : 1;
    const UiRect r = area->rect();
    // An area with no length along the axis would divide by zero below.
    if (r.size()[axis] <= 0.f) return;
    // Measured from the area's lower corner, less the grip offset. At 150 in an area 200 long the
    // fraction is 0.75, which reversed means 0.25.
    const glm::vec2 local = area->ScreenToLocal(_e.position) - r.min() - m_offset;
    const float t = std::clamp(local[axis] / r.size()[axis], 0.f, 1.f);
    SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& _e) {
    if (!IsActive() || !IsInteractable()) return;
    Selectable::OnPointerDown(_e);
    m_offset = glm::vec2(0.f);
    RectTransform* handle = m_HandleRect.get();
    if (handle && handle->screenRect().Contains(_e.position)) {
        // Grabbing the handle keeps it under the finger where it was taken, instead of jumping to the centre.
        RectTransform* area = ClickRect();
        const glm::vec2 s = area ? area->screenScale() : glm::vec2(1.f);
        // Converts the grip distance from pixels to the area's units: 6 pixels at a scale of 2 are
        // 3 units. The lower limit avoids dividing by a zero scale. The value itself stays as it
        // was until a drag follows.
        m_offset = (_e.position - handle->screenRect().center()) / glm::max(glm::abs(s), glm::vec2(1e-6f));
    } else {
        // A press beside the handle moves the value there at once, with no grip offset.
        UpdateDrag(_e);
    }
}

void Slider::OnDrag(PointerEventData& _e) {
    if (!IsActive() || !IsInteractable()) return;
    UpdateDrag(_e);
}

// A slider follows the pointer from its first movement, without waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& _e) { _e.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& _e) {
    if (!IsActive() || !IsInteractable()) {
        // A slider that cannot be used still lets the selection move on to its neighbours.
        Selectable::OnMove(_e);
        return;
    }
    const float step = StepSize();
    switch (_e.moveDir) {
        case MoveDirection::Left:
            // The null lookup is what lets the slider take the step, so an explicit link on this
            // side wins over stepping. The comma ties both actions to the condition, and the event
            // counts as used even if the value is already at its limit.
            if (horizontal() && !FindSelectableOnLeft()) Set(reversed() ? m_Value + step : m_Value - step, true), _e.used = true;
            else Selectable::OnMove(_e);
            break;
        case MoveDirection::Right:
            if (horizontal() && !FindSelectableOnRight()) Set(reversed() ? m_Value - step : m_Value + step, true), _e.used = true;
            else Selectable::OnMove(_e);
            break;
        case MoveDirection::Up:
            if (!horizontal() && !FindSelectableOnUp()) Set(reversed() ? m_Value - step : m_Value + step, true), _e.used = true;
            else Selectable::OnMove(_e);
            break;
        case MoveDirection::Down:
            if (!horizontal() && !FindSelectableOnDown()) Set(reversed() ? m_Value + step : m_Value - step, true), _e.used = true;
            else Selectable::OnMove(_e);
            break;
        case MoveDirection::None: break;
    }
}

// Along its own axis an automatic slider takes the steps itself; across it, navigation moves on.
Selectable* Slider::FindSelectableOnLeft() const {
    if (m_Navigation == NavigationMode::Automatic && horizontal()) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() const {
    // Only Automatic gives way to stepping. In Horizontal mode the search still runs, and the
    // slider steps just when no neighbour is found.
    if (m_Navigation == NavigationMode::Automatic && horizontal()) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() const {
    if (m_Navigation == NavigationMode::Automatic && !horizontal()) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() const {
    if (m_Navigation == NavigationMode::Automatic && !horizontal()) return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Slider::Awake() {
    Selectable::Awake();
    // Scene data may hold a value outside the range; bring it in without telling anyone.
    const float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    // Written directly because Set would notify listeners. A value that is not finite falls back
    // to the lower limit.
    m_Value = std::clamp(std::isfinite(m_Value) ? m_Value : lo, lo, hi);
    if (m_WholeNumbers) m_Value = std::round(m_Value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Awake corrects the value without drawing it, so the anchors are brought into line here.
    UpdateVisuals();
}

}  // namespace engine
