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
    // Kept for the per-frame copy of `canvases`, so a steady frame allocates nothing.
    std::vector<Canvas*> canvasScratch;
    std::uint64_t generation = 1;
    std::uint64_t structure = 1;
    bool inLayout = false;
    std::uint64_t textRenders = 0;
    // What the last full check saw; rect reads between changes then cost a comparison.
    std::uint64_t ensuredGeneration = 0;
    int ensuredWidth = 0, ensuredHeight = 0;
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
    // Copy: a layout pass never adds canvases, but an OnEnable reached through a setter could. The copy borrows
    // the scratch buffer (a nested call would find it empty and use its own).
    std::vector<Canvas*> list;
    list.swap(s.canvasScratch);
    list.assign(s.canvases.begin(), s.canvases.end());
    for (Canvas* c : list)
        if (c->IsAlive() && c->isRootCanvas()) c->EnsureLayout(_scanTransforms);
    list.clear();
    s.canvasScratch.swap(list);
    s.ensuredGeneration = s.generation;
    s.ensuredWidth = w;
    s.ensuredHeight = h;
}

Graphic* UiSystem::Raycast(glm::vec2 _screen) {
    EnsureLayout(false);
    std::vector<Canvas*> order;
    for (Canvas* c : S().canvases)
        if (c->IsAlive() && c->isActiveAndEnabled() && c->isRootCanvas()) order.push_back(c);
    // Highest sorting order first; among equals the one drawn last (switched on last) is on top.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* _a, const Canvas* _b) { return _a->sortingOrder() > _b->sortingOrder(); });
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Within one sorting order walk from the last switched on.
        std::size_t j = i;
        while (j + 1 < order.size() && order[j + 1]->sortingOrder() == order[i]->sortingOrder()) ++j;
        for (std::size_t k = j + 1; k-- > i;)
            if (Graphic* g = RaycastNode(order[k]->entity(), _screen, {}, false)) return g;
        i = j;
    }
    return nullptr;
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
