/*
 * Builds a small playable game for the flow tests. The FlowGame constructor turns a list of worlds
 * into a catalogue and, in the same loop, into a build list with one scene file per entry, then
 * starts a headless engine on them and wakes the managers. The two halves are tied by index: a
 * world's initial scene is the position of its first stage in the build list. The statistics sink,
 * the level flags and the probe's counters are static state shared by the whole process, so games
 * must follow one another and not overlap.
 */
#include "flow_fixture.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/io/file_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/ui_types.hpp"
#include "game/audio/audio_types.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_types.hpp"
#include "game/level/trigger_types.hpp"
#include "game/player/player_types.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/progress_types.hpp"

namespace ozla {
void RegisterLevelTypes();
void RegisterEffectTypes();
}  // namespace ozla

namespace flow_test {

int PanelProbe::s_calls = 0;
// Negative until the panel has been opened in the current game.
double PanelProbe::s_lastTime = -1.0;

void PanelProbe::ShowCompleteStagePanel(bool) {
    ++s_calls;
    s_lastTime = engine::Time::time();
}

void RegisterTypes() {
    // Each game calls this, but the types stay registered for the whole process, so later calls
    // return at once.
    static bool done = false;
    if (done) return;
    done = true;
    ozla::RegisterAllTypes();
    engine::RegisterUiTypes();
    ozla::RegisterLevelTypes();
    ozla::RegisterEffectTypes();
    ozla::RegisterTriggerTypes();
    ozla::RegisterPlayerTypes();
    ozla::RegisterGameAudioTypes();
    ozla::RegisterLocalizationTypes();
    // After the level types, so that the exit inherits the prop's fields.
    ozla::RegisterProgressTypes();
    engine::TypeRegistry::Get()
        .AddComponent<PanelProbe>("PanelProbe")
        .Op("ShowCompleteStagePanel", &PanelProbe::ShowCompleteStagePanel);
}

FlowGame::FlowGame(const std::vector<WorldSpec>& _worlds, const std::string& _stageJson) {
    RegisterTypes();
    engine::Screen::SetSize(1920, 1080);
    ozla::LevelProperties::RecolectableFlag = false;
    ozla::LevelProperties::RecolectableFlag2 = false;
    PanelProbe::s_calls = 0;
    PanelProbe::s_lastTime = -1.0;

    const std::string empty = R"({"entities": []})";
    const std::string stage = _stageJson.empty() ? std::string(R"({"entities": [{"id": 1, "name": "StageMarker"}]})") : _stageJson;
    // These eight take build indices 0 to 7, so the first stage of world 0 gets index 8.
    std::vector<std::string> build = {"Boot", "MainMenu", "Mapa", "CajonSastre", "Credits", "Congrats", "FondoA", "FondoB"};
    std::vector<ozla::WorldInfo> catalogue;
    for (std::size_t w = 0; w < _worlds.size(); ++w) {
        ozla::WorldInfo info;
        info.m_Name = "world_" + std::to_string(w) + "_name";
        info.m_WorldType = _worlds[w].type;
        // Positions of FondoA and FondoB in the list above; reordering that list means changing
        // these too.
        info.m_BuildIndex = w % 2 == 0 ? 6 : 7;
        // Read before this world's stages are appended. Worlds of 2, 2 and 1 stages start at 8, 10
        // and 12.
        info.m_InitialScene = static_cast<int>(build.size());
        for (int s = 0; s < _worlds[w].stages; ++s) {
            ozla::SceneInfo si;
            si.m_Name = "stage_" + std::to_string(w) + "_" + std::to_string(s) + "_title";
            // Alternates so that neighbouring stages differ in their powers: stage 0 without the
            // double jump, stage 1 with it.
            si.m_DoubleJump = s % 2 == 1;
            info.m_ScenesInfo.push_back(si);
            build.push_back(StageName(static_cast<int>(w), s));
        }
        catalogue.push_back(std::move(info));
    }
    engine::FileSystem::CreateDirectories(m_assets.File("scenes"));
    std::string list = R"({"scenes": [)";
    for (std::size_t i = 0; i < build.size(); ++i) {
        list += (i ? ", \"" : "\"") + build[i] + "\"";
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        const bool isStage = build[i].rfind("Stage_", 0) == 0;
        engine::FileSystem::WriteFile(m_assets.File("scenes/" + build[i] + ".scene.json"), isStage ? stage : empty);
    }
    list += "]}";
    engine::FileSystem::WriteFile(m_assets.File("scenes/build.json"), list);

    auto stats = std::make_unique<CapturingStatistics>();
    // Kept before ownership moves to the service; the pointer is good only until the destructor
    // replaces the sink.
    m_statistics = stats.get();
    engine::Statistics::Set(std::move(stats));

    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>());
    m_engine->scenes().LoadScene("Boot");
    // Woken only once the catalogue is in, as a scene file would have it.
    engine::Entity* managers = m_engine->CreateEntity("Managers");
    managers->SetActive(false);
    auto* scenes = managers->AddComponent<ozla::Scenes>();
    scenes->m_InfoScenes = std::move(catalogue);
    managers->AddComponent<ozla::LogicGame>();
    managers->AddComponent<ozla::AnalyticsManager>();
    managers->SetActive(true);
}

FlowGame::~FlowGame() {
    // The engine goes first, while the sink is still installed and the temporary folders still
    // exist.
    m_engine.reset();
    engine::Statistics::Set(nullptr);
    ozla::LevelProperties::RecolectableFlag = false;
    ozla::LevelProperties::RecolectableFlag2 = false;
    // The constructor leaves this one alone, so without the reset the value would carry over into
    // the next game.
    ozla::LevelProperties::m_LastOrientation = 0;
}

std::vector<std::string> FlowGame::Loaded() const {
    std::vector<std::string> out;
    for (int i = 0; i < m_engine->scenes().sceneCount(); ++i) out.push_back(m_engine->scenes().GetSceneAt(i)->name());
    return out;
}

}  // namespace flow_test
