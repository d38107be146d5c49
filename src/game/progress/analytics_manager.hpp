#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Counts the deaths in the current stage for the play statistics. Shared instance; persists across scene loads.
/// Callers test that it exists: the game runs without it.
class AnalyticsManager : public engine::Behaviour {
public:
    static AnalyticsManager* sharedInstance;

    bool m_SendAnalytics = true;
    int m_NumDeads = 0;

    /// Deaths since the last finished or left stage.
    int Deads() const { return m_NumDeads; }
    void SetDeads(int _value) { m_NumDeads = _value; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ozla
