#pragma once
#include "engine/core/behaviour.hpp"

namespace ozla {

/// Moves the game between scenes. Shared instance; persists across scene loads.
/// So far it holds only the stage reload that a death needs.
class Scenes : public engine::Behaviour {
public:
    static Scenes* sharedInstance;

    bool m_Unloading = false;
    /// Build index of the current (or next) stage.
    int m_ActualScene = 0;
    /// Build index of the stage last loaded or finished.
    int m_lastStage = 0;

    /// Reloads the current stage scene on top of its world (after a death); ignored while a stage unloads.
    void ResetScene();
    /// Unloads the stage scene m_lastStage.
    void UnloadActualScene();
    /// Reloads the active scene by its build index in place of all scenes (a stage opened on its own).
    static void ReloadScenes();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ozla
