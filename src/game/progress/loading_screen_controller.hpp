#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/routine.hpp"

namespace ozla {

/// Runs the first scene of the game: loads "ThingsToLoad" (the persistent managers) additively, waits until the
/// localization table and every music and sound clip are ready, waits 3 s more, opens the scene at build index 1 and
/// unloads the two loading scenes. A manager that is absent counts as ready.
class LoadingScreenController : public engine::Behaviour {
public:
    /// For display only: the shadow system, the localization manager, the sound manager and the music manager
    /// have become ready.
    bool l_Flag1 = false;
    bool l_Flag2 = false;
    bool l_Flag3 = false;
    bool l_Flag4 = false;

    /// Share of the four readiness flags that are set, 0..1 (for a progress bar).
    float Progress() const;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadNewScene();
    // Refreshes the four flags; true when every awaited manager is ready.
    bool UpdateFlags();
    int m_listenerToken = 0;
};

}  // namespace ozla
