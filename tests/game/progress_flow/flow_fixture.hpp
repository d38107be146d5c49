#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/platform/statistics.hpp"
#include "game/progress/scenes.hpp"
#include "game/progress/world_info.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"
#include "support/temp_dir.hpp"

namespace flow_test {

/// One catalogue world of a test: its kind and number of stages.
struct WorldSpec {
    ozla::WorldType type;
    int stages;
};

/// Stands in for the pause GUI: counts the openings of the stage-complete panel and notes their game time.
class PanelProbe : public ozla::PauseMenuGUIController {
public:
    static int s_calls;
    static double s_lastTime;
    void StartDissolveHud() override {}
    void ShowCompleteStagePanel(bool _value);
};

/// Records every statistics event.
class CapturingStatistics final : public engine::StatisticsService {
public:
    struct Event {
        std::string name;
        std::map<std::string, engine::StatValue> parameters;
    };
    std::vector<Event> events;
    bool CustomEvent(const std::string& _name, const std::map<std::string, engine::StatValue>& _parameters) override {
        events.push_back({_name, _parameters});
        return true;
    }
};

/// A headless game on temporary asset and data folders. Build list: 0 "Boot", 1 "MainMenu", 2 "Mapa",
/// 3 "CajonSastre", 4 "Credits", 5 "Congrats", 6 "FondoA", 7 "FondoB" (even worlds on A, odd on B), then every stage
/// "Stage_<w>_<s>" in catalogue order. Stage scenes hold `_stageJson` (a plain marker entity when empty).
/// The managers (Scenes with the catalogue, LogicGame, AnalyticsManager) sit on one persistent entity.
class FlowGame {
public:
    explicit FlowGame(const std::vector<WorldSpec>& _worlds, const std::string& _stageJson = {});
    ~FlowGame();

    engine::Engine& engine() { return *m_engine; }
    ozla::Scenes& scenes() { return *ozla::Scenes::sharedInstance; }
    /// Runs lockstep frames (1/60 s each).
    void Run(int _frames) { m_engine->RunFrames(_frames); }
    void RunSeconds(float _seconds) { Run(static_cast<int>(_seconds * 60.f + 0.5f)); }
    /// Names of the loaded scenes (the persistent one left out), in load order.
    std::vector<std::string> Loaded() const;
    static std::string StageName(int _world, int _stage) { return "Stage_" + std::to_string(_world) + "_" + std::to_string(_stage); }
    static std::string FondoName(int _world) { return _world % 2 == 0 ? "FondoA" : "FondoB"; }
    /// The statistics sink for this game (installed on construction, removed on destruction).
    CapturingStatistics& statistics() { return *m_statistics; }
    /// Finds an entity by name in the loaded scenes.
    engine::Entity* Find(const std::string& _name) const { return m_engine->Find(_name); }

private:
    ozla_test::TempDir m_assets;
    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
    CapturingStatistics* m_statistics = nullptr;
};

/// Registers every type the flow tests load (idempotent).
void RegisterTypes();

}  // namespace flow_test
