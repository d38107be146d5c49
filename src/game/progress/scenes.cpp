/*
 * Drives the game from scene to scene and records progress on the way. Two pairs of fields carry
 * the state: m_ActualWorldIndex with m_ActualScene, and m_lastWorld with m_lastStage. LoadWorld
 * sets both to the same stage; UpdateStagesInfo then moves the first pair on to the next stage
 * while the second keeps the one just finished. NextScene compares the two to choose between the
 * next stage, the map, the extra-stage selection and the credits, so it has to run after
 * UpdateStagesInfo. Scene fields hold build indices, and subtracting the world's initialScene
 * gives the stage index.
 */
#include "game/progress/scenes.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "game/effects/effect_pool.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/support/shared_instance.hpp"

namespace ozla {

Scenes* Scenes::sharedInstance = nullptr;

namespace {

AutoSaveController& Store() { return AutoSaveController::SharedInstance(); }

// Null while no engine is current; the callers here check for that and then load nothing.
engine::SceneManager* Manager() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->scenes() : nullptr;
}

}  // namespace

void Scenes::Awake() {
    // A second copy leaves before it touches the store or the catalogue fields.
    if (!ClaimSharedInstance(sharedInstance, *this)) return;
    // The order must match SentenceOwner, which indexes this list.
    m_ColorsList = {m_OwnersColors.m_OzlaColor, m_OwnersColors.m_BuhoColor, m_OwnersColors.m_ViejoColor};
    Store().LoadInfo(m_InfoScenes);
    const auto firstBox = std::find_if(m_InfoScenes.begin(), m_InfoScenes.end(),
                                       [](const WorldInfo& _w) { return _w.worldType() == WorldType::DeruzeBox; });
    // Position of the first extra world: with the types Tutorial, History, DeruzeBox it is 2.
    // Without an extra world the search ends at end(), which gives the catalogue's size, one past
    // the last valid index.
    m_startDeruzeBoxIndex = static_cast<int>(firstBox - m_InfoScenes.begin());
    engine::Screen::SetSleepTimeout(-1);
}

void Scenes::OnDestroy() {
    // Only the registered instance clears the pointer; a removed second copy must leave it alone.
    if (sharedInstance == this) sharedInstance = nullptr;
}

// ---- Properties ----

const WorldInfo* Scenes::GetWorld(int _world) const {
    if (_world < 0 || _world >= static_cast<int>(m_InfoScenes.size())) return nullptr;
    return &m_InfoScenes[static_cast<std::size_t>(_world)];
}

int Scenes::ActualLevelIndex() const {
    const WorldInfo* w = GetWorld(m_ActualWorldIndex);
    // With initialScene 12 and m_ActualScene 15 the stage index is 3.
    return w ? m_ActualScene - w->initialScene() : -1;
}

int Scenes::LastLevelIndex() const {
    const WorldInfo* w = GetWorld(m_lastWorld);
    return w ? m_lastStage - w->initialScene() : -1;
}

std::string Scenes::ActualLevelName() const {
    const WorldInfo* w = GetWorld(m_ActualWorldIndex);
    return (w ? w->name() : std::string("?")) + " - " + std::to_string(ActualLevelIndex());
}

std::string Scenes::LastLevelName() const {
    const WorldInfo* w = GetWorld(m_lastWorld);
    return (w ? w->name() : std::string("?")) + " - " + std::to_string(LastLevelIndex());
}

std::string Scenes::GetSceneTittle(int _world, int _scene) const {
    const WorldInfo* w = GetWorld(_world);
    if (!w || _scene < 0 || _scene >= w->totalScenes()) {
        engine::Log::Warning("Scenes: no stage " + std::to_string(_scene) + " in world " + std::to_string(_world));
        return {};
    }
    return w->ScenesInfo()[static_cast<std::size_t>(_scene)].m_Name;
}

std::vector<OzlaSentenceClass> Scenes::GetSceneSentences() const {
    const WorldInfo* w = GetWorld(m_ActualWorldIndex);
    const int s = ActualLevelIndex();
    // Returns empty without logging, unlike GetSceneTittle; the index is already -1 when the world
    // is unknown.
    if (!w || s < 0 || s >= w->totalScenes()) return {};
    return w->ScenesInfo()[static_cast<std::size_t>(s)].m_OzlaSentences;
}

