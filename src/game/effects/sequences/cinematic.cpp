/*
 * Plays a time-ordered list of callbacks from a routine that polls the chosen clock each frame.
 * The list must be in order, as Play waits on one event at a time.
 */
#include "game/effects/sequences/cinematic.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "game/progress/analytics_manager.hpp"

namespace ozla {

namespace {

double Now(bool _unscaled) { return _unscaled ? engine::Time::unscaledTime() : engine::Time::time(); }

}  // namespace

void Cinematic::SortEvents() {
    std::stable_sort(m_CinematicEvents.begin(), m_CinematicEvents.end(),
                     [](const CinematicEvent& _a, const CinematicEvent& _b) { return _a.m_Time < _b.m_Time; });
    m_sorted = true;
}

void Cinematic::StartCinematic() {
    if (!m_sorted) SortEvents();
    // Without a shared AnalyticsManager the condition cannot fail, so the cinematic plays.
    if (m_Condition && AnalyticsManager::sharedInstance && AnalyticsManager::sharedInstance->Deads() > 0) {
        m_Else.Invoke();
        return;
    }
    StartRoutine(Play());
}

engine::Routine Cinematic::Play() {
    const bool unscaled = m_useUnscaledTime;
    const double start = Now(unscaled);
    for (std::size_t i = 0; i < m_CinematicEvents.size();) {
        if (Now(unscaled) - start < m_CinematicEvents[i].m_Time) {
            co_await engine::NextFrame{};
            continue;
        }
        // No wait follows, so events at 1.0 and 1.02 both run in a frame that arrives at 1.03.
        m_CinematicEvents[i].InvokeEvent();
        ++i;
    }
}

}  // namespace ozla
