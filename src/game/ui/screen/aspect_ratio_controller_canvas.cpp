/*
 * Fits a design of fixed aspect ratio to the screen: black bars fill the excess, cameras widen on
 * screens narrower than the design, and canvas scalers change which side they match. PutBars
 * measures the screen and stores the result in static members; WidenCameras and ApplyCanvases read
 * m_Relation from there, so PutBars has to run first. It runs in Awake and again from Update when
 * the screen size changes, while a scene load reapplies only cameras and canvases. An instance
 * that fails to claim sharedInstance does none of this.
 */
#include "game/ui/screen/aspect_ratio_controller_canvas.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

float AspectRatioControllerCanvas::m_DesiredWidth = 0.f;
float AspectRatioControllerCanvas::m_DesiredHeight = 0.f;
float AspectRatioControllerCanvas::m_CurrentAspectRatio = 1.f;
float AspectRatioControllerCanvas::m_Relation = 1.f;
AspectRatioControllerCanvas* AspectRatioControllerCanvas::sharedInstance = nullptr;

float AspectRatioControllerCanvas::scaleFactor() {
    const int w = engine::Screen::width();
    return w > 0 ? m_BaseWidth / float(w) : 1.f;
}
float AspectRatioControllerCanvas::scaledWidth() { return m_BaseWidth; }
// The screen's height in units where its width counts as m_BaseWidth: on a screen twice as wide as
// that, the pixel height is halved.
float AspectRatioControllerCanvas::scaledHeight() {
    return engine::Screen::width() > 0 ? scaleFactor() * float(engine::Screen::height()) : m_BaseHeight;
}

// Finds the largest area of the design's ratio that fits the screen, and the bar left on each side
// of it. If the base ratio were 1.5, a 2000x1000 screen would have relation 1.33, a desired width
// of 1500 and side bars of 250; a 1000x1000 one would have relation 0.67, a desired height of
// about 667 and top bars of about 167. An exact match gets no bars.
AspectRatioControllerCanvas::Measure AspectRatioControllerCanvas::MeasureScreen(int _width, int _height) {
    Measure m;
    // A screen of no size (a minimised window, a headless start) would divide by zero: it counts as the design.
    if (_width <= 0 || _height <= 0) return m;
    const float w = float(_width), h = float(_height);
    m.currentAspectRatio = w / h;
    m.relation = m.currentAspectRatio / m_BaseAspectRatio;
    m.desiredWidth = w;
    m.desiredHeight = h;
    if (m.relation > 1.f) {
        m.desiredWidth = m_BaseAspectRatio * h;
        m.barSize = (w - m.desiredWidth) / 2.f;
        m.sideBars = true;
    } else if (m.relation < 1.f) {
        m.desiredHeight = w / m_BaseAspectRatio;
        m.barSize = (h - m.desiredHeight) / 2.f;
        m.topBars = true;
    }
    return m;
}

void AspectRatioControllerCanvas::Awake() {
    if (!ClaimSharedInstance(sharedInstance, *this)) return;
    PutBars();
    if (engine::Engine* e = engine::Engine::Current())
        m_listener = e->scenes().AddSceneLoadedListener([this](engine::Scene& _s, engine::LoadSceneMode _m) { OnSceneLoadedCallback(_s, _m); });
}

void AspectRatioControllerCanvas::OnDestroy() {
    // The listener captures `this`, so it must not outlive the object.
    if (m_listener >= 0)
        if (engine::Engine* e = engine::Engine::Current()) e->scenes().RemoveSceneLoadedListener(m_listener);
    m_listener = -1;
    ReleaseSharedInstance(sharedInstance, *this);
}

void AspectRatioControllerCanvas::PutBars() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Update compares against this size, so one change of shape rebuilds the bars once.
    m_measured = {w, h};
    const Measure m = MeasureScreen(w, h);
    m_CurrentAspectRatio = m.currentAspectRatio;
    m_Relation = m.relation;
    m_DesiredWidth = m.desiredWidth;
    m_DesiredHeight = m.desiredHeight;
    // A new shape may need bars on the other sides or none, so the old ones are destroyed rather
    // than resized.
    for (const auto& bar : m_bars)
        if (bar) engine::Destroy(bar.get());
    m_bars.clear();
    if (m.sideBars) {
        CreatePanel(true, false);
        CreatePanel(true, true);
    } else if (m.topBars) {
        CreatePanel(false, false);
        CreatePanel(false, true);
    }
}

