/*
 * Lays out a canvas's tree of UI rectangles and turns its graphics into ordered screen quads. On a
 * root canvas LateUpdate first brings the layout up to date and then draws. Layout runs from
 * parent to child, because a child's rectangle is computed from its parent's finished one, and the
 * results are stored in the RectTransforms, where drawing reads them. A layout is reused until the
 * UiSystem generation, screen, area, scale or a transform version changes, so code that alters
 * other layout inputs must mark the layout dirty. Canvases with the same sorting order share a
 * per-frame counter that stacks their quads.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/fitters.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

bool Finite(glm::vec2 _v) { return std::isfinite(_v.x) && std::isfinite(_v.y); }

// Needs _parent already placed in this pass, as it reads the parent's rectangle, screen position
// and scale.
void Place(RectTransform& _rt, const RectTransform& _parent) {
    if (!Finite(_rt.anchorMin()) || !Finite(_rt.anchorMax()) || !Finite(_rt.pivot()) || !Finite(_rt.anchoredPosition()) || !Finite(_rt.sizeDelta())) {
        // Bad data would spread NaN through the subtree's rectangles and hit tests; fall back to a centred point.
        Log::Warning("RectTransform on '" + _rt.entity().name() + "': placement values are not finite; reset to a zero-size centre");
        _rt.SetDriven({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
        _rt.SetPivot({0.5f, 0.5f});
    }
    const UiRect pr = _parent.rect();
    // Anchors are fractions of the parent's rectangle. In a parent from -100 to 100, anchors 0 and
    // 1 with a size delta of -20 give a width of 180; with pivot 0.5 and no offset the pivot lands
    // at 0 and the rectangle runs from -90 to 90.
    const glm::vec2 amin = pr.min() + _rt.anchorMin() * pr.size();
    const glm::vec2 amax = pr.min() + _rt.anchorMax() * pr.size();
    const glm::vec2 size = amax - amin + _rt.sizeDelta();
    const glm::vec2 pivotPt = amin + (amax - amin) * _rt.pivot() + _rt.anchoredPosition();
    // Expressed relative to the pivot, so the pivot is the element's local origin; the rotation in
    // Drawer::Node relies on that.
    const UiRect r{-_rt.pivot().x * size.x, -_rt.pivot().y * size.y, size.x, size.y};
    glm::vec3 ls = _rt.transform().localScale();
    if (!std::isfinite(ls.x) || !std::isfinite(ls.y)) ls = glm::vec3(1.f);
    // Screen scale multiplies down the tree from the canvas factor. The last argument accumulates
    // the layout scales alone, without the local scales.
    _rt.SetComputed(r, _parent.LocalToScreen(pivotPt), _parent.screenScale() * glm::vec2(ls.x, ls.y) * _rt.layoutScale(), _parent.canvas(),
                    _parent.layoutScaleInCanvas() * _rt.layoutScale());
}

void LayoutNode(Entity& _e, RectTransform& _parent) {
    // An inactive branch keeps its old rectangles and seen versions until a layout finds it active
    // again.
    if (!_e.activeInHierarchy()) return;
    RectTransform* rt = RectTransform::Of(_e);
    const Transform& t = _e.transform();
    if (!rt) {
        // A plain entity in a UI tree passes its parent's rectangle on to its children.
        for (std::size_t i = 0; i < t.childCount(); ++i) LayoutNode(t.GetChild(i).entity(), _parent);
        return;
    }
    const glm::vec2 parentSize = _parent.rect().size();
    const UiComponents& ui = rt->uiComponents();
    // Fitters come before Place, which reads the anchors and size they may drive, and the content
    // fitter goes ahead of the aspect fitter.
    if (auto* f = ui.contentFitter; f && f->isActiveAndEnabled()) f->Apply(*rt, parentSize);
    if (auto* f = ui.aspectFitter; f && f->isActiveAndEnabled()) f->Apply(*rt, parentSize);
    Place(*rt, _parent);
    // Recorded after the fitters and Place, so a version change they cause is not mistaken for a
    // move by TransformsMoved.
    rt->SetSeenVersion(t.version());
    // The group needs this element's finished rectangle, and has to arrange the children before
    // the loop below places them.
    if (auto* g = ui.group; g && g->isActiveAndEnabled()) g->Arrange(*rt);
    for (std::size_t i = 0; i < t.childCount(); ++i) LayoutNode(t.GetChild(i).entity(), *rt);
}

// Whether an active element moved since the layout placed it. A branch with nothing changed below it is
// skipped, and one found unchanged throughout is marked so for the next look (an inactive one keeps its mark).
bool TransformsMoved(Entity& _e) {
    Transform& t = _e.transform();
    if (!t.changedBelow() || !_e.activeInHierarchy()) return false;
    if (const RectTransform* rt = RectTransform::Of(_e); rt && rt->seenVersion() != t.version()) return true;
    bool unchanged = true;
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Entity& child = t.GetChild(i).entity();
        // Stops at the first move and leaves the marks in place; the layout that follows records
        // the new versions, and a later scan clears the marks.
        if (TransformsMoved(child)) return true;
        // An inactive child keeps its mark, so this element must keep its own; otherwise the scan
        // would not reach the child after it is activated.
        if (child.transform().changedBelow()) unchanged = false;
    }
    if (unchanged) t.ClearChangedBelow();
    return false;
}

UiRect Intersect(const UiRect& _a, const UiRect& _b) {
    const glm::vec2 lo = glm::max(_a.min(), _b.min());
    // Clamped to lo, so rectangles that do not meet give size 0 and not a negative one: 0 to 10
    // against 20 to 30 gives lo 20 and hi 20.
    const glm::vec2 hi = glm::max(lo, glm::min(_a.max(), _b.max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Per frame, the next free draw order of each sorting order, so canvases that share one stack in the order they draw.
struct OrderBook {
    // Starts at a value no ordinary frame count has, so the first draw goes through the reset.
    std::uint64_t frame = ~0ull;
    std::map<int, int> next;
};

OrderBook& Orders() {
    static OrderBook b;
    return b;
}

struct Drawer {
    RenderSystem& render;
    UiDrawContext ctx;
    int& order;
    int orderBase;
    std::vector<UiQuad>& quads;

    // Turn about the depth axis of the element being drawn and its ancestors, in screen pixels; identity unless
    // some element of the branch is rotated. Layout and hit tests stay axis-aligned.
    glm::mat3 turn{1.f};
    bool turned = false;

    // Takes a quad from local units to screen pixels: mirror, snap, cut to the clip, then turn. uv
    // and local go through the same swaps and cuts as the corners, so they keep describing the
    // part that is left.
    void Submit(const RectTransform& _rt, const UiQuad& _q, bool _clipped, const UiRect& _clip) {
        glm::vec2 a = _rt.LocalToScreen({_q.rect.x, _q.rect.y});
        glm::vec2 b = _rt.LocalToScreen({_q.rect.z, _q.rect.w});
        glm::vec4 uv = _q.uv;
        // An all-zero localRect means the graphic gave none, and the quad's own rectangle is used.
        glm::vec4 local = _q.localRect == glm::vec4(0.f) ? _q.rect : _q.localRect;
        // A mirrored element (negative scale) mirrors its texture instead of turning the quad inside out.
        if (a.x > b.x) std::swap(a.x, b.x), std::swap(uv.x, uv.z), std::swap(local.x, local.z);
        if (a.y > b.y) std::swap(a.y, b.y), std::swap(uv.y, uv.w), std::swap(local.y, local.w);
        // Empty quads stop here, which also keeps the clip fractions below from dividing by zero.
        if (b.x - a.x <= 0.f || b.y - a.y <= 0.f) return;
        if (_q.snap) {
            // Rounds the lower corner and keeps the exact size: 10.4 to 20.7 becomes 10 to 20.3.
            const glm::vec2 size = b - a;
            a = glm::round(a);
            b = a + size;
        }
        if (_clipped) {
            const glm::vec2 lo = glm::max(a, _clip.min()), hi = glm::min(b, _clip.max());
            if (hi.x <= lo.x || hi.y <= lo.y) return;
            // The fractions of the quad where the visible part starts and ends. With v 0 at the
            // top and 1 at the bottom, a clip that keeps the upper half has t0.y 0.5 and t1.y 1,
            // which leaves v from 0 to 0.5.
            const glm::vec2 t0 = (lo - a) / (b - a), t1 = (hi - a) / (b - a);
            // uv v runs from the top row down while screen y runs up.
            uv = {uv.x + (uv.z - uv.x) * t0.x, uv.w + (uv.y - uv.w) * t1.y, uv.x + (uv.z - uv.x) * t1.x, uv.w + (uv.y - uv.w) * t0.y};
            local = {local.x + (local.z - local.x) * t0.x, local.y + (local.w - local.y) * t0.y, local.x + (local.z - local.x) * t1.x,
                     local.y + (local.w - local.y) * t1.y};
            a = lo;
            b = hi;
        }
        if (order >= 65535) return;  // more quads than one canvas can order: the rest would draw out of order
        if (turned) {
            // Turned after clipping, so a mask cuts in unturned layout space and the cut edge
            // rotates along with the element.
            const glm::vec2 corners[4] = {Turn({a.x, a.y}), Turn({b.x, a.y}), Turn({b.x, b.y}), Turn({a.x, b.y})};
            render.DrawScreenQuad(corners, _q.texture, uv, _q.color, _q.material, orderBase + order++, local);
            return;
        }
        render.DrawScreenQuad({a.x, a.y, b.x - a.x, b.y - a.y}, _q.texture, uv, _q.color, _q.material, orderBase + order++, local);
    }

    glm::vec2 Turn(glm::vec2 _p) const { return glm::vec2(turn * glm::vec3(_p, 1.f)); }

    // Submits an element's own graphics before its children, giving the children higher draw
    // orders. The clip is passed by value, so a mask affects its element and descendants but not
    // its siblings.
    void Node(Entity& _e, UiRect _clip, bool _clipped) {
        if (!_e.activeInHierarchy()) return;
        RectTransform* rt = RectTransform::Of(_e);
        const Transform& t = _e.transform();
        // turn is a member shared by the whole walk, so each exit after it changes must put the
        // saved value back, or the siblings would be rotated too.
        const glm::mat3 outerTurn = turn;
        const bool outerTurned = turned;
        if (rt) {
            if (const float angle = RectTransform::ZAngle(t); angle != 0.f) {
                // About the element's pivot, which sits at its local origin.
                const glm::vec2 p = rt->LocalToScreen({0.f, 0.f});
                const float c = std::cos(angle), s = std::sin(angle);
                // Rotation about p, with the translation p - R * p so that the pivot stays put.
                // For 90 degrees and p (10, 0) the translation is (10, -10): (10, 0) maps to
                // itself and (20, 0) to (10, 10).
                const glm::mat3 about{glm::vec3(c, s, 0.f), glm::vec3(-s, c, 0.f), glm::vec3(p.x - c * p.x + s * p.y, p.y - s * p.x - c * p.y, 1.f)};
                // The element's own turn goes on the right and applies first, because its pivot is
                // given in unturned layout coordinates; the ancestors' turns then carry the
                // result.
                turn = turn * about;
                turned = true;
            }
            const UiComponents& ui = rt->uiComponents();
            // Set before the graphics are built, so the mask cuts this element's own quads as well
            // as its children's.
            if (ui.mask && ui.mask->isActiveAndEnabled()) {
                _clip = _clipped ? Intersect(_clip, rt->ComputedScreenRect()) : rt->ComputedScreenRect();
                _clipped = true;
                // Nothing below can show through an empty clip, so the whole branch is skipped.
                if (_clip.width <= 0.f || _clip.height <= 0.f) {
                    turn = outerTurn;
                    turned = outerTurned;
                    return;
                }
            }
            for (Graphic* g : ui.graphics) {
                if (!g->isActiveAndEnabled()) continue;
                // The list is shared, so leftovers from the previous graphic must go first. The
                // effects then run one after another on it, a later one seeing what an earlier one
                // left.
                quads.clear();
                g->BuildQuads(quads, ctx);
                if (quads.empty()) continue;
                for (Shadow* fx : ui.effects)
                    if (fx->isActiveAndEnabled()) fx->ModifyQuads(quads, 0);
                for (const UiQuad& q : quads) Submit(*rt, q, _clipped, _clip);
            }
        }
        for (std::size_t i = 0; i < t.childCount(); ++i) Node(t.GetChild(i).entity(), _clip, _clipped);
        turn = outerTurn;
        turned = outerTurned;
    }
};

}  // namespace

// An ancestor with a Canvas component makes this one nested; LateUpdate then leaves it to the
// root, whose walk lays out and draws it as part of the tree.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->entity().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::SetScreenArea(glm::vec4 _viewport) {
    const bool finite = std::isfinite(_viewport.x) && std::isfinite(_viewport.y) && std::isfinite(_viewport.z) && std::isfinite(_viewport.w);
    if (!finite || _viewport.z <= 0.f || _viewport.w <= 0.f) {
        Log::Warning("canvas '" + entity().name() + "': a screen area of no size; it covers the whole screen");
        ClearScreenArea();
        return;
    }
    // Setting the same area again costs no new layout, so this can be called once a frame.
    if (m_hasArea && m_area == _viewport) return;
    m_area = _viewport;
    m_hasArea = true;
    UiSystem::MarkLayoutDirty();
}

void Canvas::ClearScreenArea() {
    if (!m_hasArea) return;
    m_hasArea = false;
    m_area = {0.f, 0.f, 1.f, 1.f};
    UiSystem::MarkLayoutDirty();
}

glm::vec4 Canvas::screenArea() const {
    // A window of size 0 counts as 1 pixel, which keeps the sizes derived from it above zero.
    const glm::vec2 screen(float(std::max(1, Screen::width())), float(std::max(1, Screen::height())));
    if (!m_hasArea) return {0.f, 0.f, screen.x, screen.y};
    // The stored area is a fraction of the screen: (0.5, 0, 0.5, 1) on 800 by 600 gives (400, 0,
    // 400, 600).
    return {m_area.x * screen.x, m_area.y * screen.y, std::max(1.f, m_area.z * screen.x), std::max(1.f, m_area.w * screen.y)};
}

void Canvas::EnsureLayout(bool _scanTransforms) {
    // Stops recursion when something called during this canvas's layout asks for an up-to-date
    // layout.
    if (m_inLayout || !isActiveAndEnabled()) return;
    const glm::ivec2 screen(std::max(1, Screen::width()), std::max(1, Screen::height()));
    const glm::vec4 area = screenArea();
    const auto* scaler = GetComponent<CanvasScaler>();
    const float scale = scaler && scaler->isActiveAndEnabled() ? scaler->ComputeScale({area.z, area.w}) : 1.f;
    // Compares the inputs the last ForceLayout recorded. The cheap comparisons come first, and the
    // tree is walked for moved transforms only if they find no change.
    bool stale = m_generation != UiSystem::layoutGeneration() || screen != m_screen || area != m_areaPx || scale != m_scaleFactor;
    if (!stale && _scanTransforms) stale = TransformsMoved(entity());
    if (stale) ForceLayout();
}

void Canvas::ForceLayout() {
    if (m_inLayout) return;
    RectTransform* root = GetComponent<RectTransform>();
    if (!root) return;
    m_inLayout = true;
    // A layout can start inside another canvas's layout; the shared flag is cleared by the
    // outermost one.
    const bool outer = !UiSystem::inLayout();
    UiSystem::SetInLayout(true);
    m_screen = glm::ivec2(std::max(1, Screen::width()), std::max(1, Screen::height()));
    m_areaPx = screenArea();
    const glm::vec2 areaSize(m_areaPx.z, m_areaPx.w);
    const auto* scaler = GetComponent<CanvasScaler>();
    m_scaleFactor = scaler && scaler->isActiveAndEnabled() ? scaler->ComputeScale(areaSize) : 1.f;
    // The negated comparison also catches NaN, and the division below needs a positive finite
    // factor.
    if (!(m_scaleFactor > 0.f) || !std::isfinite(m_scaleFactor)) m_scaleFactor = 1.f;
    // Size in canvas units: an area 1920 pixels wide at scale 2 is 960 units wide.
    m_size = areaSize / m_scaleFactor;
    // The root covers its area (the screen unless told otherwise) whatever its data says.
    root->SetDriven({0.f, 0.f}, {0.f, 0.f}, m_size * 0.5f, m_size);
    root->SetPivot({0.5f, 0.5f});
    // The root's origin is the centre of its area, so its rectangle runs from minus half to plus
    // half its size. Its own local scale plays no part.
    root->SetComputed({-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y}, glm::vec2(m_areaPx.x, m_areaPx.y) + areaSize * 0.5f,
                      glm::vec2(m_scaleFactor), this);
    root->SetSeenVersion(transform().version());
    if (auto* g = GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) g->Arrange(*root);
    const Transform& t = transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) LayoutNode(t.GetChild(i).entity(), *root);
    if (outer) UiSystem::SetInLayout(false);
    // Read after the walk, so a generation change made during this layout does not make it stale
    // at once.
    m_generation = UiSystem::layoutGeneration();
    m_inLayout = false;
    ++m_layoutPasses;
}

void Canvas::Draw() {
    RenderSystem* render = RenderSystem::Current();
    if (!render || !render->hasGL() || !isActiveAndEnabled()) return;
    RectTransform* root = RectTransform::Of(entity());
    if (!root) return;
    // Catches up with layout changes marked since the last pass, without scanning transforms; the
    // rectangles must be current before the walk reads them.
    UiSystem::EnsureLayout(false);
    OrderBook& book = Orders();
    if (book.frame != Time::frameCount()) {
        book.frame = Time::frameCount();
        // Counters go back to 0 but stay in the map: a static menu frame allocates nothing.
        for (auto& entry : book.next) entry.second = 0;
    }
    // Sorting orders are spaced 65536 apart, so sorting 1 covers orders from 65536 on. The clamp
    // keeps the product within about 1.05 billion, which fits a 32-bit int.
    const int sorting = std::clamp(m_SortingOrder, -16000, 16000);
    // A reference into the map, so the next canvas with this sorting order continues after the
    // last quad drawn here.
    int& order = book.next[sorting];
    // One scratch list for every graphic of every canvas; it keeps its capacity from frame to frame.
    static std::vector<UiQuad> scratch;
    Drawer d{*render, UiDrawContext{m_scaleFactor, true}, order, sorting * 65536, scratch};
    d.Node(entity(), {}, false);
}

void Canvas::LateUpdate() {
    if (!isRootCanvas()) return;
    EnsureLayout(true);
    Draw();
}

void Canvas::Awake() {
    // ForceLayout and Draw both give up without a RectTransform, so a canvas lacking one gets it
    // here.
    if (!GetComponent<RectTransform>()) entity().AddComponent<RectTransform>();
    if (m_RenderMode != RenderMode::ScreenSpaceOverlay) {
        Log::Warning("canvas '" + entity().name() + "': only screen-space overlay is supported; drawing it as one");
        m_RenderMode = RenderMode::ScreenSpaceOverlay;
    }
}

void Canvas::OnEnable() {
    UiSystem::AddCanvas(this);
    UiSystem::InstallPointerQuery();
}

void Canvas::OnDisable() { UiSystem::RemoveCanvas(this); }
void Canvas::OnDestroy() { UiSystem::RemoveCanvas(this); }

// ---- CanvasScaler ------------------------------------------------------------------------------------------

void CanvasScaler::SetUiScaleMode(ScaleMode _m) {
    // Unlike SetScreenArea, the scaler's setters mark the layout dirty even if the value stays the
    // same.
    m_UiScaleMode = _m;
    UiSystem::MarkLayoutDirty();
}
void CanvasScaler::SetReferenceResolution(glm::vec2 _r) {
    m_ReferenceResolution = _r;
    UiSystem::MarkLayoutDirty();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode _m) {
    m_ScreenMatchMode = _m;
    UiSystem::MarkLayoutDirty();
}
void CanvasScaler::SetMatchWidthOrHeight(float _match) {
    m_MatchWidthOrHeight = std::clamp(_match, 0.f, 1.f);
    UiSystem::MarkLayoutDirty();
}
void CanvasScaler::SetScaleFactor(float _s) {
    // Stored unchecked; ComputeScale reads a factor that is not above 0 as 1.
    m_ScaleFactor = _s;
    UiSystem::MarkLayoutDirty();
}

float CanvasScaler::ComputeScale(glm::vec2 _screen) const {
    if (m_UiScaleMode == ScaleMode::ConstantPixelSize) return m_ScaleFactor > 0.f ? m_ScaleFactor : 1.f;
    const glm::vec2 ref = m_ReferenceResolution;
    // Written as negations so that NaN also ends in scale 1, and so the ratios and logarithms
    // below get positive numbers.
    if (!(ref.x > 0.f) || !(ref.y > 0.f) || !(_screen.x > 0.f) || !(_screen.y > 0.f)) return 1.f;
    switch (m_ScreenMatchMode) {
        // Expand takes the smaller ratio, so the whole reference area fits; Shrink takes the
        // larger. For a 1600 by 600 screen and an 800 by 600 reference they give 1 and 2.
        case ScreenMatchMode::Expand: return std::min(_screen.x / ref.x, _screen.y / ref.y);
        case ScreenMatchMode::Shrink: return std::max(_screen.x / ref.x, _screen.y / ref.y);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Averaging in log space keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
            const float m = std::clamp(m_MatchWidthOrHeight, 0.f, 1.f);
            const float lw = std::log2(_screen.x / ref.x), lh = std::log2(_screen.y / ref.y);
            // Match 0 follows the width and 1 the height. With ratios 2 and 1 the logs are 1 and
            // 0, so match 0.5 gives 2 to the power 0.5, about 1.41.
            return std::pow(2.f, lw + (lh - lw) * m);
        }
    }
}

}  // namespace engine
