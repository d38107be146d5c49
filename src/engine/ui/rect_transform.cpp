/*
 * Holds an element's anchored placement next to the results the layout pass computed from it, and
 * converts between the element's own space and screen pixels. The placement setters store a
 * changed value and mark the layout stale, without recomputing anything themselves. Outside the
 * pass, the public geometry readers call EnsureLayout before they use the computed fields. Inside
 * it they return what SetComputed last wrote, so layout code must place a parent before it reads
 * that parent's rectangle. SetDriven and SetComputed write the fields directly, which keeps the
 * pass from marking its own work stale.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fitters.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
bool Changed(glm::vec2 _a, glm::vec2 _b) { return _a != _b; }
}  // namespace

// The exact compare makes writing the same value every frame free of layout work. The comma keeps
// both the store and the dirty mark under the one if; the setters below work the same way.
void RectTransform::SetAnchorMin(glm::vec2 _v) {
    if (Changed(m_AnchorMin, _v)) m_AnchorMin = _v, UiSystem::MarkLayoutDirty();
}
void RectTransform::SetAnchorMax(glm::vec2 _v) {
    if (Changed(m_AnchorMax, _v)) m_AnchorMax = _v, UiSystem::MarkLayoutDirty();
}
void RectTransform::SetPivot(glm::vec2 _v) {
    if (Changed(m_Pivot, _v)) m_Pivot = _v, UiSystem::MarkLayoutDirty();
}
void RectTransform::SetAnchoredPosition(glm::vec2 _v) {
    if (Changed(m_AnchoredPosition, _v)) m_AnchoredPosition = _v, UiSystem::MarkLayoutDirty();
}
void RectTransform::SetSizeDelta(glm::vec2 _v) {
    if (Changed(m_SizeDelta, _v)) m_SizeDelta = _v, UiSystem::MarkLayoutDirty();
}

// Zero, negative, infinite and NaN scales fall back to 1, so the stored layout scale is finite and
// positive.
void RectTransform::SetLayoutScale(float _s) {
    if (!std::isfinite(_s) || _s <= 0.f) _s = 1.f;
    if (_s != m_layoutScale) m_layoutScale = _s, UiSystem::MarkLayoutDirty();
}

// The pivot lies at m_AnchoredPosition and the pivot fraction splits m_SizeDelta around it. With
// position 10, size delta 100 and pivot 0.5, offsetMin is -40 and offsetMax is 60.
glm::vec2 RectTransform::offsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
glm::vec2 RectTransform::offsetMax() const { return m_AnchoredPosition + m_SizeDelta * (glm::vec2(1.f) - m_Pivot); }

// Moves the lower-left corner while offsetMax stays put, so size and position must change
// together. With pivot 0.5, size delta 100 and position 0, changing offsetMin from -50 to -30
// gives d = 20, size delta 80 and position 10; offsetMax is still 50.
void RectTransform::SetOffsetMin(glm::vec2 _v) {
    const glm::vec2 d = _v - offsetMin();
    SetSizeDelta(m_SizeDelta - d);
    SetAnchoredPosition(m_AnchoredPosition + d * (glm::vec2(1.f) - m_Pivot));
}

// Mirror of SetOffsetMin: the size grows by d and the pivot follows by its own share of d, which
// leaves offsetMin unchanged.
void RectTransform::SetOffsetMax(glm::vec2 _v) {
    const glm::vec2 d = _v - offsetMax();
    SetSizeDelta(m_SizeDelta + d);
    SetAnchoredPosition(m_AnchoredPosition + d * m_Pivot);
}

// Solves size = parent size * anchor span + size delta for the delta. With a parent of 400,
// anchors at 0.25 and 0.75 and a wanted size of 300, the delta is 100. Without a parent rectangle
// the delta is the size itself. The result holds for the parent's current size; stretched anchors
// still follow later parent changes.
void RectTransform::SetSizeWithCurrentAnchors(int _axis, float _size) {
    if (_axis < 0 || _axis > 1) return;
    const RectTransform* p = parentRect();
    const float parentSize = p ? p->rect().size()[_axis] : 0.f;
    glm::vec2 sd = m_SizeDelta;
    sd[_axis] = _size - parentSize * (m_AnchorMax[_axis] - m_AnchorMin[_axis]);
    SetSizeDelta(sd);
}

UiRect RectTransform::rect() const {
    // Outside the layout pass a stale tree is laid out first, so code that just moved something reads the truth.
    if (!UiSystem::inLayout()) UiSystem::EnsureLayout(false);
    return m_rect;
}

// Local (0, 0) is the pivot, so m_worldOffset is the pivot's screen position. The mapping is only
// a scale and a shift; rotation does not enter it.
glm::vec2 RectTransform::LocalToScreen(glm::vec2 _local) const {
    if (!UiSystem::inLayout()) UiSystem::EnsureLayout(false);
    return m_worldOffset + m_worldScale * _local;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 _screen) const {
    if (!UiSystem::inLayout()) UiSystem::EnsureLayout(false);
    glm::vec2 s = m_worldScale;
    // An axis scaled to almost nothing, as in a closing panel animation, would divide by zero. The
    // substitute keeps the result finite but very large: one pixel from the pivot becomes a
    // million units.
    if (std::abs(s.x) < 1e-6f) s.x = 1e-6f;
    if (std::abs(s.y) < 1e-6f) s.y = 1e-6f;
    return (_screen - m_worldOffset) / s;
}

glm::vec2 RectTransform::screenScale() const {
    if (!UiSystem::inLayout()) UiSystem::EnsureLayout(false);
    return m_worldScale;
}

UiRect RectTransform::screenRect() const {
    const UiRect r = rect();
    const glm::vec2 a = LocalToScreen(r.min());
    const glm::vec2 b = LocalToScreen(r.max());
    // A negative scale swaps the corners, so they are sorted to keep width and height
    // non-negative. With offset 200, scale -1 and a local x range of 0 to 100, a is 200 and b is
    // 100, giving x = 100 and width = 100.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The corner order follows the element's own space and is not sorted as in screenRect, so a
// negative scale mirrors the points on screen.
void RectTransform::GetWorldCorners(glm::vec2 _out[4]) const {
    const UiRect r = rect();
    _out[0] = LocalToScreen({r.x, r.y});
    _out[1] = LocalToScreen({r.x, r.y + r.height});
    _out[2] = LocalToScreen({r.x + r.width, r.y + r.height});
    _out[3] = LocalToScreen({r.x + r.width, r.y});
}

// Ancestors without a live RectTransform are skipped, so plain grouping entities may sit between
// two UI elements.
RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = RectTransform::Of(t->entity())) return rt;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    if (!UiSystem::inLayout()) UiSystem::EnsureLayout(false);
    return m_canvas.get();
}

void RectTransform::SetComputed(const UiRect& _rect, glm::vec2 _offset, glm::vec2 _scale, Canvas* _canvas, float _layoutChain) {
    m_rect = _rect;
    m_layoutChain = _layoutChain;
    m_worldOffset = _offset;
    m_worldScale = _scale;
    if (m_canvas.get() != _canvas) m_canvas = _canvas;
}

// The pivot is not among the driven values; a layout controller has to work with the one the
// element already has.
void RectTransform::SetDriven(glm::vec2 _anchorMin, glm::vec2 _anchorMax, glm::vec2 _anchoredPosition, glm::vec2 _sizeDelta) {
    m_AnchorMin = _anchorMin;
    m_AnchorMax = _anchorMax;
    m_AnchoredPosition = _anchoredPosition;
    m_SizeDelta = _sizeDelta;
}

float RectTransform::ZAngle(const Transform& _t) {
    const glm::quat& q = _t.localRotation();
    // UI elements only ever turn about z; any x/y part of the rotation is ignored.
    if (q.z == 0.f) return 0.f;
    // A pure z turn by angle t has z = sin(t/2) and w = cos(t/2), so half the angle comes from
    // atan2. For a quarter turn both are about 0.707, which gives 2 * pi/4 = pi/2.
    return 2.f * std::atan2(q.z, q.w);
}

RectTransform* RectTransform::Of(const Entity& _e) {
    // Registered type identity is a pointer compare; dynamic casts per node per frame add up on big menus.
    static const ComponentType* type = nullptr;
    // The lookup repeats until the type is registered and is then kept for good. Until it
    // succeeds, the loop below relies on dynamic casts.
    if (!type) type = TypeRegistry::Get().Find(typeid(RectTransform));
    const Component* own = &_e.transform();
    for (const auto& c : _e.components()) {
        if (type && c->Type() == type) return c->IsAlive() ? static_cast<RectTransform*>(c.get()) : nullptr;
        // The entity's own transform is never a RectTransform (its type is not registered).
        if (c.get() == own) continue;
        if (!type || !c->Type())
            if (auto* rt = dynamic_cast<RectTransform*>(c.get()); rt && rt->IsAlive()) return rt;
    }
    return nullptr;
}

const UiComponents& RectTransform::uiComponents() const {
    // The generation number is the only cache key, so a change to the component set must raise it
    // or callers keep stale pointers. A rebuild refills the same object, which also changes what
    // an earlier returned reference shows.
    if (m_componentsGeneration == UiSystem::structureGeneration()) return m_components;
    m_components = {};
    for (const auto& c : entity().components()) {
        Component* p = c.get();
        if (!p->IsAlive()) continue;
        // The first matching cast decides where a component goes. Outline derives from Shadow, so
        // both end up in effects, in component order. For the group, layout element and fitters
        // the first live one wins; for the mask the last one does.
        if (auto* g = ComponentCast<Graphic>(p)) m_components.graphics.push_back(g);
        else if (auto* fx = ComponentCast<Shadow>(p)) m_components.effects.push_back(fx);
        else if (auto* m = ComponentCast<RectMask2D>(p)) m_components.mask = m;
        else if (auto* lg = ComponentCast<LayoutGroup>(p); lg && !m_components.group) m_components.group = lg;
        else if (auto* le = ComponentCast<LayoutElement>(p); le && !m_components.layoutElement) m_components.layoutElement = le;
        else if (auto* cf = ComponentCast<ContentSizeFitter>(p); cf && !m_components.contentFitter) m_components.contentFitter = cf;
        else if (auto* af = ComponentCast<AspectRatioFitter>(p); af && !m_components.aspectFitter) m_components.aspectFitter = af;
    }
    m_componentsGeneration = UiSystem::structureGeneration();
    return m_components;
}

// Same corner sorting as screenRect, but from the stored fields with no EnsureLayout call.
UiRect RectTransform::ComputedScreenRect() const {
    const glm::vec2 a = m_worldOffset + m_worldScale * m_rect.min();
    const glm::vec2 b = m_worldOffset + m_worldScale * m_rect.max();
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Creation and destruction change what Of and uiComponents can find, so they mark the structure;
// enabling and disabling below only mark the layout.
void RectTransform::Awake() { UiSystem::MarkStructureDirty(); }
void RectTransform::OnEnable() { UiSystem::MarkLayoutDirty(); }
void RectTransform::OnDisable() { UiSystem::MarkLayoutDirty(); }
void RectTransform::OnDestroy() { UiSystem::MarkStructureDirty(); }

}  // namespace engine