// Makes one bar, at the sides for `_Vertical`, else at top or bottom; `_First` picks the right or
// top edge. Offsets count in pixels from the anchored edge: with a 2000 wide screen and a desired
// width of 1500, the left bar spans 0 to 250 and the right one -250 to 0. Along the other axis the
// anchor is the middle, so half the screen each way covers the full length.
void AspectRatioControllerCanvas::CreatePanel(bool _Vertical, bool _First) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    engine::Entity* panel = e->CreateEntity("Panel", entity().scene());
    panel->transform().SetParent(&transform(), false);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetPivot({0.f, 0.f});
    if (_Vertical) {
        const float bar = (w - m_DesiredWidth) / 2.f;
        const glm::vec2 anchor{_First ? 1.f : 0.f, 0.5f};
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetOffsetMin(_First ? glm::vec2(-bar, -h / 2.f) : glm::vec2(0.f, -h / 2.f));
        rect->SetOffsetMax(_First ? glm::vec2(0.f, h / 2.f) : glm::vec2(bar, h / 2.f));
    } else {
        const float bar = (h - m_DesiredHeight) / 2.f;
        const glm::vec2 anchor{0.5f, _First ? 1.f : 0.f};
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetOffsetMin(_First ? glm::vec2(-w / 2.f, -bar) : glm::vec2(-w / 2.f, 0.f));
        rect->SetOffsetMax(_First ? glm::vec2(w / 2.f, 0.f) : glm::vec2(w / 2.f, bar));
    }
    auto* image = panel->AddComponent<engine::Image>();
    image->SetColor(engine::Color(0.f, 0.f, 0.f, 1.f));
    // The bars must not take touches or clicks.
    image->SetRaycastTarget(false);
    // Bars rebuilt by a resize while upright start hidden, as ToVertical left the earlier ones.
    if (m_Upright) panel->SetActive(false);
    m_bars.emplace_back(panel);
}

void AspectRatioControllerCanvas::ToVertical() {
    m_Upright = true;
    for (const auto& bar : m_bars)
        if (bar) bar->SetActive(false);
}

void AspectRatioControllerCanvas::ToHorizontal() {
    m_Upright = false;
    for (const auto& bar : m_bars)
        if (bar) bar->SetActive(true);
}

void AspectRatioControllerCanvas::Update() {
    if (sharedInstance != this) return;
    // A resized window or a fullscreen switch: bars, cameras and canvases follow the new shape.
    if (m_measured != glm::ivec2(engine::Screen::width(), engine::Screen::height())) {
        // The order matters: the next two calls work from the m_Relation this one refreshes.
        PutBars();
        WidenCameras();
        ApplyCanvases();
    }
}

bool AspectRatioControllerCanvas::WidenCameras() {
    // A stage draws through two cameras (its world's backdrop and its own), both tagged "MainCamera":
    // they widen together, each from its own size, and each once.
    std::vector<engine::Camera*> found;
    for (engine::Entity* e : engine::FindGameObjectsWithTag("MainCamera"))
        if (auto* c = e->GetComponent<engine::Camera>()) found.push_back(c);
    // The main camera is often among the tagged ones already; the `known` check below drops the
    // second entry.
    if (engine::Camera* main = engine::Camera::main()) found.push_back(main);
    // Cameras destroyed with their scene leave empty references, which the loop at the end would
    // dereference.
    std::erase_if(m_cameras, [](const WidenedCamera& _w) { return !_w.camera; });
    bool added = false;
    for (engine::Camera* c : found) {
        if (c->targetTexture()) continue;
        const bool known = std::any_of(m_cameras.begin(), m_cameras.end(), [c](const WidenedCamera& _w) { return _w.camera.get() == c; });
        if (!known) {
            // The size is recorded before the first widening and later calls start from it, so the
            // factor never compounds: size 5 at relation 0.8 becomes 6.25, and is 6.25 again on
            // the next call rather than 7.81.
            m_cameras.push_back({engine::Ref<engine::Camera>(c), c->orthographicSize()});
            added = true;
        }
    }
    // On a narrower screen, dividing by the relation keeps the visible width that of the design.
    // Elsewhere the factor is 1, which also restores the base size after a resize.
    const float factor = m_Relation < 1.f ? 1.f / m_Relation : 1.f;
    for (const WidenedCamera& w : m_cameras) w.camera->SetOrthographicSize(w.baseSize * factor);
    return added;
}

void AspectRatioControllerCanvas::ApplyCanvases() {
    // Screens wider than the design match canvases by height, the others by width, the side
    // without bars in each case.
    const float match = m_Relation > 1.f ? 1.f : 0.f;
    for (engine::Entity* e : engine::FindGameObjectsWithTag("Canvas"))
        if (auto* scaler = e->GetComponent<engine::CanvasScaler>()) scaler->SetMatchWidthOrHeight(match);
}

void AspectRatioControllerCanvas::OnSceneLoadedCallback(engine::Scene&, engine::LoadSceneMode) {
    if (sharedInstance != this || !entity().activeInHierarchy()) return;
    // No main camera (a menu of canvases only) skips the cameras; the canvases are still set.
    engine::Camera* main = engine::Camera::main();
    // Comes before the early return because an added scene can bring a camera that needs widening
    // while the main one stays the same.
    const bool added = WidenCameras();
    if (m_Relation < 1.f && main && !added && main == m_CameraChanged.get()) return;  // the same view as before: nothing to redo
    if (main) m_CameraChanged = main;
    ApplyCanvases();
}

}  // namespace ozla
