#pragma once
// A headless lockstep game over the build's asset folder, as `ozla --headless` runs it: input without devices,
// physics, animation, null audio and a renderer (null unless asked), on a data folder of its own under the temp
// folder. Shared by the benchmarks that run whole scenes.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_manager.hpp"

namespace ozla_bench {

/// CPU seconds the calling thread has used.
inline double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

/// The asset folder the engine reads: OZLA_ASSETS, else "assets" next to this program.
inline std::string AssetDir() {
    if (const char* a = std::getenv("OZLA_ASSETS"); a && *a) return a;
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / "assets").string();
}

struct BenchGameOptions {
    /// The data folder's name under the temp folder; it is emptied first.
    std::string dataName;
    bool touch = false;
    engine::RenderSettings render{.mode = engine::RenderSettings::Null};
};

class BenchGame {
public:
    explicit BenchGame(const BenchGameOptions& _options) {
        engine::Log::SetEcho(false);
        ozla::RegisterAllTypes();
        // Set every time: the benchmarks share one process, and one may have changed them.
        engine::Screen::SetSize(1920, 1080);
        engine::Application::SetSystemLanguage("en");
        engine::Application::SetTouchUi(_options.touch);
        m_data = (std::filesystem::temp_directory_path() / _options.dataName).string();
        std::filesystem::remove_all(m_data);
        engine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.assetPath = AssetDir(), .dataPath = m_data, .lockstep = true, .headless = true});
        input = engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
        engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
        engine->AddSystem(std::make_unique<engine::AnimationSystem>());
        engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
        render = engine->AddSystem(engine::RenderSystem::Create(_options.render));
    }
    ~BenchGame() {
        engine.reset();
        engine::Application::SetTouchUi(false);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    /// Loads "ThingsToLoad" and runs until its tables and sounds are in (at most ten seconds of frames); answers
    /// whether they are.
    bool LoadManagers() {
        if (!engine->scenes().LoadScene("ThingsToLoad")) return false;
        for (int i = 0; i < 600 && !ManagersReady(); ++i) engine->RunFrames(1);
        return ManagersReady();
    }
    static bool ManagersReady() {
        return ozla::LocalizationManager::sharedInstance && ozla::LocalizationManager::sharedInstance->m_IsReady &&
               ozla::SoundManager::SharedInstance && ozla::SoundManager::SharedInstance->m_Loaded;
    }

    /// Presses `_key` for one frame and lets go the next; answers the CPU time of the pressed frame.
    double Key(engine::KeyCode _key) {
        input->InjectKey(_key, true);
        const double t0 = ThreadCpu();
        engine->RunFrames(1);
        const double t = ThreadCpu() - t0;
        input->InjectKey(_key, false);
        engine->RunFrames(1);
        return t;
    }
    /// A finger down for one frame and up the next at `_at` (screen pixels, y up).
    void Tap(int _finger, glm::vec2 _at) {
        input->InjectTouch(_finger, engine::TouchAction::Down, _at);
        engine->RunFrames(1);
        input->InjectTouch(_finger, engine::TouchAction::Up, _at);
        engine->RunFrames(1);
    }
    /// The first component of type T on a live entity, or null.
    template <class T>
    T* Find() const {
        T* found = nullptr;
        engine->ForEachEntity([&](engine::Entity& _e) {
            if (!found) found = _e.GetComponent<T>();
        });
        return found;
    }
    const std::string& dataDir() const { return m_data; }

    std::unique_ptr<engine::Engine> engine;
    engine::InputSystem* input = nullptr;
    engine::RenderSystem* render = nullptr;

private:
    std::string m_data;
};

}  // namespace ozla_bench
