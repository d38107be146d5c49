/*
 * Brings the game up step by step, then runs it one frame at a time until it ends and turns the
 * outcome into an exit code. RunApp does the setup and leaves early with a message on stderr when
 * a step fails; after that it hands the engine, input, observers and optional autopilot to a
 * FrameLoop. On the desktop RunApp drives and paces that loop itself, while in the browser
 * WebFrame is called back after RunApp has returned. Failures met while running go to
 * engine::Application, whose failure text decides the exit code at the end.
 */
#include "app/app_runtime.hpp"
#include "app/frame_stats.hpp"

#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/autopilot.hpp"
#include "app/data_folder.hpp"
#include "app/exit_codes.hpp"
#include "app/stage_check.hpp"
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
#include "game/localization/language_files.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/scenes.hpp"
#include "app/run_observers.hpp"
#include "app/scene_start.hpp"
#include "app/debug_overlay.hpp"

namespace ozla {

namespace {

// Judges by environment variables alone and opens nothing. SDL's offscreen driver needs no display
// server, so choosing it counts as having a display.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return true;
    // Being set is enough: an empty value counts too, since only the pointer is tested.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

using Clock = std::chrono::steady_clock;

// The frame loop, one frame a call, so that the browser can drive it as well as the loop below.
struct FrameLoop {
    AppOptions options;  // a copy: in the browser the loop outlives main()
    // The references and pointers are borrowed, so what they name must outlive the loop: RunApp's
    // locals on the desktop, its statics in the browser.
    engine::Engine& engine;
    engine::RenderSystem* render;
    engine::InputSystem* input;
    FrameStats& stats;
    RunObservers& observers;
    Autopilot* autopilot = nullptr;  // --autopilot
    // Start of the previous frame. It begins when the loop is built, after the scene is loaded, so
    // loading time does not end up in the first frame's delta.
    Clock::time_point last = Clock::now();
    // Start of the current frame, from which the desktop loop works out when the next one is due.
    // Declared after `last`, whose value it copies.
    Clock::time_point frameStart = last;
    int frame = 1;
    std::size_t screenshotsAsked = 0;

    // Runs the next frame; false once the run is over (its frame count reached, or a quit asked for).
    bool Step() {
        // With --frames 240, frames 1 to 240 run and the call that finds `frame` at 241 ends the
        // run. With 0 no frame runs at all.
        if (options.frames >= 0 && frame > options.frames) return false;
        // A quit asked for during a frame takes effect here on the next call, so that frame still
        // reaches the observers and the autopilot.
        if (engine::Application::quitRequested()) return false;
        for (const auto& [at, file] : options.screenshots)
            if (at == frame || (at == 0 && frame == 1)) {
                // Counted before the request is tried, so a refused one reports its own failure
                // and is not also taken by Finish for a frame never reached.
                ++screenshotsAsked;
                if (!render->RequestScreenshot(file))
                    engine::Application::ReportFailure("the screenshot of frame " + std::to_string(at) + " (" + file + ") cannot be taken");
            }
        const auto now = Clock::now();
        frameStart = now;
        // The timing covers engine.Frame alone, without the observers and the autopilot that
        // follow.
        if (stats.isOpen()) stats.BeginFrame();
        // The delta runs from frame start to frame start, so it includes any sleep the desktop
        // loop added in between.
        engine.Frame(std::chrono::duration<double>(now - last).count());
        if (stats.isOpen()) stats.EndFrame();
        last = now;
        observers.AfterFrame(engine, frame);
        // Runs on the finished frame, so input it injects can only be taken up by a later one.
        if (autopilot) autopilot->AfterFrame(engine, frame);
        if (frame == 1 && options.stageWorld >= 0) CheckStagePlayable(engine, options.stageWorld, options.stageIndex);
        ++frame;
        return true;
    }

