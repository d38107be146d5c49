#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

struct State {
    std::vector<Canvas*> canvases;
    std::uint64_t generation = 1;
    std::uint64_t structure = 1;
    bool inLayout = false;
    std::uint64_t textRenders = 0;
    // What the last full check saw; rect reads between changes then cost a comparison.
    std::uint64_t ensuredGeneration = 0;
    int ensuredWidth = 0, ensuredHeight = 0;
    // Reused lists, so a frame that moves a scrolled view or casts a ray allocates nothing.
    std::vector<Canvas*> ensureList;
    bool ensuring = false;
    std::vector<Canvas*> rayOrder;
    bool casting = false;
};

State& S() {
    static State s;
    return s;
}

UiRect Intersect(const UiRect& _a, const UiRect& _b) {
    const glm::vec2 lo = glm::max(_a.min(), _b.min());
    const glm::vec2 hi = glm::max(lo, glm::min(_a.max(), _b.max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Graphic* RaycastNode(Entity& _e, glm::vec2 _p, UiRect _clip, bool _clipped) {
    if (!_e.activeInHierarchy()) return nullptr;
    RectTransform* rt = RectTransform::Of(_e);
    const UiComponents* ui = rt ? &rt->uiComponents() : nullptr;
    if (ui && ui->mask && ui->mask->isActiveAndEnabled()) {
        _clip = _clipped ? Intersect(_clip, rt->ComputedScreenRect()) : rt->ComputedScreenRect();
        _clipped = true;
    }
    if (_clipped && !_clip.Contains(_p)) return nullptr;
    const Transform& t = _e.transform();
    for (std::size_t i = t.childCount(); i-- > 0;)
        if (Graphic* g = RaycastNode(t.GetChild(i).entity(), _p, _clip, _clipped)) return g;
    if (!ui) return nullptr;
    for (Graphic* g : ui->graphics)
        if (g->isActiveAndEnabled() && g->raycastTarget() && rt->ComputedScreenRect().Contains(_p)) return g;
    return nullptr;
}

}  // namespace

const std::vector<Canvas*>& UiSystem::canvases() { return S().canvases; }

void UiSystem::AddCanvas(Canvas* _c) {
    auto& v = S().canvases;
    if (std::find(v.begin(), v.end(), _c) == v.end()) v.push_back(_c);
    MarkLayoutDirty();
}

void UiSystem::RemoveCanvas(Canvas* _c) {
    auto& v = S().canvases;
    v.erase(std::remove(v.begin(), v.end(), _c), v.end());
    MarkLayoutDirty();
}

void UiSystem::MarkLayoutDirty() {
    if (!S().inLayout) ++S().generation;
}

std::uint64_t UiSystem::layoutGeneration() { return S().generation; }
void UiSystem::MarkStructureDirty() {
    ++S().structure;
    ++S().generation;
}
std::uint64_t UiSystem::structureGeneration() { return S().structure; }
bool UiSystem::inLayout() { return S().inLayout; }
void UiSystem::SetInLayout(bool _in) { S().inLayout = _in; }

void UiSystem::EnsureLayout(bool _scanTransforms) {
    State& s = S();
    if (s.inLayout) return;
    const int w = Screen::width(), h = Screen::height();
    if (!_scanTransforms && s.ensuredGeneration == s.generation && s.ensuredWidth == w && s.ensuredHeight == h) return;
    // Copy: a layout pass never adds canvases, but an OnEnable reached through a setter could. A nested call
    // (none is known) takes a copy of its own instead of the reused list.
    std::vector<Canvas*> own;
    std::vector<Canvas*>& list = s.ensuring ? own : s.ensureList;
    const bool outer = !s.ensuring;
    s.ensuring = true;
    list.assign(s.canvases.begin(), s.canvases.end());
    for (Canvas* c : list)
        if (c->IsAlive() && c->isRootCanvas()) c->EnsureLayout(_scanTransforms);
    if (outer) s.ensuring = false;
    s.ensuredGeneration = s.generation;
    s.ensuredWidth = w;
    s.ensuredHeight = h;
}

Graphic* UiSystem::Raycast(glm::vec2 _screen) {
    EnsureLayout(false);
    State& s = S();
    std::vector<Canvas*> own;
    std::vector<Canvas*>& order = s.casting ? own : s.rayOrder;
    const bool outer = !s.casting;
    s.casting = true;
    order.clear();
    for (Canvas* c : s.canvases)
        if (c->IsAlive() && c->isActiveAndEnabled() && c->isRootCanvas()) order.push_back(c);
    // Highest sorting order first; among equals the one drawn last (switched on last) is on top. An insertion
    // sort keeps equals in order without the buffer a stable sort takes; there are a handful of canvases.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && order[j - 1]->sortingOrder() < order[j]->sortingOrder(); --j) std::swap(order[j - 1], order[j]);
    Graphic* hit = nullptr;
    for (std::size_t i = 0; i < order.size() && !hit; ++i) {
        // Within one sorting order walk from the last switched on.
        std::size_t j = i;
        while (j + 1 < order.size() && order[j + 1]->sortingOrder() == order[i]->sortingOrder()) ++j;
        for (std::size_t k = j + 1; k-- > i && !hit;) hit = RaycastNode(order[k]->entity(), _screen, {}, false);
        i = j;
    }
    if (outer) s.casting = false;
    return hit;
}

bool UiSystem::IsFingerOverUi(int _fingerId) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == _fingerId) return Raycast(t.position) != nullptr;
    return false;
}

void UiSystem::InstallPointerQuery() {
    // Quietly skipped without an input system (pure layout runs); canvases ask again whenever they switch on.
    if (InputSystem* input = Input::system()) input->SetPointerOverUiQuery([](int _finger) { return UiSystem::IsFingerOverUi(_finger); });
}

std::uint64_t UiSystem::textRenders() { return S().textRenders; }
void UiSystem::CountTextRender() { ++S().textRenders; }

}  // namespace engine