std::vector<bool> Scenes::GetScenePowers() const { return GetScenePowers(m_ActualWorldIndex, ActualLevelIndex()); }

std::vector<bool> Scenes::GetScenePowers(int _world, int _scene) const {
    const WorldInfo* w = GetWorld(_world);
    if (!w || _scene < 0 || _scene >= w->totalScenes()) return {false, false, false};
    const SceneInfo& s = w->ScenesInfo()[static_cast<std::size_t>(_scene)];
    return {s.m_DoubleJump, s.m_Climb, s.m_Duck};
}

// The saved type wins over the catalogue's. A world known to neither counts as Tutorial, and this
// answer steers both NextScene and the 100 % check.
WorldType Scenes::WorldTypeOf(int _world) const {
    if (const World* saved = Store().GetWorld(_world)) return static_cast<WorldType>(saved->world_type);
    if (const WorldInfo* w = GetWorld(_world)) return w->worldType();
    return WorldType::Tutorial;
}

// ---- Flow ----

bool Scenes::SelectStage(int _world, int _scene) {
    const WorldInfo* w = GetWorld(_world);
    // Checked before any field is written, so a refused selection leaves the current one intact.
    // Refusing zero stages also keeps the clamp's upper bound from falling below its lower one.
    if (!w || w->totalScenes() == 0) {
        engine::Log::Error("Scenes: world " + std::to_string(_world) + " is not in the catalogue or has no stages");
        return false;
    }
    m_ActualWorldIndex = _world;
    m_FirstScene = w->initialScene();
    // In a world of 10 stages, 14 selects stage 9 and -1 selects stage 0.
    m_ActualScene = m_FirstScene + std::clamp(_scene, 0, w->totalScenes() - 1);
    m_TotalScenes = w->totalScenes();
    return true;
}

void Scenes::LoadStageAdditive(int _buildIndex) {
    engine::SceneManager* sm = Manager();
    if (!sm) return;
    if (sm->NameOfBuildIndex(_buildIndex).empty()) {
        engine::Log::Error("Scenes: no stage scene with build index " + std::to_string(_buildIndex) + " in the build list");
        return;
    }
    sm->LoadSceneAsync(_buildIndex, engine::LoadSceneMode::Additive);
}

void Scenes::LoadByName(const std::string& _name) {
    if (engine::SceneManager* sm = Manager()) sm->LoadScene(_name);
}

void Scenes::UnloadActualScene() {
    engine::SceneManager* sm = Manager();
    if (!sm) return;
    // Unloads m_lastStage, not m_ActualScene: after UpdateStagesInfo the latter already names the
    // next stage, while the finished one is still loaded.
    auto op = sm->UnloadSceneAsync(m_lastStage);
    if (!op) {
        engine::Log::Warning("Scenes: stage scene " + std::to_string(m_lastStage) + " is not loaded");
        return;
    }
    // Set before the callback is registered, so a completion that runs at once still leaves the
    // flag false.
    m_Unloading = true;
    // The callback tests this reference because the object may be gone by the time the unload
    // completes.
    engine::Ref<Scenes> self(this);
    // The stage's memory is freed with it; there is no collector to run between stages.
    op->OnCompleted([self](engine::AsyncOperation&) {
        if (self) self->m_Unloading = false;
    });
}

bool Scenes::LoadWorld(int _world, int _scene) {
    // Comes first because the background load below replaces all scenes, and pooled effects
    // parented into them would be lost.
    EffectPool::GetAllObjectsAsChildren();
    const WorldInfo* w = GetWorld(_world);
    if (!w || w->totalScenes() == 0) {
        engine::Log::Error("Scenes: cannot load world " + std::to_string(_world) + ": not in the catalogue or without stages");
        return false;
    }
    m_ActualWorldIndex = _world;
    // The first tutorial stage is always open.
    if (_world == 0) Store().UpdateStageUnlockInfo(0, 0, true, true);
    // The background must load before the stage: it replaces all scenes, so the other way round it
    // would remove the stage.
    LoadSceneFondo(_world);
    SelectStage(_world, _scene);
    // Taken after SelectStage, so it holds the clamped stage. With both pairs equal, a later
    // unload or reset finds the stage that is really loaded.
    m_lastWorld = _world;
    m_lastStage = m_ActualScene;
    if (engine::SceneManager* sm = Manager()) {
        if (!sm->LoadScene(m_ActualScene, engine::LoadSceneMode::Additive))
            engine::Log::Error("Scenes: cannot load stage scene " + std::to_string(m_ActualScene));
    }
    return true;
}

