/*
 * Boots a headless, lockstep engine on a given data folder and drives it into a stage, optionally
 * with a stored replay feeding the input. The constructor resets the game's shared state and then
 * adds the systems; Enter starts playback before loading the world, and Frames moves the engine
 * and the frame counter together. Settings, best runs and the save folder are shared by the whole
 * process, so two runs must follow one another, not overlap.
 */
#include "stage_run.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/render_system.hpp"
#include "game/assist/game_settings.hpp"
#include "game/assist/show_me.hpp"
#include "game/game_types.hpp"
#include "game/ghost/best_runs.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"

namespace assist_test {

StageRun::StageRun(const std::string& _dataDir) {
    engine::Log::SetEcho(false);
    ozla::RegisterAllTypes();
    engine::EngineConfig config;
    config.headless = true;
    config.lockstep = true;
    config.assetPath = ozla_test::AssetDir();
    config.dataPath = _dataDir;
    m_engine = std::make_unique<engine::Engine>(config);
    // The save controller is a shared instance that outlives any engine, so each run has to point
    // it at its own folder.
    ozla::AutoSaveController::SharedInstance().SetDataFolder(_dataDir);
    ozla::GameSettings::ResetForTesting();
    ozla::BestRuns::ResetForTesting();
    m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    m_engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    m_engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
    m_engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Null}));
}

StageRun::~StageRun() {
    ozla::ShowMe::Stop();
    // The engine goes first, so whatever its teardown touches still finds this run's settings and
    // data folder.
    m_engine.reset();
    ozla::GameSettings::ResetForTesting();
    ozla::BestRuns::ResetForTesting();
    ozla::AutoSaveController::SharedInstance().SetDataFolder({});
    engine::Log::SetEcho(true);
}

bool StageRun::Enter(int _world, int _stage, const std::string& _replay) {
    if (!_replay.empty() && !m_input->StartPlayback(_replay)) return false;
    // Loaded only while no Scenes instance exists, so a second Enter on the same engine goes
    // straight to LoadWorld.
    if (!ozla::Scenes::sharedInstance && !m_engine->scenes().LoadScene("ThingsToLoad")) return false;
    return ozla::Scenes::sharedInstance && ozla::Scenes::sharedInstance->LoadWorld(_world, _stage);
}

void StageRun::Frames(int _n) {
    m_engine->RunFrames(_n);
    m_frame += _n;
}

std::string SolutionFile(int _world, int _stage, const char* _goal) {
    // World 1, stage 2 and goal "exit" give scenes/solutions/Stage_1_2.exit.replay under the asset
    // folder.
    return ozla_test::AssetDir() + "/scenes/solutions/Stage_" + std::to_string(_world) + "_" + std::to_string(_stage) + "." + _goal + ".replay";
}

}  // namespace assist_test
