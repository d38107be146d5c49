#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

#include <string>

namespace ozla {

/// Runs the first scene of the game: loads "ThingsToLoad" (the persistent managers) additively, waits until the
/// localization table and every music and sound clip are ready, waits 3 s more, opens the scene at build index 1 and
/// unloads the two loading scenes. A manager that is absent counts as ready.
///
/// When the game cannot start (no language table at all, managers still not ready after `kReadyTimeout`, the first
/// scene of the game missing) it stays, says what is missing on screen and in the log, reports the run as failed and
/// quits at the next tap or key (at once in a headless run).
class LoadingScreenController : public engine::Behaviour {
public:
    /// For display only: the shadow system, the localization manager, the sound manager and the music manager
    /// have become ready.
    bool l_Flag1 = false;
    bool l_Flag2 = false;
    bool l_Flag3 = false;
    bool l_Flag4 = false;

    /// Real seconds the managers get to become ready before the screen gives up.
    static constexpr float kReadyTimeout = 30.f;

    /// Share of the four readiness flags that are set, 0..1 (for a progress bar).
    float Progress() const;
    /// What keeps the game from starting, or "" while all is well.
    const std::string& problem() const { return m_problem; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadNewScene();
    // Refreshes the four flags; true when every awaited manager is ready.
    bool UpdateFlags();
    // What is still missing after the managers had their time (or failed outright); "" when nothing.
    std::string MissingManagers(bool _timedOut) const;
    // Shows the problem, logs it, marks the run failed and waits for the player to quit.
    engine::Routine GiveUp(std::string _why);
    std::string m_problem;
    int m_listenerToken = 0;
};

}  // namespace ozla