void Scenes::LoadSceneFondo(int _world) {
    const WorldInfo* w = GetWorld(_world);
    if (!w) {
        engine::Log::Error("Scenes: no world " + std::to_string(_world) + " for a background");
        return;
    }
    if (engine::SceneManager* sm = Manager()) sm->LoadScene(w->buildIndex());
}

void Scenes::ReturnToMap(int _world, int _scene) {
    EffectPool::GetAllObjectsAsChildren();
    // A refused selection does not stop the map from opening; the earlier selection then stays.
    // The m_last fields are not changed here.
    SelectStage(_world, _scene);
    LoadByName("Mapa");
}

void Scenes::ReturnToDeruzeBox() {
    EffectPool::GetAllObjectsAsChildren();
    LoadByName("CajonSastre");
}

void Scenes::BackToMenu() {
    EffectPool::GetAllObjectsAsChildren();
    LoadByName("MainMenu");
}

void Scenes::BackToAlbum() { LoadByName("AlbumFotos"); }

void Scenes::EndGame() { engine::Application::Quit(); }

void Scenes::RetryScene() {
    if (AnalyticsManager::sharedInstance) AnalyticsManager::sharedInstance->RetryLevel();
    // Uses the last pair because UpdateStagesInfo may have moved on: with stage 4 finished and
    // stage 5 next, this loads 4 and LoadWorld sets both pairs back to it.
    const auto last = LastLevel();
    LoadWorld(last.first, last.second);
}

void Scenes::ResetScene() {
    if (m_Unloading) return;
    // Pooled effects parented into the stage would go with it.
    EffectPool::GetAllObjectsAsChildren();
    // Swaps only the stage scene and leaves the world's background loaded. It reloads the same
    // stage as long as both pairs agree, which holds from LoadWorld or a step to the next stage
    // until UpdateStagesInfo.
    UnloadActualScene();
    LoadStageAdditive(m_ActualScene);
}

void Scenes::ReloadScenes() {
    EffectPool::GetAllObjectsAsChildren();
    engine::SceneManager* sm = Manager();
    if (!sm) return;
    engine::Scene* active = sm->GetActiveScene();
    if (!active) {
        engine::Log::Error("Scenes: there is no active scene to reload");
        return;
    }
    // A stage opened on its own may sit outside the build list (a playground): reload it by name then.
    if (active->buildIndex() >= 0) sm->LoadScene(active->buildIndex());
    else sm->LoadScene(active->name());
}

void Scenes::UpdateStagesInfo() {
    // Saved before the step below, as the recording and NextScene both need the stage just
    // finished.
    m_lastWorld = m_ActualWorldIndex;
    m_lastStage = m_ActualScene;
    m_ActualScene += 1;
    // m_FirstScene and m_TotalScenes still describe the finished world here. With first scene 10
    // and 5 stages, finishing scene 14 gives 15, which is past the end, so the next world begins.
    if (m_ActualScene >= m_FirstScene + m_TotalScenes) {
        m_ActualWorldIndex += 1;
        // The catalogue's last stage has no successor.
        if (m_ActualWorldIndex >= static_cast<int>(m_InfoScenes.size())) m_ActualWorldIndex = 0;
    }
    UpdateActualStageInfo(m_lastWorld, m_lastStage);
    if (const WorldInfo* next = GetWorld(m_ActualWorldIndex)) {
        const int stage = m_ActualScene - next->initialScene();
        // The range test also covers the wrap to world 0: if the last stage was scene 29 and world
        // 0 starts at 2 with 5 stages, the index is 28 and nothing is unlocked.
        if (stage >= 0 && stage < next->totalScenes()) Store().UpdateStageUnlockInfo(m_ActualWorldIndex, stage, true, false);
    }
    // Comes last so that the save holds the passed mark, the feather and the unlock set above.
    Store().SaveAutoSaveFile(true);
}

