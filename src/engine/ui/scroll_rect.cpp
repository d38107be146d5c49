/*
 * Moves a content rectangle behind a view rectangle, from pointer drags and from leftover speed. A
 * drag places the content from start points noted when it began, while Update measures the drag's
 * speed and, after release, coasts or springs back. Both compare the two rectangles through
 * GetBounds and ask CalculateOffset how far the content has left the view's edges. Positions are
 * in units of the content's parent, so pixel input is divided by ParentScale first.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// Damps an overshoot so that it grows ever more slowly and stays below the view size, keeping its
// sign. For a view of 100 and an overshoot of 100: 1 - 1/1.55 is about 0.355, so 35.5 units.
float RubberDelta(float _overStretching, float _viewSize) {
    if (_viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::abs(_overStretching) * 0.55f / _viewSize + 1.f)) * _viewSize * (_overStretching < 0.f ? -1.f : 1.f);
}

// Critically damped spring towards `_target`, as animation tools use for eased follow.
float SmoothDamp(float _current, float _target, float& _velocity, float _smoothTime, float _dt) {
    // A smoothing time of zero would make omega infinite.
    _smoothTime = std::max(0.0001f, _smoothTime);
    const float omega = 2.f / _smoothTime;
    const float x = omega * _dt;
    // The polynomial stands in for e^x, so the factor stays between 0 and 1 for any positive step
    // and a long frame cannot make the spring blow up.
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = _current - _target;
    const float temp = (_velocity + omega * change) * _dt;
    _velocity = (_velocity - omega * temp) * exp;
    float out = _target + (change + temp) * exp;
    // True when the step went past the target from either side; the result then lands on the
    // target with no speed left. The division needs a positive `_dt`, which Update ensures.
    if ((_target - _current > 0.f) == (out > _target)) {
        out = _target;
        _velocity = (out - _target) / _dt;
    }
    return out;
}

}  // namespace

void ScrollRect::SetContent(RectTransform* _c) { m_Content = _c; }
void ScrollRect::SetViewport(RectTransform* _v) { m_Viewport = _v; }

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_Viewport.get()) return v;
    return rectTransform();
}

// Pixels per unit of the content's parent. Callers divide by it, so an axis scaled to almost
// nothing counts as 1.
glm::vec2 ScrollRect::ParentScale() const {
    const RectTransform* c = m_Content.get();
    const RectTransform* p = c ? c->parentRect() : nullptr;
    glm::vec2 s = p ? p->screenScale() : glm::vec2(1.f);
    if (std::abs(s.x) < 1e-6f) s.x = 1.f;
    if (std::abs(s.y) < 1e-6f) s.y = 1.f;
    return s;
}

bool ScrollRect::GetBounds(Bounds& _view, Bounds& _content) const {
    const RectTransform* c = m_Content.get();
    const RectTransform* v = viewport();
    if (!c || !v) return false;
    // Pixels, converted to the content's parent units so positions and bounds share one unit.
    const glm::vec2 s = ParentScale();
    const UiRect vr = v->screenRect(), cr = c->screenRect();
    _view = {vr.min() / s, vr.max() / s};
    _content = {cr.min() / s, cr.max() / s};
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    const glm::vec2 excess = _view.size() - _content.size();
    // With a view of 100, content of 60 and a pivot of 0.25, the excess is 40: min drops by 10 and
    // max rises by 30, giving exactly the view's size.
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0.f) {
            _content.min[a] -= excess[a] * c->pivot()[a];
            _content.max[a] += excess[a] * (1.f - c->pivot()[a]);
        }
    return true;
}

// The correction to add on top of `_delta` so that the content covers the view again; zero while
// it still does. With a view of 0..100 and content of 0..300, a delta of +20 leaves a gap at the
// left and yields -20. Because GetBounds makes the content at least as large as the view, one edge
// per axis is enough to correct.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 _delta) const {
    glm::vec2 offset(0.f);
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Bounds view, content;
    if (!GetBounds(view, content)) return offset;
    const glm::vec2 lo = content.min + _delta, hi = content.max + _delta;
    if (m_Horizontal) {
        if (lo.x > view.min.x) offset.x = view.min.x - lo.x;
        else if (hi.x < view.max.x) offset.x = view.max.x - hi.x;
    }
    if (m_Vertical) {
        if (hi.y < view.max.y) offset.y = view.max.y - hi.y;
        else if (lo.y > view.min.y) offset.y = view.min.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 _p) {
    RectTransform* c = m_Content.get();
    if (!c) return;
    const glm::vec2 cur = c->anchoredPosition();
    // A locked axis keeps its present coordinate whatever the caller computed, and listeners hear
    // nothing if no change remains.
    if (!m_Horizontal) _p.x = cur.x;
    if (!m_Vertical) _p.y = cur.y;
    if (_p == cur) return;
    c->SetAnchoredPosition(_p);
    m_OnValueChanged.Invoke();
}

float ScrollRect::GetNormalized(int _axis) const {
    Bounds view, content;
    if (!GetBounds(view, content)) return 0.f;
    const float hidden = content.size()[_axis] - view.size()[_axis];
    // Nothing is hidden, so the division below would be by about zero; the answer is one end or
    // the other.
    if (hidden <= 1e-4f) return view.min[_axis] > content.min[_axis] + 1e-4f ? 1.f : 0.f;
    // With a view of 0..100 and content of -50..250, 200 units are hidden and 50 of them lie
    // before the view: 0.25.
    return (view.min[_axis] - content.min[_axis]) / hidden;
}

void ScrollRect::SetNormalized(float _v, int _axis) {
    RectTransform* c = m_Content.get();
    Bounds view, content;
    if (!c || !GetBounds(view, content) || !std::isfinite(_v)) return;
    const float hidden = content.size()[_axis] - view.size()[_axis];
    // The inverse of GetNormalized: 0.25 of 200 hidden units puts the content's min 50 below the
    // view's. Only the difference from the present min is added to the position, so pivot and
    // anchors need no handling.
    const float wantMin = view.min[_axis] - _v * hidden;
    glm::vec2 pos = c->anchoredPosition();
    const float next = pos[_axis] + wantMin - content.min[_axis];
    if (std::abs(pos[_axis] - next) > 0.01f) {
        pos[_axis] = next;
        c->SetAnchoredPosition(pos);
        m_velocity[_axis] = 0.f;
        m_OnValueChanged.Invoke();
    }
}

glm::vec2 ScrollRect::normalizedPosition() const { return {GetNormalized(0), GetNormalized(1)}; }
// Each axis is applied on its own, so a change on both fires the callback twice.
void ScrollRect::SetNormalizedPosition(glm::vec2 _p) {
    SetNormalized(_p.x, 0);
    SetNormalized(_p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return GetNormalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return GetNormalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float _v) { SetNormalized(_v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float _v) { SetNormalized(_v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = glm::vec2(0.f); }

void ScrollRect::OnBeginDrag(PointerEventData& _e) {
    if (!IsActive() || !m_Content) return;
    // From where the finger went down, so the content stays under it rather than lagging by the drag threshold.
    m_pointerStart = _e.pressPosition;
    // OnDrag works from these fixed starts rather than adding up steps, so rounding and edge
    // corrections do not accumulate.
    m_contentStart = m_Content->anchoredPosition();
    m_dragging = true;
    m_dragPointer = _e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& _e) {
    if (!m_dragging || _e.pointerId != m_dragPointer || !IsActive() || !m_Content) return;
    const glm::vec2 s = ParentScale();
    glm::vec2 pos = m_contentStart + (_e.position - m_pointerStart) / s;
    // CalculateOffset expects a move relative to where the content is now, not to where the drag
    // began.
    const glm::vec2 offset = CalculateOffset(pos - m_Content->anchoredPosition());
    pos += offset;
    // At this point `pos` sits exactly on the edge. Subtracting the damped overshoot lets it out
    // again by a part: an offset of -100 in a view of 100 ends 35.5 past the edge.
    if (m_MovementType == MovementType::Elastic) {
        Bounds view, content;
        GetBounds(view, content);
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.f) pos[a] -= RubberDelta(offset[a], view.size()[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& _e) {
    // The velocity is left alone here, as Update coasts on it after release.
    if (_e.pointerId == m_dragPointer) m_dragging = false;
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = glm::vec2(0.f);
    UIBehaviour::OnDisable();
}

void ScrollRect::Update() {
    RectTransform* c = m_Content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // The spring and the drag speed both divide by the frame time.
    if (dt <= 0.f) return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
    if (!m_dragging && (offset != glm::vec2(0.f) || m_velocity != glm::vec2(0.f))) {
        glm::vec2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !m_Horizontal) || (a == 1 && !m_Vertical)) {
                m_velocity[a] = 0.f;
                continue;
            }
            // Outside the edge the spring takes over from inertia but starts with the present
            // speed, so a fling runs on a little before it returns.
            if (m_MovementType == MovementType::Elastic && offset[a] != 0.f) {
                float speed = m_velocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, m_Elasticity, dt);
                if (std::abs(speed) < 1.f) speed = 0.f;
                m_velocity[a] = speed;
            } else if (m_Inertia) {
                // The rate is the share of speed kept per second, whatever the frame rate: at
                // 0.135, a speed of 1000 is 135 one second later. Below 1 it is cut to zero, since
                // decay alone would crawl on.
                m_velocity[a] *= std::pow(std::clamp(m_DecelerationRate, 0.f, 1.f), dt);
                if (std::abs(m_velocity[a]) < 1.f) m_velocity[a] = 0.f;
                pos[a] += m_velocity[a] * dt;
            } else {
                m_velocity[a] = 0.f;
            }
        }
        if (m_MovementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (m_dragging && m_Inertia) {
        const glm::vec2 v = (c->anchoredPosition() - m_prevPosition) / dt;
        // Blends towards the measured speed, by a sixth per frame at 60 frames per second, so one
        // uneven frame before release does not decide the fling.
        m_velocity += (v - m_velocity) * std::min(1.f, dt * 10.f);
    }
    // Kept up to date outside drags too, so the first frame of a drag measures only its own
    // movement.
    m_prevPosition = c->anchoredPosition();
}

}  // namespace engine
