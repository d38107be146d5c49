#include "game/ui/screen/stage_column_canvas.hpp"

#include <algorithm>

#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/level/stage_camera.hpp"

namespace ozla {

namespace {

constexpr float kTall = 16.f / 9.f;

bool Stretched(const engine::RectTransform& _rt) {
    return _rt.anchorMin() == glm::vec2(0.f) && _rt.anchorMax() == glm::vec2(1.f) && _rt.sizeDelta() == glm::vec2(0.f) &&
           _rt.anchoredPosition() == glm::vec2(0.f);
}

bool Centred(const engine::RectTransform& _rt) {
    return _rt.anchorMin() == glm::vec2(0.5f) && _rt.anchorMax() == glm::vec2(0.5f);
}

bool HasLaidOutChildren(const engine::RectTransform& _rt) {
    const engine::Transform& t = _rt.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (engine::RectTransform::Of(t.GetChild(i).entity())) return true;
    return false;
}

// A piece that holds only texts (a label with nothing laid out under it, or a panel whose laid-out children are
// all such labels, stretched over it or centred in it) can be narrowed instead of scaled down: its texts wrap.
// Answers the labels under it that keep their own width (the centred ones).
bool TextsOnly(engine::RectTransform& _rt, std::vector<engine::RectTransform*>& _fixed) {
    _fixed.clear();
    bool any = _rt.GetComponent<engine::Text>() != nullptr;
    const engine::Transform& t = _rt.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        engine::RectTransform* child = engine::RectTransform::Of(t.GetChild(i).entity());
        if (!child) continue;
        if (!child->GetComponent<engine::Text>() || HasLaidOutChildren(*child)) return false;
        const bool stretched = child->anchorMin() == glm::vec2(0.f) && child->anchorMax() == glm::vec2(1.f);
        if (!stretched && !Centred(*child)) return false;
        if (!stretched) _fixed.push_back(child);
        any = true;
    }
    return any;
}

// Only this stage's own camera counts: while stages swap, the next one's camera may already be awake.
bool StageInColumn(const engine::Entity& _gui) {
    const StageCamera* cam = StageCamera::current;
    return cam && cam->isActiveAndEnabled() && cam->portrait() && cam->entity().scene() == _gui.scene();
}

}  // namespace

StageColumnCanvas::Placement StageColumnCanvas::PlaceInColumn(glm::vec2 _position, glm::vec2 _size, glm::vec2 _pivot, glm::vec2 _design,
                                                              glm::vec2 _column, float _margin) {
    Placement p{_position, 1.f};
    // The top and bottom thirds of the design hold the HUD and the prompts: they stay at the column's edges
    // rather than crowding its middle, where she plays.
    const float third = _design.y / 6.f;
    const float lo = _position.y - _pivot.y * _size.y, hi = lo + _size.y;
    const float band = std::max(0.f, (_column.y - _design.y) * 0.5f);
    if (lo > third) p.position.y += band, p.edge = 1;
    else if (hi < -third) p.position.y -= band, p.edge = -1;

    const glm::vec2 room = glm::max(_column - 2.f * _margin, glm::vec2(1.f));
    if (_size.x > room.x) p.scale = std::min(p.scale, room.x / _size.x);
    if (_size.y > room.y) p.scale = std::min(p.scale, room.y / _size.y);

    // Slid inside the margins (a piece that cannot fit keeps its place on that axis).
    const glm::vec2 size = _size * p.scale;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = -_column[axis] * 0.5f + _margin + _pivot[axis] * size[axis];
        const float high = _column[axis] * 0.5f - _margin - (1.f - _pivot[axis]) * size[axis];
        if (low <= high) p.position[axis] = std::clamp(p.position[axis], low, high);
    }
    return p;
}

void StageColumnCanvas::Start() { Follow(); }

void StageColumnCanvas::Update() { Follow(); }

void StageColumnCanvas::Follow() {
    const bool column = StageInColumn(entity());
    if (column && !m_InColumn) Enter();
    else if (!column && m_InColumn) Leave();
    if (!m_InColumn) return;
    // Every frame: the window may have been resized or turned. Cheap when nothing changed.
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->SetScreenArea(StageCamera::PortraitRect(engine::Screen::width(), engine::Screen::height()));
}

void StageColumnCanvas::Enter() {
    auto* canvas = GetComponent<engine::Canvas>();
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!canvas || !scaler || !(m_ColumnWidth > 0.f)) return;
    m_InColumn = true;
    m_Reference = scaler->referenceResolution();
    const glm::vec2 column{m_ColumnWidth, m_ColumnWidth * kTall};
    scaler->SetReferenceResolution(column);
    canvas->SetScreenArea(StageCamera::PortraitRect(engine::Screen::width(), engine::Screen::height()));
    Arrange(m_Reference, column);
}

void StageColumnCanvas::Collect(engine::Entity& _parent, std::vector<engine::RectTransform*>& _out) {
    const engine::Transform& t = _parent.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        engine::Entity& child = t.GetChild(i).entity();
        engine::RectTransform* rt = engine::RectTransform::Of(child);
        // Plain entities and stretched layers cover the canvas: what they hold is placed against it.
        if (!rt || Stretched(*rt)) Collect(child, _out);
        else if (rt->anchorMin() == rt->anchorMax()) _out.push_back(rt);
    }
}