void Scenes::UpdateActualStageInfo(int _lastWorld, int _lastStage) {
    const WorldInfo* w = GetWorld(_lastWorld);
    if (!w) {
        engine::Log::Error("Scenes: cannot record a stage of world " + std::to_string(_lastWorld) + ": not in the catalogue");
        return;
    }
    AutoSaveController& store = Store();
    const int stage = _lastStage - w->initialScene();
    store.UpdateStagePassedInfo(_lastWorld, stage, true, false);
    // False: this stage's feather was already recorded, so nothing was counted.
    if (LevelProperties::RecolectableFlag && store.UpdateStageCollectableInfo(_lastWorld, stage, true, false)) {
        // Read after the feather was recorded. The tenth or twentieth feather raises
        // m_photoUnlock, the eleventh does not, and the test above zero is needed because 0 % 10
        // is also 0.
        const int feathers = store.GetTotalFeathers();
        if (WorldTypeOf(_lastWorld) == WorldType::History && feathers > 0 && feathers % 10 == 0) m_photoUnlock = true;
    }
    // Asked on every pass, not only with a new feather: a save that already holds every feather without the mark
    // (the old counting never set it) is complete from its next stage on.
    if (!store.GetGame100x100Complete() && AllFeathersCollected()) store.UpdateComplete100x100(true, true);
}

bool Scenes::AllFeathersCollected() const {
    // Every story and extra stage of the catalogue (the store's two counters split the feathers otherwise). A
    // tutorial world's feather is a lesson and never marks its stage, so those stages cannot count.
    const AutoSaveController& store = AutoSaveController::SharedInstance();
    // Stays false when the catalogue has no stage that counts, so an empty or tutorial-only
    // catalogue is not taken as complete.
    bool any = false;
    for (int w = 0; w < static_cast<int>(m_InfoScenes.size()); ++w) {
        if (WorldTypeOf(w) == WorldType::Tutorial) continue;
        for (int s = 0; s < m_InfoScenes[w].totalScenes(); ++s) {
            if (!store.GetStageCollectableInfo(w, s)) return false;
            any = true;
        }
    }
    return any;
}

void Scenes::NextScene(bool _returnToMap) {
    if (m_Unloading) return;
    // Done ahead of every branch; a direct step to the next stage depends on it, since that load
    // only adds a scene.
    UnloadActualScene();
    const int next = m_ActualWorldIndex;
    const int left = m_lastWorld;
    const WorldType typeNext = WorldTypeOf(next);
    const WorldType typeLeft = WorldTypeOf(left);

    if (next == left && !_returnToMap) {
        const WorldInfo* w = GetWorld(next);
        // Index of the stage to come, already advanced: finishing stage 4 gives 5 and goes to the
        // selection, finishing stage 2 gives 3 and goes straight on.
        const int stage = w ? m_ActualScene - w->initialScene() : 0;
        // Extra stages come in groups of five; each finished group goes back to the selection.
        if (typeNext == WorldType::DeruzeBox && stage % 5 == 0) {
            ReturnToDeruzeBox();
        } else {
            // The last pair catches up with the stage being loaded, so that the next unload or
            // reset hits this one.
            m_lastWorld = next;
            m_lastStage = m_ActualScene;
            LoadStageAdditive(m_ActualScene);
        }
        return;
    }
    if (_returnToMap) {
        // The last story stage finishes the story whichever way the player leaves it.
        if (typeLeft != WorldType::DeruzeBox && typeNext == WorldType::DeruzeBox) Store().UpdateCompleteHistory(true, true);
        // Back to where the stage just passed was chosen from, not where the next one lies.
        if (typeLeft == WorldType::DeruzeBox) ReturnToDeruzeBox();
        else ReturnToMap(next, 0);
        return;
    }
    // From here on the world has changed and the player did not ask for the map.
    if (typeLeft != WorldType::DeruzeBox && typeNext == WorldType::DeruzeBox) {
        Store().UpdateCompleteHistory(true, true);
        LoadByName("Credits");
    } else if (typeLeft == WorldType::DeruzeBox) {
        ReturnToDeruzeBox();
        m_LastDeruzeLevel += 1;
    } else {
        // Moves the map point on by one when a tutorial world leads into another kind, so from -1
        // it goes to 0.
        if (typeLeft != typeNext && typeLeft == WorldType::Tutorial) m_LastHistoryLevel += 1;
        // World 0 (Tutorial) to 1 (History) opens the map, and so does History to Tutorial.
        // History to History loads the next world directly, and so does a later tutorial world,
        // say 3, leading into History at 4, because `left` is not 0.
        if (typeLeft != typeNext && (typeNext == WorldType::Tutorial || left == 0)) ReturnToMap(next, 0);
        else LoadWorld(next, 0);
    }
}

}  // namespace ozla
