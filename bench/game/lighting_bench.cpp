// The 2D light pass: 4 lights over 60 shadow casters at 960x540 offscreen, frame by frame against the same
// frame with the controller off (interleaved in one run), its draw calls, allocations and GL objects per
// steady frame; and the null renderer's frame with 8 lights.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_target_pool.hpp"
#include "engine/render/shader_cache.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/game_types.hpp"
#include "game/lighting/light_settings_2d.hpp"
#include "game/lighting/light_source.hpp"
#include "game/lighting/shadow_controller.hpp"

namespace {

struct LitScene {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;
    ozla::ShadowController* controller = nullptr;
};

// With `_dissolving` the casters draw through the dissolve material, as the stages' platforms do.
bool Build(LitScene& _s, engine::RenderSettings::Mode _mode, int _lights, int _casters, bool _dissolving = false) {
    engine::Log::SetEcho(false);
    ozla::RegisterAllTypes();
    const std::string data = (std::filesystem::temp_directory_path() / "ozla-bench-lighting").string();
    _s.engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = data, .lockstep = true, .headless = true});
    engine::RenderSettings rs;
    rs.mode = _mode;
    rs.width = 960;
    rs.height = 540;
    auto system = engine::RenderSystem::Create(rs);
    if (system->mode() != _mode) return false;
    _s.render = _s.engine->AddSystem(std::move(system));
    engine::Entity* cam = _s.engine->CreateEntity("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 0.f, -10.f});
    cam->AddComponent<engine::Camera>();
    auto sprite = [&](const char* _name, glm::vec3 _pos, glm::vec3 _scale, bool _cast, int _order) {
        engine::Entity* e = _s.engine->CreateEntity(_name);
        e->transform().SetPosition(_pos);
        e->transform().SetLocalScale(_scale);
        auto* sr = e->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(engine::SpriteRef("sprites/common.json#white"));
        sr->SetSortingOrder(_order);
        if (_dissolving && _cast) {
            sr->material().SetShader("shaders/dissolve");
            sr->material().SetFloat("_DissolveMaskOffset", -1000.f);
        }
        auto* ls = e->AddComponent<ozla::LightSettings2D>();
        ls->CastShadows = _cast;
    };
    sprite("Backdrop", {0.f, 0.f, 0.f}, {250.f, 140.f, 1.f}, false, -10);
    for (int i = 0; i < _casters; ++i)
        sprite("Caster", {-8.f + float(i % 15) * 1.1f, -3.5f + float(i / 15) * 2.2f, 0.f}, {6.f, 6.f, 1.f}, true, 0);
    for (int i = 0; i < _lights; ++i) {
        engine::Entity* e = _s.engine->CreateEntity("Light");
        e->transform().SetPosition({-6.f + float(i % 4) * 4.f, i < 4 ? 1.f : -1.f, 0.f});
        auto* l = e->AddComponent<ozla::LightSource>();
        l->size = 6;
        l->angle = i % 2 ? 90.f : 360.f;
    }
    _s.controller = _s.engine->CreateEntity("Lighting")->AddComponent<ozla::ShadowController>();
    _s.engine->RunFrames(3);
    return true;
}

double FrameMs(engine::Engine& _e) {
    const auto t0 = std::chrono::steady_clock::now();
    _e.RunFrames(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Lit and unlit frames alternate, so both see the same machine load; the ratio is the light pass's price.
void BM_LightsOnVersusOff(benchmark::State& _state) {
    LitScene s;
    if (!Build(s, engine::RenderSettings::Offscreen, static_cast<int>(_state.range(0)), 60, _state.range(1) != 0)) {
        _state.SkipWithError("no offscreen GL context");
        return;
    }
    double on = 0.0, off = 0.0;
    int drawsOn = 0;
    for (auto _ : _state) {
        s.controller->SetEnabled(true);
        on += FrameMs(*s.engine);
        drawsOn = s.render->stats().drawCalls;
        s.controller->SetEnabled(false);
        off += FrameMs(*s.engine);
    }
    const double n = static_cast<double>(_state.iterations());
    _state.counters["on_ms"] = on / n;
    _state.counters["off_ms"] = off / n;
    _state.counters["ratio"] = off > 0.0 ? on / off : 0.0;
    _state.counters["draw_calls_on"] = drawsOn;
    _state.counters["draw_call_budget"] = 4 * static_cast<double>(_state.range(0)) + 3;
}
// Second argument: the casters dissolve (1) or are plain lit sprites (0).
BENCHMARK(BM_LightsOnVersusOff)->Args({0, 0})->Args({1, 0})->Args({4, 0})->Args({4, 1})->Unit(benchmark::kMillisecond)->Iterations(150);

// Steady lit frames: heap allocations and GL objects (targets, programs) made per frame should both be 0.
void BM_LitSteadyFrame(benchmark::State& _state) {
    LitScene s;
    if (!Build(s, engine::RenderSettings::Offscreen, 4, 60)) {
        _state.SkipWithError("no offscreen GL context");
        return;
    }
    s.controller->SetEnabled(_state.range(0) != 0);
    s.engine->RunFrames(2);
    const long long allocs = BenchAllocationCount();
    const int targets = engine::RenderTargetPool::CreatedCount();
    const std::size_t programs = engine::ShaderCache::ProgramCount();
    for (auto _ : _state) s.engine->RunFrames(1);
    const double n = static_cast<double>(_state.iterations());
    _state.counters["allocs_per_frame"] = static_cast<double>(BenchAllocationCount() - allocs) / n;
    _state.counters["gl_objects_per_frame"] =
        static_cast<double>(engine::RenderTargetPool::CreatedCount() - targets + int(engine::ShaderCache::ProgramCount() - programs)) / n;
    _state.counters["draw_calls"] = s.render->stats().drawCalls;
}
BENCHMARK(BM_LitSteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

// Without GL the controller gathers its lights and casters and records nothing.
void BM_NullRendererEightLights(benchmark::State& _state) {
    LitScene s;
    Build(s, engine::RenderSettings::Null, 8, 60);
    for (auto _ : _state) s.engine->RunFrames(1);
}
BENCHMARK(BM_NullRendererEightLights)->Unit(benchmark::kMicrosecond);

}  // namespace
