#include "game/progress/analytics_manager.hpp"

#include "engine/core/engine.hpp"

namespace ozla {

AnalyticsManager* AnalyticsManager::sharedInstance = nullptr;

void AnalyticsManager::Awake() {
    if (!sharedInstance) {
        sharedInstance = this;
    } else if (sharedInstance != this) {
        engine::Destroy(&entity());
        return;
    }
    engine::DontDestroyOnLoad(entity());
}

void AnalyticsManager::OnDestroy() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

}  // namespace ozla
