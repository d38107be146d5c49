// A rendered stage frame against the floor a plain SDL_Renderer program sets: the same four full-screen backdrop
// layers of the forest world, drawn and finished at 1920×1080 and 960×540. Both run in this one program, so
// their ratio comes from one run on the same machine state.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_game.hpp"
#include "engine/render/texture_cache.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"

namespace {

constexpr int kForestWorld = 8;  // a stage whose background has all four layers
constexpr int kHillsWorld = 1;   // the first story world: an unlit background, kept as one picture

// CPU time of the whole process (the rasteriser's threads included), in ms: what a frame costs in work, which a
// busy machine stretches far less than the wall time.
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

void BM_SdlRendererFourLayers(benchmark::State& _state) {
    const int w = int(_state.range(0)), h = int(_state.range(1));
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _state.SkipWithError("SDL video failed");
        return;
    }
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!ren) {
        _state.SkipWithError("no SDL renderer");
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(ren, &info);
    _state.SetLabel(info.name);
    std::vector<SDL_Texture*> layers;
    for (const char* name : {"sky", "far", "mid", "near"}) {
        const std::string path = ozla_bench::AssetDir() + "/sprites/bg_forest_" + name + ".png";
        int iw = 0, ih = 0, comp = 0;
        stbi_uc* px = stbi_load(path.c_str(), &iw, &ih, &comp, 4);
        if (!px) continue;
        SDL_Texture* t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, iw, ih);
        SDL_UpdateTexture(t, nullptr, px, iw * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        stbi_image_free(px);
        layers.push_back(t);
    }
    if (layers.size() != 4) _state.SkipWithError("backdrop images missing");
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    for (auto _ : _state) {
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        for (SDL_Texture* t : layers) SDL_RenderCopy(ren, t, nullptr, nullptr);
        // Reading a pixel back waits for the frame to be finished, as the game's offscreen frames are.
        SDL_RenderReadPixels(ren, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        SDL_RenderPresent(ren);
    }
    benchmark::DoNotOptimize(pixel);
    for (SDL_Texture* t : layers) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A lockstep engine with the game's services and an offscreen renderer, its managers loaded.
struct Game : ozla_bench::BenchGame {
    bool ok = false;

    Game(int _w, int _h)
        : BenchGame({.dataName = "ozla-bench-stage-frame",
                     .render = {.mode = engine::RenderSettings::Offscreen, .width = _w, .height = _h}}) {
        ok = render->hasGL() && engine->scenes().LoadScene("ThingsToLoad") && ozla::Scenes::sharedInstance;
    }
    bool Enter(int _world, int _stage) { return ozla::Scenes::sharedInstance->LoadWorld(_world, _stage); }
};

void RunStageFrame(benchmark::State& _state, int _w, int _h, int _world) {
    Game g(_w, _h);
    if (!g.ok || !g.Enter(_world, 0)) {
        _state.SkipWithError("the world's first stage did not load");
        return;
    }
    g.engine->RunFrames(30);  // the heroine's intro, caches warm
    const double cpu0 = ProcessCpuMs();
    for (auto _ : _state) g.engine->RunFrames(1);  // offscreen frames are finished frames
    _state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / double(std::max<benchmark::IterationCount>(1, _state.iterations()));
    _state.counters["drawCalls"] = g.render->stats().drawCalls;
    _state.counters["sprites"] = g.render->stats().sprites;
}

void BM_StageFrame(benchmark::State& _state) { RunStageFrame(_state, int(_state.range(0)), int(_state.range(1)), kForestWorld); }
// The hills: no lights, so the backdrop's camera keeps its picture and a running frame only copies it.
void BM_HillsStageFrame(benchmark::State& _state) { RunStageFrame(_state, 1920, 1080, kHillsWorld); }

// Entering a stage through the scene flow (world background and stage loaded, managers kept) up to its first
// finished frame. "first_time": no texture decoded yet, as on the first visit of a world; "next_stage": the
// world's next stage, its textures kept; "retry": the same stage again.
void BM_EnterStage(benchmark::State& _state) {
    const int mode = int(_state.range(0));
    Game g(1920, 1080);
    if (!g.ok || !g.Enter(kForestWorld, 0)) {
        _state.SkipWithError("the forest world's first stage did not load");
        return;
    }
    g.engine->RunFrames(5);
    int stage = 0;
    for (auto _ : _state) {
        if (mode == 0) {
            _state.PauseTiming();
            engine::TextureCache::Clear();
            _state.ResumeTiming();
        }
        if (mode == 1) stage = (stage + 1) % 6;
        bool entered = mode == 2 ? (ozla::Scenes::sharedInstance->RetryScene(), true) : g.Enter(kForestWorld, stage);
        g.engine->RunFrames(1);
        if (!entered) _state.SkipWithError("the stage did not load");
        _state.PauseTiming();
        g.engine->RunFrames(3);
        _state.ResumeTiming();
    }
    _state.SetLabel(mode == 0 ? "first_time" : mode == 1 ? "next_stage" : "retry");
}

// Entering a stage the way the game does it, behind the main menu's sweep: the figure is the frame in which the
// stage comes in, up to its first finished picture (to hold against a running stage's frame; `cpu_ms` holds the
// process's CPU time for that frame against BM_StageFrame's). "first_time": the
// world's images not decoded yet when the sweep starts; "kept": the same stage again, its images kept.
void RunEnterStageCovered(benchmark::State& _state, int _world, bool _firstTime) {
    const bool firstTime = _firstTime;
    Game g(1920, 1080);
    if (!g.ok) {
        _state.SkipWithError("the game did not start");
        return;
    }
    const ozla::WorldInfo* world = ozla::Scenes::sharedInstance->GetWorld(_world);
    const int stageIndex = world ? world->initialScene() : -1;
    double cpuMs = 0.0;
    for (auto _ : _state) {
        _state.PauseTiming();
        if (!g.engine->scenes().LoadScene("MainMenu") || !ozla::DissolvePanelController::sharedInstance) {
            _state.SkipWithError("the main menu with its sweep did not load");
            return;
        }
        if (firstTime) engine::TextureCache::Clear();
        g.engine->RunFrames(3);  // the menu's own images decoded
        ozla::DissolvePanelController::LoadWorldCovered(_world, 0, {}, false);
        double entry = -1.0;
        for (int frames = 0; entry < 0.0 && frames < 600; ++frames) {
            const auto t0 = std::chrono::steady_clock::now();
            const double cpu0 = ProcessCpuMs();
            g.engine->RunFrames(1);
            if (g.engine->scenes().GetSceneByBuildIndex(stageIndex)) {
                entry = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                cpuMs += ProcessCpuMs() - cpu0;
            }
        }
        _state.ResumeTiming();
        if (entry < 0.0) {
            _state.SkipWithError("the stage did not load behind the sweep");
            return;
        }
        _state.SetIterationTime(entry);
    }
    _state.counters["cpu_ms"] = cpuMs / double(std::max<benchmark::IterationCount>(1, _state.iterations()));
    _state.SetLabel(firstTime ? "first_time" : "kept");
}

void BM_EnterStageCovered(benchmark::State& _state) { RunEnterStageCovered(_state, kForestWorld, _state.range(0) == 0); }
// The first visit of an unlit world draws its kept backdrop picture in the frame the stage comes in.
void BM_HillsEnterStageCovered(benchmark::State& _state) { RunEnterStageCovered(_state, kHillsWorld, _state.range(0) == 0); }

}  // namespace

// Real time: the rasteriser's own threads do most of the work.
BENCHMARK(BM_SdlRendererFourLayers)->Args({1920, 1080})->Args({960, 540})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StageFrame)->Args({1920, 1080})->Args({960, 540})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnterStage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);
BENCHMARK(BM_EnterStageCovered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_HillsStageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HillsEnterStageCovered)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
