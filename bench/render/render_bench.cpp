// Sprite throughput at 1920x1080 offscreen: frame time and draw calls for many sprites from one atlas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

// Times engine frames that draw thousands of sprites cut from one generated sheet. Build sets up a
// headless engine, an offscreen renderer, a camera and the sprites; RunFrames then moves a tenth
// of them and runs one engine frame per iteration. The raw pointers held here refer to objects
// reached through the engine, so they must not be used once it is destroyed. A null render pointer
// means there was no GL context, and the benchmark is skipped.
struct Scene {
    std::string dir;
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* render = nullptr;
    std::vector<engine::Transform*> moving;
};

std::string MakeAtlas(const std::string& _dir) {
    // 8×8 cells of 32 px, each a different colour, as a sprite sheet would be.
    const int n = 256;
    std::vector<unsigned char> px(std::size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            unsigned char* p = &px[(std::size_t(y) * n + std::size_t(x)) * 4];
            // Integer division keeps the value constant inside a cell: x = 100 gives 3 * 32 = 96.
            // The largest is 7 * 32 = 224, which fits a byte.
            p[0] = static_cast<unsigned char>((x / 32) * 32);
            p[1] = static_cast<unsigned char>((y / 32) * 32);
            p[2] = 200;
            p[3] = 255;
        }
    stbi_write_png((_dir + "/sheet.png").c_str(), n, n, 4, px.data(), n * 4);
    std::ofstream j(_dir + "/sheet.json");
    j << R"({"texture": "sheet.png", "pixelsPerUnit": 64, "sprites": {)";
    // Cell 10 is column 2, row 1, so its rect starts at 64, 32. These names are what Build asks
    // for after the '#'.
    for (int i = 0; i < 64; ++i) j << (i ? "," : "") << "\"c" << i << "\": {\"rect\": [" << (i % 8) * 32 << ", " << (i / 8) * 32 << ", 32, 32]}";
    j << "}}";
    return _dir + "/sheet.json";
}

std::unique_ptr<Scene> Build(int _sprites) {
    auto s = std::make_unique<Scene>();
    // The sprite count in the name keeps the two benchmarks from writing into the same folder.
    s->dir = (std::filesystem::temp_directory_path() / ("ozla-render-bench-" + std::to_string(_sprites))).string();
    std::filesystem::create_directories(s->dir);
    engine::EngineConfig cfg;
    if (const char* a = std::getenv("OZLA_ASSETS")) cfg.assetPath = a;
    cfg.dataPath = s->dir + "/data";
    cfg.lockstep = true;
    cfg.headless = true;
    engine::Log::SetEcho(false);
    s->engine = std::make_unique<engine::Engine>(cfg);
    engine::RegisterRenderTypes();
    engine::RenderSettings rs;
    rs.mode = engine::RenderSettings::Offscreen;
    auto sys = engine::RenderSystem::Create(rs);
    if (!sys->hasGL()) return s;
    s->render = s->engine->AddSystem(std::move(sys));
    engine::Entity* cam = s->engine->CreateEntity("Main Camera");
    cam->transform().SetPosition({0.f, 0.f, -10.f});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(9.f);
    const std::string atlas = MakeAtlas(s->dir);
    for (int i = 0; i < _sprites; ++i) {
        engine::Entity* e = s->engine->CreateEntity("s");
        // The grid has 100 columns and 50 rows, so 5000 sprites fill it once and 20000 stack four
        // deep. A 32 px cell at 64 pixels per unit is 0.5 units wide, more than either step, so
        // neighbours overlap.
        e->transform().SetPosition({float(i % 100) * 0.32f - 16.f, float((i / 100) % 50) * 0.36f - 9.f, 0.f});
        auto* sr = e->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(engine::SpriteRef::Parse(atlas + "#c" + std::to_string(i % 64)));
        sr->SetSortingOrder(i % 3);
        if (i % 10 == 0) s->moving.push_back(&e->transform());
    }
    return s;
}

void RunFrames(benchmark::State& _state, int _sprites) {
    auto scene = Build(_sprites);
    if (!scene->render) {
        _state.SkipWithError("no offscreen GL context");
        return;
    }
    scene->engine->RunFrames(2);  // warm caches and the vertex buffer
    float t = 0.f;
    double prepare = 0.0;
    for (auto _ : _state) {
        t += 0.01f;
        // The steps add up to roughly 0.1 * (1 - cos t), so a sprite changes every frame yet stays
        // within about 0.2 units of its start.
        for (engine::Transform* tr : scene->moving) tr->Translate({0.f, std::sin(t) * 0.001f, 0.f});
        scene->engine->RunFrames(1);
        prepare += scene->render->stats().prepareMs;
    }
    // The engine's own share of the frame: gathering, culling, sorting and vertex building.
    _state.counters["prepareMs"] = _state.iterations() ? prepare / double(_state.iterations()) : 0.0;
    // This and the sprite count come from the last frame alone, while prepareMs is an average over
    // the iterations.
    _state.counters["drawCalls"] = scene->render->stats().drawCalls;
    _state.counters["sprites"] = scene->render->stats().sprites;
    scene.reset();
}

void BM_Sprites5000(benchmark::State& _state) { RunFrames(_state, 5000); }
void BM_Sprites20000(benchmark::State& _state) { RunFrames(_state, 20000); }

}  // namespace

// Real time is the frame time that matters; llvmpipe's raster threads also count as process CPU time.
BENCHMARK(BM_Sprites5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites20000)->Unit(benchmark::kMillisecond)->UseRealTime();
