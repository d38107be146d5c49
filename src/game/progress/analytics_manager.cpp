/*
 * Sends an event to the statistics service when a stage is finished, retried or left, tagged with
 * the world and level that Scenes reports. The death count survives a retry, goes out with the end
 * and exit events and is then set to zero. With m_SendAnalytics off nothing is sent, but finishing
 * or leaving still resets the count.
 */
#include "game/progress/analytics_manager.hpp"

#include <map>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/statistics.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

AnalyticsManager* AnalyticsManager::sharedInstance = nullptr;

namespace {

using Parameters = std::map<std::string, engine::StatValue>;

// The current stage; (-1, -1) without the scene flow.
std::pair<int, int> CurrentStage() { return Scenes::sharedInstance ? Scenes::sharedInstance->ActualLevel() : std::pair{-1, -1}; }

void Send(const std::string& _event, const Parameters& _parameters) {
    engine::StatisticsService* service = engine::Statistics::Get();
    // Without a service the event is dropped silently; the warning is for a service that turned it
    // down.
    if (!service) return;
    if (!service->CustomEvent(_event, _parameters)) engine::Log::Warning("analytics: the event '" + _event + "' was not recorded");
}

}  // namespace

void AnalyticsManager::Awake() {
    ClaimSharedInstance(sharedInstance, *this);
}

void AnalyticsManager::OnDestroy() {
    // Another instance being destroyed must not clear the pointer to the shared one.
    if (sharedInstance == this) sharedInstance = nullptr;
}

void AnalyticsManager::FinishLevel() {
    if (m_SendAnalytics) {
        const auto [world, level] = CurrentStage();
        Send("Level End", {{"worldnumber", static_cast<long long>(world)},
                           {"levelnumber", static_cast<long long>(level)},
                           {"TotalLevelDeath", static_cast<long long>(m_NumDeads)},
                           {"Pluma", LevelProperties::RecolectableFlag}});
    }
    m_NumDeads = 0;
}

void AnalyticsManager::RetryLevel() {
    if (!m_SendAnalytics) return;
    const auto [world, level] = CurrentStage();
    Send("Retry", {{"worldnumber", static_cast<long long>(world)}, {"levelnumber", static_cast<long long>(level)}});
}

void AnalyticsManager::ExitLevel() {
    const auto [world, level] = CurrentStage();
    // Without the scene flow the stage is (-1, -1), which must not reach the saved-progress lookup
    // below.
    if (m_SendAnalytics && world >= 0 && level >= 0) {
        Send("Exit", {{"worldnumber", static_cast<long long>(world)},
                      {"levelnumber", static_cast<long long>(level)},
                      {"TotalLevelDeath", static_cast<long long>(m_NumDeads)},
                      {"Passed", AutoSaveController::SharedInstance().GetStagePassedInfo(world, level)}});
    }
    m_NumDeads = 0;
}

}  // namespace ozla