    // After the last frame; answers the exit code.
    int Finish() {
        if (input->isRecording()) input->StopRecording();
        if (!observers.Finish()) engine::Application::ReportFailure("the observing switches could not finish their files");
        // Fails on a stall, or when the plan names an end scene and the run stopped first, for
        // example because --frames ran out.
        if (std::string why; autopilot && !autopilot->Finish(why)) engine::Application::ReportFailure("autopilot: " + why);
        // With --frames 100 and a screenshot set for frame 240, none of the one wanted has been
        // asked for, and the run fails.
        if (screenshotsAsked < options.screenshots.size())
            engine::Application::ReportFailure("the game quit before every screenshot was taken");
        // Read last, so that failures reported by the steps above count as well as those from the
        // frames.
        if (const std::string& failure = engine::Application::failure(); !failure.empty()) {
            std::fprintf(stderr, "ozla: %s\n", failure.c_str());
            return kExitFailure;
        }
        return kExitOk;
    }
};

#ifdef __EMSCRIPTEN__
// A JavaScript function callable from C++. It is how the exit code reaches the page, because
// RunApp has returned long before the game ends; a page without onGameQuit is simply not told.
EM_JS(void, TellPageGameQuit, (int _code), {
    if (Module.onGameQuit) Module.onGameQuit(_code);
});

// The browser calls this once per animation frame until the game quits.
void WebFrame(void* _loop) {
    auto* loop = static_cast<FrameLoop*>(_loop);
    if (loop->Step()) return;
    // The callback must stop before the loop is deleted, or the next one would get a dangling
    // pointer. The exit code is taken out first for the same reason.
    emscripten_cancel_main_loop();
    const int code = loop->Finish();
    delete loop;
    TellPageGameQuit(code);
}
// In the browser the frames run after RunApp has returned, so what the loop uses is kept (static) there.
#define OZLA_KEPT_FOR_THE_LOOP static
#else
#define OZLA_KEPT_FOR_THE_LOOP
#endif

void AddServices(engine::Engine& _engine, const AppOptions& _o) {
    _engine.AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = !_o.headless}));
    // Physics first of the component-bearing services: colliders made before it exists stay inert.
    _engine.AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    _engine.AddSystem(std::make_unique<engine::AnimationSystem>());
    _engine.AddSystem(engine::AudioSystem::Create({.sink = _o.headless ? engine::AudioSettings::Null : engine::AudioSettings::Device}));
    engine::RenderSettings render;
    // Frame statistics are about drawn frames, so a headless run with --stats draws offscreen too.
    if (_o.headless) render.mode = _o.screenshots.empty() && _o.statsFile.empty() ? engine::RenderSettings::Null : engine::RenderSettings::Offscreen;
    // The width decides for both sizes; the height is only used along with it.
    if (_o.width > 0) {
        render.width = _o.width;
        render.height = _o.height;
    } else {
#ifndef __EMSCRIPTEN__  // the page sizes the browser's canvas
        render.fitDesktop = true;
#endif
    }
    _engine.AddSystem(engine::RenderSystem::Create(render));
}

}  // namespace

