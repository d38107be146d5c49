// The extra-stage selection on a save with every extra stage open: one frame in which an arrow key moves the
// selection between stage buttons (the navigation skips the covered buttons of the two panels behind, testing each
// nearer candidate with a ray), and the heap allocations per frame while the screen idles with its 90 button
// animators running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "alloc_counter.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/event_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/extras/deruze_box_button_controller.hpp"

namespace {

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct ExtrasRun {
    std::unique_ptr<engine::Engine> engine;
    engine::InputSystem* input = nullptr;

    ExtrasRun() {
        engine::Log::SetEcho(false);
        ozla::RegisterAllTypes();
        engine::Screen::SetSize(1920, 1080);
        engine::Application::SetSystemLanguage("en");
        engine::Application::SetTouchUi(false);
        const std::string data = (std::filesystem::temp_directory_path() / "ozla-bench-extras").string();
        std::filesystem::remove_all(data);
        engine::EngineConfig cfg{.dataPath = data, .lockstep = true, .headless = true};
        if (const char* a = std::getenv("OZLA_ASSETS")) cfg.assetPath = a;
        engine = std::make_unique<engine::Engine>(cfg);
        input = engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
        engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
        engine->AddSystem(std::make_unique<engine::AnimationSystem>());
        engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
        engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Null}));
        engine->scenes().LoadScene("ThingsToLoad");
        for (int i = 0; i < 600 && !Ready(); ++i) engine->RunFrames(1);
        // The story done and every extra stage open (groups included), none passed: every button breathes.
        ozla::AutoSaveController& save = ozla::AutoSaveController::SharedInstance();
        ozla::GameManager record = save.gameManager();
        record.history_complete = true;
        record.total_feathers_deruzebox = 90;
        for (ozla::World& w : record.m_worlds)
            if (w.world_type == static_cast<int>(ozla::WorldType::DeruzeBox))
                for (ozla::Stage& s : w.m_stages) s.unlock = true;
        save.ReplaceRecord(record);
    }
    static bool Ready() {
        return ozla::LocalizationManager::sharedInstance && ozla::LocalizationManager::sharedInstance->m_IsReady &&
               ozla::SoundManager::SharedInstance && ozla::SoundManager::SharedInstance->m_Loaded;
    }
    bool Open() {
        if (!engine->scenes().LoadScene("CajonSastre")) return false;
        engine->RunFrames(30);
        return SelectedStage() != nullptr;
    }
    static const engine::Entity* SelectedStage() {
        const engine::EventSystem* events = engine::EventSystem::current();
        const engine::Entity* selected = events ? events->currentSelectedGameObject() : nullptr;
        return selected && selected->GetComponent<ozla::DeruzeBoxButtonController>() ? selected : nullptr;
    }
    // Presses and releases `_key` over two frames; answers the CPU time of the frame that navigates.
    double Step(engine::KeyCode _key) {
        input->InjectKey(_key, true);
        const double t0 = ThreadCpu();
        engine->RunFrames(1);
        const double t = ThreadCpu() - t0;
        input->InjectKey(_key, false);
        engine->RunFrames(1);
        return t;
    }
};

// Right along the first row and back, so every step has a neighbour in the front panel and two covered copies of
// it behind.
void BM_ExtrasKeyStepFrame(benchmark::State& _state) {
    ExtrasRun run;
    if (!ExtrasRun::Ready() || !run.Open()) {
        _state.SkipWithError("the extra stages did not open with a stage selected");
        return;
    }
    int step = 0;
    for (auto _ : _state) {
        _state.SetIterationTime(run.Step(step++ % 8 < 4 ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow));
    }
    bool front = false;
    if (const engine::Entity* selected = ExtrasRun::SelectedStage())
        for (const engine::Transform* t = &selected->transform(); t; t = t->parent()) front = front || t->entity().name() == "EasyPanel";
    if (!front) _state.SkipWithError("the selection left the panel in front");
}
BENCHMARK(BM_ExtrasKeyStepFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ExtrasIdleAllocations(benchmark::State& _state) {
    ExtrasRun run;
    if (!ExtrasRun::Ready() || !run.Open()) {
        _state.SkipWithError("the extra stages did not open with a stage selected");
        return;
    }
    double perFrame = 0.0;
    for (auto _ : _state) {
        run.engine->RunFrames(120);  // the arrows fade out first
        const long long before = BenchAllocationCount();
        run.engine->RunFrames(120);
        perFrame = static_cast<double>(BenchAllocationCount() - before) / 120.0;
    }
    _state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_ExtrasIdleAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
