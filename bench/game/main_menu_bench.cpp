// One frame of the main menu at rest (the managers up, its first fade over, nothing pressed): input, the event
// system, layout checks, the canvas's quad walk and the audio bookkeeping, drawing with the null renderer.
// Target: at most 150 µs of CPU.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_manager.hpp"

namespace {

struct Menu {
    std::unique_ptr<engine::Engine> engine;

    Menu() {
        engine::Log::SetEcho(false);
        ozla::RegisterAllTypes();
        engine::Screen::SetSize(1920, 1080);
        engine::Application::SetSystemLanguage("en");
        const std::string data = (std::filesystem::temp_directory_path() / "ozla-bench-main-menu").string();
        std::filesystem::remove_all(data);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = data, .lockstep = true, .headless = true});
        engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
        engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
        engine->AddSystem(std::make_unique<engine::AnimationSystem>());
        engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
        engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Null}));
        engine->scenes().LoadScene("ThingsToLoad");
        for (int i = 0; i < 600 && !Ready(); ++i) engine->RunFrames(1);
        engine->scenes().LoadScene("MainMenu");
        engine->RunFrames(120);
    }
    static bool Ready() {
        return ozla::LocalizationManager::sharedInstance && ozla::LocalizationManager::sharedInstance->m_IsReady &&
               ozla::SoundManager::SharedInstance && ozla::SoundManager::SharedInstance->m_Loaded;
    }
};

void BM_MainMenuStaticFrame(benchmark::State& _state) {
    Menu menu;
    if (!Menu::Ready() || !menu.engine->Find("StartButton")) {
        _state.SkipWithError("the main menu did not come up");
        return;
    }
    for (auto _ : _state) menu.engine->RunFrames(1);
}
BENCHMARK(BM_MainMenuStaticFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
