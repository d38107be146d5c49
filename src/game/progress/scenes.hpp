#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "game/progress/world_info.hpp"

namespace ozla {

/// Moves the game between scenes: loads a world's background scene with its stage scenes on top, swaps stage
/// scenes as the heroine goes on, sends her to the map, the extra-stage selection or the credits, records passed
/// stages in the save store and answers questions about the current stage. Owns the world catalogue (scene data).
/// Shared instance; persists across scene loads; a second copy removes its entity.
///
/// A stage is addressed by (world index in the catalogue, stage index within the world); its scene's build index
/// is the world's m_InitialScene + the stage index.
class Scenes : public engine::Behaviour {
public:
    static Scenes* sharedInstance;

    /// The world catalogue.
    std::vector<WorldInfo> m_InfoScenes;
    ColorsInfo m_OwnersColors;
    /// The speaker colours indexed by SentenceOwner; filled on creation.
    std::vector<engine::Color> m_ColorsList;
    /// World of the current (or next) stage.
    int m_ActualWorldIndex = 0;
    /// A stage scene is being unloaded: NextScene and ResetScene are ignored meanwhile.
    bool m_Unloading = false;
    int m_TotalScenes = 2;
    int m_FirstScene = 0;
    /// Build index of the current (or next) stage.
    int m_ActualScene = 0;
    /// World and build index of the stage last loaded or finished.
    int m_lastWorld = 0;
    int m_lastStage = 0;
    int m_startDeruzeBoxIndex = 0;
    bool m_photoUnlock = false;
    bool m_showDissolvePanel = false;
    /// Map point the world map opens on; stage index the extra-stage selection opens on.
    int m_LastHistoryLevel = -1;
    int m_LastDeruzeLevel = -1;

    // ---- Properties ----
    int StartDeruzeBoxIndex() const { return m_startDeruzeBoxIndex; }
    bool PhotoUnlock() const { return m_photoUnlock; }
    void SetPhotoUnlock(bool _value) { m_photoUnlock = _value; }
    bool ShowDissolvePanel() const { return m_showDissolvePanel; }
    void SetShowDissolvePanel(bool _value) { m_showDissolvePanel = _value; }
    /// Stage index of the current stage within its world; -1 when the world is outside the catalogue.
    int ActualLevelIndex() const;
    /// (world, stage) of the current (or, after UpdateStagesInfo, the next) stage.
    std::pair<int, int> ActualLevel() const { return {m_ActualWorldIndex, ActualLevelIndex()}; }
    int LastLevelIndex() const;
    /// (world, stage) of the stage last loaded or finished.
    std::pair<int, int> LastLevel() const { return {m_lastWorld, LastLevelIndex()}; }
    /// Debug labels: world name key, " - ", stage index.
    std::string ActualLevelName() const;
    std::string LastLevelName() const;

    // ---- Catalogue questions ----
    const std::vector<WorldInfo>& GetWorldInfo() const { return m_InfoScenes; }
    /// The world at `_world`, or null outside the catalogue.
    const WorldInfo* GetWorld(int _world) const;
    /// m_Name (title key) of that stage; empty (and logged) outside the catalogue.
    std::string GetSceneTittle(int _world, int _scene) const;
    /// The current stage's memory sentences; empty outside the catalogue.
    std::vector<OzlaSentenceClass> GetSceneSentences() const;
    /// m_DoubleJump, m_Climb, m_Duck of the current stage.
    std::vector<bool> GetScenePowers() const;
    /// m_DoubleJump, m_Climb, m_Duck of that stage; three false outside the catalogue.
    std::vector<bool> GetScenePowers(int _world, int _scene) const;
    /// The world's kind as the save record holds it (the catalogue's when the record lacks the world).
    WorldType WorldTypeOf(int _world) const;
    /// Whether the save has the feather of every stage of the catalogue (the game complete at 100 %).
    bool AllFeathersCollected() const;

    // ---- Flow ----
    /// Goes on after a stage passed (UpdateStagesInfo first); ignored while a stage scene unloads.
    void NextScene(bool _returnToMap);
    /// Plays the stage last passed or loaded again.
    void RetryScene();
    /// Reloads the current stage scene on top of its world (after a death); ignored while a stage unloads.
    void ResetScene();
    /// Reloads the active scene by its build index in place of all scenes (a stage opened on its own).
    static void ReloadScenes();
    /// Records the current stage as passed (with its feather), unlocks the next one and writes the save once.
    void UpdateStagesInfo();
    /// Records the stage with build index `_lastStage` of world `_lastWorld` as passed, with its feather.
    void UpdateActualStageInfo(int _lastWorld, int _lastStage);
    /// Loads world `_world`'s background and its stage `_scene` (clamped to the world's last stage) on top.
    /// False (nothing loaded) for a world outside the catalogue or one without stages.
    bool LoadWorld(int _world, int _scene);
    /// Loads the world's background scene in place of all scenes.
    void LoadSceneFondo(int _world);
    /// Selects a stage (progress untouched) and loads the map.
    void ReturnToMap(int _world, int _scene);
    void ReturnToDeruzeBox();
    void BackToMenu();
    void BackToAlbum();
    /// Quits the application.
    void EndGame();
    /// Unloads the stage scene m_lastStage.
    void UnloadActualScene();

    void Awake() override;
    void OnDestroy() override;

private:
    // The current-stage fields for stage `_scene` of `_world`; false for a world outside the catalogue.
    bool SelectStage(int _world, int _scene);
    void LoadStageAdditive(int _buildIndex);
    static void LoadByName(const std::string& _name);
};

}  // namespace ozla