// Exit codes differ by cause: kExitUsage for a stage number or autopilot plan that does not fit,
// kExitFailure for the other setup steps.
int RunApp(const AppOptions& _o) {
    if (!_o.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "ozla: no display is available, so the game cannot open its window.\n"
                     "      Try a headless run instead, which plays the first stage and keeps a picture of it:\n"
                     "        ozla --headless --stage 1 0 --frames 240 --screenshot 240:ozla.png\n");
        return kExitFailure;
    }
    if (!_o.assetsDir.empty() && !engine::FileSystem::IsDirectory(_o.assetsDir)) {
        std::fprintf(stderr, "ozla: asset folder '%s' does not exist\n", _o.assetsDir.c_str());
        return kExitFailure;
    }
    if (_o.headless && _o.frames < 0)
        std::fprintf(stderr, "ozla: --headless without --frames runs until the game quits by itself (Ctrl+C stops it)\n");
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
    // Declared before the objects that work on it, so on the desktop it is destroyed after the
    // overlay, observers, autopilot and loop.
    OZLA_KEPT_FOR_THE_LOOP engine::Engine engine(config);
    // The failure text is not tied to this engine object; a leftover one would make Finish answer
    // kExitFailure.
    engine::Application::ClearFailure();
    OZLA_KEPT_FOR_THE_LOOP DataFolder dataFolder;
    if (std::string why; !dataFolder.Open(engine.files().dataPath(), why)) {
        std::fprintf(stderr, "ozla: %s\n", why.c_str());
        return kExitFailure;
    }
    // Comes after the data folder is opened, since the file lies in it.
    engine::Statistics::Set(std::make_unique<engine::JsonLinesStatistics>(engine.files().dataPath() + "/statistics.jsonl"));
    if (!_o.lang.empty()) engine::Application::SetSystemLanguage(_o.lang);
    LocalizationManager::SetLanguageOverride(_o.lang.empty() ? std::nullopt : LanguageFromCode(_o.lang));
    AddServices(engine, _o);
    OZLA_KEPT_FOR_THE_LOOP DebugOverlay overlay;
    if (auto* render = engine.GetSystem<engine::RenderSystem>()) overlay.Attach(engine, *render, _o.debugOverlay);

    auto* input = engine.GetSystem<engine::InputSystem>();
    // The screens' flavour is fixed here, before any scene: a touch screen present, unless the command line says.
    engine::Application::SetTouchUi(_o.touchUi.value_or(input->touchSupported()));
    if (!_o.replay.empty() && !input->StartPlayback(_o.replay)) {
        std::fprintf(stderr, "ozla: replay '%s' cannot be played (see the log above)\n", _o.replay.c_str());
        return kExitFailure;
    }
    if (!_o.record.empty() && !input->StartRecording(_o.record)) {
        std::fprintf(stderr, "ozla: cannot record to '%s'\n", _o.record.c_str());
        return kExitFailure;
    }

    // The observers are started before the first scene loads, get BeforeFirstFrame once it is
    // there, and are then called by the loop after each frame and at the end.
    OZLA_KEPT_FOR_THE_LOOP RunObservers observers(_o);
    if (std::string error; !observers.Start(error)) {
        std::fprintf(stderr, "ozla: %s\n", error.c_str());
        return kExitFailure;
    }
    if (_o.stageWorld >= 0) {
        // Through the scene flow, with the persistent managers up, as the map would enter it.
        if (!engine.scenes().LoadScene("ThingsToLoad") || !Scenes::sharedInstance) {
            std::fprintf(stderr, "ozla: --stage needs the scene \"ThingsToLoad\" with the world catalogue\n");
            return kExitFailure;
        }
        const WorldInfo* world = Scenes::sharedInstance->GetWorld(_o.stageWorld);
        // Stages count from 0: in a world of 10, stage 9 is the last accepted and 10 is refused.
        // The null test comes first because the count is read from the world.
        if (!world || _o.stageIndex >= world->totalScenes()) {
            const int worlds = static_cast<int>(Scenes::sharedInstance->GetWorldInfo().size());
            if (!world)
                std::fprintf(stderr, "ozla: --stage %d %d: there is no world %d (worlds 0-%d)\n", _o.stageWorld, _o.stageIndex,
                             _o.stageWorld, worlds - 1);
            else
                std::fprintf(stderr, "ozla: --stage %d %d: world %d has stages 0-%d\n", _o.stageWorld, _o.stageIndex, _o.stageWorld,
                             world->totalScenes() - 1);
            return kExitUsage;
        }
        if (!Scenes::sharedInstance->LoadWorld(_o.stageWorld, _o.stageIndex)) {
            std::fprintf(stderr, "ozla: --stage %d %d could not be loaded\n", _o.stageWorld, _o.stageIndex);
            return kExitFailure;
        }
    } else {
        std::string scene = _o.scene;
        // Without a named scene the first of the build list is used; a name still empty after that
        // means there is none to start.
        if (scene.empty()) scene = engine.scenes().NameOfBuildIndex(0);
        if (scene.empty()) {
            std::fprintf(stderr, "ozla: no scene given and no build list in %s\n", engine.files().assetPath().c_str());
            return kExitFailure;
        }
        std::string error;
        if (!LoadSceneWithManagers(engine, scene, error)) {
            std::fprintf(stderr, "ozla: %s\n", error.c_str());
            return kExitFailure;
        }
    }

    auto* render = engine.GetSystem<engine::RenderSystem>();
    OZLA_KEPT_FOR_THE_LOOP FrameStats stats;
    if (!_o.statsFile.empty()) {
        std::string error;
        if (!stats.Open(_o.statsFile, error)) {
            std::fprintf(stderr, "ozla: %s\n", error.c_str());
            return kExitFailure;
        }
        render->SetFinishFrames(true);
    }
    OZLA_KEPT_FOR_THE_LOOP std::optional<Autopilot> autopilot;
    if (!_o.autopilot.empty()) {
        std::string error;
        const std::optional<std::string> text = engine::FileSystem::ReadFile(_o.autopilot);
        // With exceptions turned off, malformed JSON gives a discarded value, which is not an
        // object, so AutopilotPlan::Parse refuses it with its own message. A file that cannot be
        // read never gets that far.
        const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        std::optional<AutopilotPlan> plan = text ? AutopilotPlan::Parse(doc, error) : std::nullopt;
        if (!plan) {
            std::fprintf(stderr, "ozla: --autopilot %s: %s\n", _o.autopilot.c_str(), text ? error.c_str() : "cannot be read");
            return kExitUsage;
        }
        autopilot.emplace(std::move(*plan));
    }
    // The values follow FrameLoop's field order, and the remaining fields take their defaults.
    // Ownership differs by platform: WebFrame deletes the loop in the browser, a unique_ptr does
    // on the desktop.
    auto* loop = new FrameLoop{_o, engine, render, input, stats, observers, autopilot ? &*autopilot : nullptr};
    observers.BeforeFirstFrame(engine);
#ifdef __EMSCRIPTEN__
    // 0 fps: the browser's animation frames, as vsync on the desktop.
    emscripten_set_main_loop_arg(WebFrame, loop, 0, false);
    // Only says that setup succeeded; the game's own result comes later through TellPageGameQuit.
    return kExitOk;
#else
    std::unique_ptr<FrameLoop> owned(loop);
    while (loop->Step()) {
        if (!_o.headless) {
            // Without vsync (or when it is ignored) keep to the target frame rate instead of spinning.
            const int fps = std::max(1, engine::Application::targetFrameRate());
            // At 60 fps the next frame is due about 16.7 ms after this one started, so a frame
            // that took 5 ms sleeps about 11.7 ms. A late frame does not sleep, and the lost time
            // is not made up, as the next one counts from its own start.
            const auto next = loop->frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < next) std::this_thread::sleep_until(next);
        }
    }
    // Runs while the loop, the engine and the observers are all still alive; they are destroyed
    // only on return.
    return loop->Finish();
#endif
}

}  // namespace ozla
