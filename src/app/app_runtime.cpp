#include "app/app_runtime.hpp"


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/io/file_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/statistics.hpp"
#include "engine/render/render_system.hpp"
#include "game/game_types.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

namespace {

using Clock = std::chrono::steady_clock;

// One turn of the frame loop; false when the run is over.
struct FrameLoop {
    AppOptions options;
    engine::Engine* engine = nullptr;
    engine::RenderSystem* render = nullptr;
    engine::InputSystem* input = nullptr;
    Clock::time_point last = Clock::now();
    int frame = 1;

    bool Step() {
        if (options.frames >= 0 && frame > options.frames) return false;
        if (engine::Application::quitRequested()) return false;
        for (const auto& [at, file] : options.screenshots)
            if (at == frame || (at == 0 && frame == 1))
                if (!render->RequestScreenshot(file)) engine::Log::Error("screenshot of frame " + std::to_string(at) + " failed");
        const auto now = Clock::now();
        engine->Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        ++frame;
        return true;
    }

    void Finish() {
        if (input->isRecording()) input->StopRecording();
    }
};

#ifdef __EMSCRIPTEN__
// The browser calls this once per animation frame; the loop and its engine live until the game quits.
void WebFrame(void* _loop) {
    auto* loop = static_cast<FrameLoop*>(_loop);
    if (loop->Step()) return;
    emscripten_cancel_main_loop();
    loop->Finish();
    delete loop->engine;
    delete loop;
    EM_ASM(if (Module.onGameQuit) Module.onGameQuit(););
}
#endif

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void AddServices(engine::Engine& _engine, const AppOptions& _o) {
    _engine.AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = !_o.headless}));
    // Physics first of the component-bearing services: colliders made before it exists stay inert.
    _engine.AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    _engine.AddSystem(std::make_unique<engine::AnimationSystem>());
    _engine.AddSystem(engine::AudioSystem::Create({.sink = _o.headless ? engine::AudioSettings::Null : engine::AudioSettings::Device}));
    engine::RenderSettings render;
    if (_o.headless) render.mode = _o.screenshots.empty() ? engine::RenderSettings::Null : engine::RenderSettings::Offscreen;
    if (_o.width > 0) {
        render.width = _o.width;
        render.height = _o.height;
    }
    _engine.AddSystem(engine::RenderSystem::Create(render));
}

}  // namespace

int RunApp(const AppOptions& _o) {
    if (!_o.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "ozla: no display is available, so the game cannot open its window.\n"
                     "      Try the headless demo instead:  ozla --headless --frames 600 --screenshot 600:ozla.png\n");
        return 1;
    }
    if (!_o.assetsDir.empty() && !engine::FileSystem::IsDirectory(_o.assetsDir)) {
        std::fprintf(stderr, "ozla: asset folder '%s' does not exist\n", _o.assetsDir.c_str());
        return 1;
    }
    engine::EngineConfig config;
    config.headless = _o.headless;
    config.lockstep = _o.headless;
#ifdef __EMSCRIPTEN__
    // Browser frames come at uneven intervals; a replay keeps to the fixed frames it was recorded with.
    if (!_o.replay.empty()) config.lockstep = true;
#endif
    config.assetPath = _o.assetsDir;
    config.dataPath = _o.dataDir;
    RegisterAllTypes();
#ifdef __EMSCRIPTEN__
    // Frames come from the browser after main has returned, so the engine outlives this function.
    auto* webEngine = new engine::Engine(config);
    engine::Engine& engine = *webEngine;
#else
    engine::Engine engine(config);
#endif
    engine::Statistics::Set(std::make_unique<engine::JsonLinesStatistics>(engine.files().dataPath() + "/statistics.jsonl"));
    if (_o.touchUi) engine::Application::SetTouchUi(*_o.touchUi);
    if (!_o.lang.empty()) engine::Application::SetSystemLanguage(_o.lang);
    AddServices(engine, _o);

    auto* input = engine.GetSystem<engine::InputSystem>();
    if (!_o.replay.empty() && !input->StartPlayback(_o.replay)) {
        std::fprintf(stderr, "ozla: replay '%s' cannot be played\n", _o.replay.c_str());
        return 1;
    }
    if (!_o.record.empty() && !input->StartRecording(_o.record)) {
        std::fprintf(stderr, "ozla: cannot record to '%s'\n", _o.record.c_str());
        return 1;
    }

    if (_o.stageWorld >= 0) {
        // Through the scene flow, with the persistent managers up, as the map would enter it.
        if (!engine.scenes().LoadScene("ThingsToLoad") || !Scenes::sharedInstance) {
            std::fprintf(stderr, "ozla: --stage needs the scene \"ThingsToLoad\" with the world catalogue\n");
            return 2;
        }
        const WorldInfo* world = Scenes::sharedInstance->GetWorld(_o.stageWorld);
        if (!world || _o.stageIndex >= world->totalScenes()) {
            const int worlds = static_cast<int>(Scenes::sharedInstance->GetWorldInfo().size());
            if (!world)
                std::fprintf(stderr, "ozla: --stage %d %d: there is no world %d (worlds 0-%d)\n", _o.stageWorld, _o.stageIndex,
                             _o.stageWorld, worlds - 1);
            else
                std::fprintf(stderr, "ozla: --stage %d %d: world %d has stages 0-%d\n", _o.stageWorld, _o.stageIndex, _o.stageWorld,
                             world->totalScenes() - 1);
            return 2;
        }
        if (!Scenes::sharedInstance->LoadWorld(_o.stageWorld, _o.stageIndex)) {
            std::fprintf(stderr, "ozla: --stage %d %d could not be loaded\n", _o.stageWorld, _o.stageIndex);
            return 2;
        }
    } else {
        std::string scene = _o.scene;
        if (scene.empty()) scene = engine.scenes().NameOfBuildIndex(0);
        if (scene.empty()) {
            std::fprintf(stderr, "ozla: no scene given and no build list in %s\n", engine.files().assetPath().c_str());
            return 1;
        }
        if (!engine.scenes().LoadScene(scene)) {
            std::fprintf(stderr, "ozla: scene '%s' not found\n", scene.c_str());
            return 1;
        }
    }

    auto* loop = new FrameLoop{_o, &engine, engine.GetSystem<engine::RenderSystem>(), input};
#ifdef __EMSCRIPTEN__
    // 0 fps: the browser's animation frames, as vsync on the desktop.
    emscripten_set_main_loop_arg(WebFrame, loop, 0, false);
#else
    std::unique_ptr<FrameLoop> owned(loop);
    while (true) {
        const auto start = Clock::now();
        if (!loop->Step()) break;
        if (!_o.headless) {
            // Without vsync (or when it is ignored) keep to the target frame rate instead of spinning.
            const int fps = std::max(1, engine::Application::targetFrameRate());
            const auto next = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < next) std::this_thread::sleep_until(next);
        }
    }
    loop->Finish();
#endif
    return 0;
}

}  // namespace ozla
