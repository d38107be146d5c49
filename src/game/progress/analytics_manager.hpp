#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Counts the deaths in the current stage and reports "Level End", "Retry" and "Exit" to the platform's
/// usage-statistics service (when one is installed). Shared instance; persists across scene loads; a second copy
/// removes its entity. Callers test that it exists: the game runs without it.
class AnalyticsManager : public engine::Behaviour {
public:
    static AnalyticsManager* sharedInstance;

    bool m_SendAnalytics = true;
    int m_NumDeads = 0;

    /// Deaths since the last finished or left stage.
    int Deads() const { return m_NumDeads; }
    void SetDeads(int _value) { m_NumDeads = _value; }

    /// A stage was passed: "Level End" with the stage, the deaths and whether the feather was taken; resets the count.
    void FinishLevel();
    /// "Retry" with the current stage; the count stays.
    void RetryLevel();
    /// The stage was left from the pause screen: "Exit" with the stage, the deaths and its passed flag; resets the count.
    void ExitLevel();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ozla
