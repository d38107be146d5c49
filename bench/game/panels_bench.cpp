// Menu panels: one engine frame of a two-panel cross-fade (the top fading out while the next fades in) on the main
// thread's CPU clock, without the GL draw of the queued quads (reported beside it as gl_draw_us), and the heap
// allocations per frame once the fade has started.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/game_types.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/ui/framework/main_menu_button.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"

namespace {

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Notes the main thread's CPU clock when the render phase reaches it; one sits just before the render system and
// one just after, so the GL draw (the software rasteriser's work, not the panels') can be told apart.
struct RenderBracket final : engine::EngineSystem {
    int order;
    double at = 0.0;
    explicit RenderBracket(int _order) : order(_order) {}
    void OnRender() override { at = ThreadCpu(); }
    int Order() const override { return order; }
};

// Two menu panels of eight buttons, each button an image, a label with an outline and an icon, as the main
// menu and the options panel are; an event system and the input manager as in every menu scene.
struct TwoPanels {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;
    RenderBracket* beforeDraw = nullptr;
    RenderBracket* afterDraw = nullptr;
    ozla::PanelsAnimation* panels[2] = {nullptr, nullptr};
    int shown = 0;

    TwoPanels() {
        engine::Log::SetEcho(false);
        ozla::RegisterAllTypes();
        engine::Screen::SetSize(1920, 1080);
        engine::EngineConfig cfg;
        if (const char* a = std::getenv("OZLA_ASSETS")) cfg.assetPath = a;
        cfg.lockstep = cfg.headless = true;
        engine = std::make_unique<engine::Engine>(cfg);
        engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
        beforeDraw = engine->AddSystem(std::make_unique<RenderBracket>(99));
        render = engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Offscreen, .width = 1920, .height = 1080}));
        afterDraw = engine->AddSystem(std::make_unique<RenderBracket>(101));
        engine::Entity* es = engine->CreateEntity("EventSystem");
        es->SetTag("EventSystem");
        es->AddComponent<engine::EventSystem>();
        engine->CreateEntity("Input")->AddComponent<ozla::OwnInputManager>();
        engine->CreateEntity("Stack")->AddComponent<ozla::MainMenuPanelsController_StandAlone>();
        engine::Entity* root = engine->CreateEntity("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>();
        for (int p = 0; p < 2; ++p) {
            engine::Entity* panel = Add("Panel", root, {0.25f, 0.1f}, {0.75f, 0.9f});
            panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.25f, 0.35f, 0.9f});
            for (int i = 0; i < 8; ++i) {
                const float y = 0.9f - 0.11f * static_cast<float>(i);
                engine::Entity* b = Add("Button", panel, {0.1f, y - 0.1f}, {0.9f, y});
                b->AddComponent<engine::Image>()->SetColor({0.9f, 0.5f, 0.3f, 1.f});
                b->AddComponent<engine::Button>();
                b->AddComponent<ozla::MainMenuButton>();
                engine::Entity* t = Add("Label", b, {0.2f, 0.f}, {1.f, 1.f});
                auto* text = t->AddComponent<engine::Text>();
                text->SetFontSize(40);
                text->SetText("Option " + std::to_string(p * 8 + i));
                t->AddComponent<engine::Outline>();
                Add("Icon", b, {0.02f, 0.1f}, {0.15f, 0.9f})->AddComponent<engine::Image>();
            }
            panels[p] = panel->AddComponent<ozla::PanelsAnimation>();
            if (p == 1) panel->SetActive(false);
        }
        panels[0]->FadeInAnimation(true);
        engine->RunFrames(40);
    }
    engine::Entity* Add(const char* _name, engine::Entity* _parent, glm::vec2 _amin, glm::vec2 _amax) {
        engine::Entity* e = engine->CreateEntity(_name);
        e->transform().SetParent(&_parent->transform(), false);
        auto* rt = e->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin(_amin);
        rt->SetAnchorMax(_amax);
        rt->SetSizeDelta({0.f, 0.f});
        return e;
    }
    // Opens the hidden panel over the shown one, or goes back; both fade at once for half a second.
    void StartCrossFade() {
        if (shown == 0) panels[1]->ShowPanel(true);
        else ozla::MainMenuPanelsController_StandAlone::sharedInstance->RemoveLastPanel();
        shown = 1 - shown;
    }
};

constexpr int kFadeFrames = 30;  // half a second at 60 frames a second

void BM_PanelCrossFadeFrame(benchmark::State& _state) {
    TwoPanels m;
    int frame = 0;
    double draw = 0.0;
    for (auto _ : _state) {
        if (frame % (kFadeFrames + 2) == 0) m.StartCrossFade();
        const double t0 = ThreadCpu();
        m.engine->RunFrames(1);
        const double gl = m.afterDraw->at - m.beforeDraw->at;
        _state.SetIterationTime(ThreadCpu() - t0 - gl);
        draw += gl;
        ++frame;
    }
    _state.counters["gl_draw_us"] = frame ? draw / frame * 1e6 : 0.0;
    _state.SetLabel(m.render->hasGL() ? "offscreen GL" : "no GL: quads not queued");
}
BENCHMARK(BM_PanelCrossFadeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Allocations per frame while a cross-fade runs, after its first frame (the one that starts the fade routines),
// and those of its closing frame, in which the engine switches the faded-out panel off.
void BM_PanelCrossFadeAllocations(benchmark::State& _state) {
    TwoPanels m;
    // A first round trip collects each panel's graphics once.
    for (int i = 0; i < 2; ++i) {
        m.StartCrossFade();
        for (int f = 0; f < kFadeFrames + 2; ++f) {
            m.engine->RunFrames(1);
        }
    }
    double perFrame = 0.0, closing = 0.0;
    for (auto _ : _state) {
        m.StartCrossFade();
        m.engine->RunFrames(1);
        // The fade's last steps fall on frames 29 to 31, depending on how the frame times add up.
        constexpr int kRunning = kFadeFrames - 3;
        const long long before = BenchAllocationCount();
        m.engine->RunFrames(kRunning);
        perFrame = static_cast<double>(BenchAllocationCount() - before) / kRunning;
        const long long beforeEnd = BenchAllocationCount();
        m.engine->RunFrames(5);
        closing = static_cast<double>(BenchAllocationCount() - beforeEnd);
        if (m.panels[1 - m.shown]->entity().activeSelf()) _state.SkipWithError("the fade did not end within its frames");
    }
    _state.counters["allocs_per_frame"] = perFrame;
    _state.counters["allocs_closing_frame"] = closing;
    _state.SetLabel(m.render->hasGL() ? "offscreen GL" : "no GL: quads not queued");
}
BENCHMARK(BM_PanelCrossFadeAllocations)->Iterations(4)->Unit(benchmark::kMicrosecond);

}  // namespace