void StageColumnCanvas::Arrange(glm::vec2 _design, glm::vec2 _column) {
    // Hidden panels are placed too: they are shown later, over the same column.
    std::vector<engine::RectTransform*> pieces;
    Collect(entity(), pieces);
    std::vector<Box> taken;
    // Pieces pinned to a point of the canvas other than its centre already follow the column; the centred ones
    // that go to an edge give way to them and to the ones placed before (the HUD comes before the sentences).
    for (engine::RectTransform* rt : pieces)
        if (!Centred(*rt)) {
            const glm::vec2 size = rt->sizeDelta() * rt->layoutScale();
            const glm::vec2 at = (rt->anchorMin() - 0.5f) * _column + rt->anchoredPosition() - rt->pivot() * size;
            taken.push_back({at, at + size});
        }
    for (engine::RectTransform* rt : pieces) {
        if (!Centred(*rt)) continue;
        glm::vec2 size = rt->sizeDelta();
        const glm::vec2 pivot = rt->pivot();
        Placement p = PlaceInColumn(rt->anchoredPosition(), size, pivot, _design, _column, m_Margin);
        Moved moved{engine::Ref<engine::RectTransform>(rt), rt->anchoredPosition(), rt->layoutScale(), size};
        std::vector<engine::RectTransform*> fixed;
        if (p.scale < 1.f && size.y <= _column.y - 2.f * m_Margin && TextsOnly(*rt, fixed)) {
            // Texts too wide for the column wrap in a column-wide box, and shrink only if their lines then
            // overflow it: kept as large as the design has them where they fit.
            const float width = std::max(1.f, _column.x - 2.f * m_Margin);
            for (engine::RectTransform* child : fixed) {
                Moved m{engine::Ref<engine::RectTransform>(child), child->anchoredPosition(), child->layoutScale(), child->sizeDelta()};
                const float inset = size.x - child->sizeDelta().x;  // the panel's room around its text
                child->SetSizeDelta({std::min(child->sizeDelta().x, std::max(width - inset, width * 0.5f)), child->sizeDelta().y});
                child->SetAnchoredPosition({child->anchoredPosition().x * width / size.x, child->anchoredPosition().y});
                m_Moved.push_back(m);
            }
            rt->SetSizeDelta({width, size.y});
            for (engine::Text* text : rt->entity().GetComponentsInChildren<engine::Text>(true)) {
                m_Texts.push_back({engine::Ref<engine::Text>(text), text->resizeTextForBestFit(), text->resizeTextMinSize(), text->resizeTextMaxSize()});
                if (text->resizeTextForBestFit()) continue;
                text->SetResizeTextMaxSize(text->fontSize());
                text->SetResizeTextMinSize(std::max(1, text->fontSize() / 2));
                text->SetResizeTextForBestFit(true);
            }
            size.x = width;
            p = PlaceInColumn(rt->anchoredPosition(), size, pivot, _design, _column, m_Margin);
        }
        if (p.edge != 0) {
            p.position.y = GiveWay(p.position.y, size * p.scale, pivot, p.position.x, p.edge, taken);
            const glm::vec2 lo = p.position - pivot * size * p.scale;
            taken.push_back({lo, lo + size * p.scale});
        }
        m_Moved.push_back(moved);
        rt->SetAnchoredPosition(p.position);
        rt->SetLayoutScale(rt->layoutScale() * p.scale);
    }
}

float StageColumnCanvas::GiveWay(float _y, glm::vec2 _size, glm::vec2 _pivot, float _x, int _edge, const std::vector<Box>& _taken) const {
    const float left = _x - _pivot.x * _size.x, right = left + _size.x;
    // Each step clears one piece and moves only away from the edge, so it ends within as many steps as pieces.
    for (std::size_t step = 0; step <= _taken.size(); ++step) {
        const float lo = _y - _pivot.y * _size.y, hi = lo + _size.y;
        const Box* hit = nullptr;
        for (const Box& b : _taken)
            if (left < b.hi.x && right > b.lo.x && lo < b.hi.y && hi > b.lo.y) {
                // The one nearest the edge first.
                if (!hit || (_edge > 0 ? b.lo.y > hit->lo.y : b.hi.y < hit->hi.y)) hit = &b;
            }
        if (!hit) break;
        _y = _edge > 0 ? hit->lo.y - m_Gap - (1.f - _pivot.y) * _size.y : hit->hi.y + m_Gap + _pivot.y * _size.y;
    }
    return _y;
}

void StageColumnCanvas::Leave() {
    m_InColumn = false;
    for (const Moved& m : m_Moved)
        if (engine::RectTransform* rt = m.rect.get()) {
            rt->SetAnchoredPosition(m.position);
            rt->SetLayoutScale(m.scale);
            rt->SetSizeDelta(m.size);
        }
    m_Moved.clear();
    for (const Fitted& f : m_Texts)
        if (engine::Text* text = f.text.get()) {
            text->SetResizeTextForBestFit(f.bestFit);
            text->SetResizeTextMinSize(f.minSize);
            text->SetResizeTextMaxSize(f.maxSize);
        }
    m_Texts.clear();
    if (auto* scaler = GetComponent<engine::CanvasScaler>()) scaler->SetReferenceResolution(m_Reference);
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->ClearScreenArea();
}

}  // namespace ozla
