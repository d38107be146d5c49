// UI cost per frame for a 300-element menu: layout, pointer raycasts and queuing the quads. The timed figure
// ("Time", manual) is main-thread CPU of the UI work alone.
//   SDL_VIDEODRIVER=offscreen build/release/bin/ozla_bench_ui
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_types.hpp"

namespace {

// Main-thread CPU seconds: the software rasteriser's worker threads must not count.
double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// OZLA_ASSETS, else the asset folder next to the executable.
std::string Assets() {
    const char* a = std::getenv("OZLA_ASSETS");
    return a ? a : "";
}

struct Menu {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<engine::Text*> labels;
    int elements = 0;

    Menu() {
        engine::Log::SetEcho(false);
        engine::EngineConfig cfg;
        cfg.assetPath = Assets();
        cfg.lockstep = cfg.headless = true;
        engine = std::make_unique<engine::Engine>(cfg);
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RenderSettings rs;
        rs.mode = engine::RenderSettings::Offscreen;
        render = engine->AddSystem(engine::RenderSystem::Create(rs));
        engine::Screen::SetSize(1920, 1080);
        engine::Entity* root = engine->CreateEntity("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>();
        // Five panels, each a grid of twenty buttons with a label and an icon: 5 + 5 * 20 * 3 = 305 elements.
        for (int p = 0; p < 5; ++p) {
            engine::Entity* panel = Add("Panel", root, {p * 0.2f, 0.f}, {p * 0.2f + 0.2f, 1.f});
            panel->AddComponent<engine::Image>()->SetColor({0.2f, 0.25f, 0.35f, 0.8f});
            auto* grid = panel->AddComponent<engine::GridLayoutGroup>();
            grid->SetCellSize({170, 90});
            grid->SetSpacing({10, 10});
            grid->SetPadding({10, 10, 10, 10});
            grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
            grid->SetConstraintCount(2);
            for (int i = 0; i < 20; ++i) {
                engine::Entity* b = Add("Button", panel, {0.5f, 0.5f}, {0.5f, 0.5f});
                b->AddComponent<engine::Image>()->SetColor({0.9f, 0.5f, 0.3f, 1.f});
                b->AddComponent<engine::Button>();
                engine::Entity* t = Add("Label", b, {0.f, 0.f}, {1.f, 0.5f});
                auto* text = t->AddComponent<engine::Text>();
                text->SetFontSize(28);
                text->SetAlignment(engine::TextAnchor::MiddleCenter);
                text->SetRaycastTarget(false);
                text->SetText("Item " + std::to_string(p * 20 + i));
                labels.push_back(text);
                Add("Icon", b, {0.3f, 0.55f}, {0.7f, 0.95f})->AddComponent<engine::Image>()->SetRaycastTarget(false);
            }
        }
        engine->RunFrames(2);
    }
    engine::Entity* Add(const char* _name, engine::Entity* _parent, glm::vec2 _amin, glm::vec2 _amax) {
        engine::Entity* e = engine->CreateEntity(_name);
        e->transform().SetParent(&_parent->transform(), false);
        auto* rt = e->AddComponent<engine::RectTransform>();
        rt->SetAnchorMin(_amin);
        rt->SetAnchorMax(_amax);
        rt->SetSizeDelta({0.f, 0.f});
        ++elements;
        return e;
    }
    void Raycasts() {
        for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(engine::UiSystem::Raycast({97.f + 173.f * i, 61.f + 97.f * i}));
    }
    // The render system keeps queued quads until it draws; drawing is GL work (on other threads with the software
    // rasteriser), not UI work, so it happens outside the timed part.
    void Flush() { render->OnRender(); }
};

void Label(benchmark::State& _state, const Menu& _m) {
    _state.counters["elements"] = _m.elements;
    _state.SetLabel(_m.render->hasGL() ? "offscreen GL" : "no GL: quads not queued");
}

// Everything laid out again every frame (the worst case: something in the menu moves each frame).
void BM_Menu300_RelayoutRaycastDraw(benchmark::State& _state) {
    Menu m;
    for (auto _ : _state) {
        const double t0 = ThreadCpu();
        engine::UiSystem::MarkLayoutDirty();
        m.canvas->EnsureLayout(true);
        m.Raycasts();
        m.canvas->Draw();
        _state.SetIterationTime(ThreadCpu() - t0);
        m.Flush();
    }
    Label(_state, m);
}
BENCHMARK(BM_Menu300_RelayoutRaycastDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A static menu: the layout check finds nothing to do; raycasts and drawing still run.
void BM_Menu300_StaticRaycastDraw(benchmark::State& _state) {
    Menu m;
    const auto passes = m.canvas->layoutPasses();
    for (auto _ : _state) {
        const double t0 = ThreadCpu();
        m.canvas->EnsureLayout(true);
        m.Raycasts();
        m.canvas->Draw();
        _state.SetIterationTime(ThreadCpu() - t0);
        m.Flush();
    }
    _state.counters["layoutPasses"] = double(m.canvas->layoutPasses() - passes);
    Label(_state, m);
}
BENCHMARK(BM_Menu300_StaticRaycastDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The parts of the static case on their own.
void BM_Menu300_TenRaycasts(benchmark::State& _state) {
    Menu m;
    for (auto _ : _state) m.Raycasts();
    Label(_state, m);
}
BENCHMARK(BM_Menu300_TenRaycasts)->Unit(benchmark::kMicrosecond);

void BM_Menu300_QueueQuads(benchmark::State& _state) {
    Menu m;
    for (auto _ : _state) {
        const double t0 = ThreadCpu();
        m.canvas->Draw();
        _state.SetIterationTime(ThreadCpu() - t0);
        m.Flush();
    }
    Label(_state, m);
}
BENCHMARK(BM_Menu300_QueueQuads)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One label changes per frame: only that label is rendered again (textRenders per frame stays 1).
void BM_Menu300_OneTextChangesPerFrame(benchmark::State& _state) {
    Menu m;
    const std::uint64_t before = engine::UiSystem::textRenders();
    std::uint64_t n = 0;
    for (auto _ : _state) {
        const double t0 = ThreadCpu();
        m.labels[n % m.labels.size()]->SetText("Score " + std::to_string(n));
        ++n;
        m.canvas->EnsureLayout(true);
        m.canvas->Draw();
        _state.SetIterationTime(ThreadCpu() - t0);
        m.Flush();
    }
    _state.counters["textRendersPerFrame"] = double(engine::UiSystem::textRenders() - before) / double(std::max<std::uint64_t>(1, n));
    Label(_state, m);
}
BENCHMARK(BM_Menu300_OneTextChangesPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// For scale: a whole engine frame, GL drawing on the software rasteriser included.
void BM_Menu300_WholeFrame(benchmark::State& _state) {
    Menu m;
    for (auto _ : _state) m.engine->RunFrames(1);
    Label(_state, m);
}
BENCHMARK(BM_Menu300_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

