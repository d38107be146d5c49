/*
 * Makes the progress components known to the type registry under text names, so that scene data
 * can set their fields and refer to their operations. One function does it in a single pass, with
 * one chain of calls for each component. Fields are bound by member pointer and operations by
 * method pointer. A member left out of its chain cannot be reached by name through that entry.
 * Interactable has to be registered before ExitTrigger names it as its base.
 */
#include "game/progress/progress_types.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/level/floating_movement.hpp"
#include "game/shared/interactable.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/continue_manager.hpp"
#include "game/progress/exit_trigger.hpp"
#include "game/progress/feathers_controller.hpp"
#include "game/progress/fondo_manager.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/loading_progress_bar.hpp"
#include "game/progress/loading_screen_controller.hpp"
#include "game/progress/logic_game.hpp"
#include "game/progress/recolectable_pluma.hpp"
#include "game/progress/scenes.hpp"
#include "game/progress/scenes_controller.hpp"

namespace ozla {

// The strings are the names that data refers to, while the pointers beside them follow the C++
// code. When a member is renamed, only its pointer should change, or existing data no longer finds
// the field.
void RegisterProgressTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The numbers leave a gap after 0, so they cannot be derived from the position in the list:
    // COLINAS stands second but has the value 5.
    r.AddEnum<FONDO_SCENE>({{"NOTHING", 0}, {"COLINAS", 5}, {"MUNTANYES", 6}, {"BOSQUE", 7}, {"CUEVAS", 8}});

    // m_Lives, m_ActualScene, m_world and m_level are run state and are not registered: Awake sets
    // the first two, from m_InitLives and the active scene, and GoMainMenu resets all four.
    // m_playerStats is a nested record whose own fields are described in RegisterProgressRecords.
    r.AddComponent<LogicGame>("LogicGame")
        .Field("m_LevelDesign", &LogicGame::m_LevelDesign)
        .Field("m_playerStats", &LogicGame::m_playerStats)
        .Field("m_InitLives", &LogicGame::m_InitLives)
        .Field("m_hasContinue", &LogicGame::m_hasContinue)
        .Op("NextScene", &LogicGame::NextScene)
        .Op("BackButton", &LogicGame::BackButton)
        .Op("GoMainMenu", &LogicGame::GoMainMenu)
        .Op("GoContinue", &LogicGame::GoContinue);
    // Fields and operations share one chain but are separate kinds of entry: a field is read or
    // written by name, an operation is called.
    r.AddComponent<LevelProperties>("LevelProperties")
        .Field("m_IsVertical", &LevelProperties::m_IsVertical)
        .Field("m_FondoPosition", &LevelProperties::m_FondoPosition)
        .Field("m_HasIntro", &LevelProperties::m_HasIntro)
        .Field("m_DonChangePos", &LevelProperties::m_DonChangePos)
        .Field("m_InitEvent", &LevelProperties::m_InitEvent)
        .Field("m_PosToGo", &LevelProperties::m_PosToGo)
        .Field("m_LostPowerIndex", &LevelProperties::m_LostPowerIndex)
        .Op("CreateFallLimit", &LevelProperties::CreateFallLimit)
        .Op("UpdateFondo", &LevelProperties::UpdateFondo)
        .Op("ToVertical", &LevelProperties::ToVertical)
        .Op("ToHorizontal", &LevelProperties::ToHorizontal);

    // Here the current world, scene and stage values are fields too, so scene data can give them a
    // starting value. That differs from LogicGame, whose m_ActualScene is not registered.
    r.AddComponent<Scenes>("Scenes")
        .Field("m_InfoScenes", &Scenes::m_InfoScenes)
        .Field("m_OwnersColors", &Scenes::m_OwnersColors)
        .Field("m_ActualWorldIndex", &Scenes::m_ActualWorldIndex)
        .Field("m_TotalScenes", &Scenes::m_TotalScenes)
        .Field("m_FirstScene", &Scenes::m_FirstScene)
        .Field("m_ActualScene", &Scenes::m_ActualScene)
        .Field("m_lastWorld", &Scenes::m_lastWorld)
        .Field("m_lastStage", &Scenes::m_lastStage)
        .Field("m_LastHistoryLevel", &Scenes::m_LastHistoryLevel)
        .Field("m_LastDeruzeLevel", &Scenes::m_LastDeruzeLevel)
        .Op("NextScene", &Scenes::NextScene)
        .Op("RetryScene", &Scenes::RetryScene)
        .Op("ResetScene", &Scenes::ResetScene)
        .Op("UpdateStagesInfo", &Scenes::UpdateStagesInfo)
        .Op("LoadSceneFondo", &Scenes::LoadSceneFondo)
        .Op("ReturnToDeruzeBox", &Scenes::ReturnToDeruzeBox)
        .Op("BackToMenu", &Scenes::BackToMenu)
        .Op("BackToAlbum", &Scenes::BackToAlbum)
        .Op("EndGame", &Scenes::EndGame)
        .Op("UnloadActualScene", &Scenes::UnloadActualScene);
    // This entry has an operation but no fields, so data can call the component but has nothing to
    // set on it.
    r.AddComponent<ScenesController>("ScenesController").Op("NextScenes", &ScenesController::NextScenes);
    // The flags are outputs for display. UpdateFlags refreshes them, so a value that comes from
    // data lasts only until the next refresh. Progress() is the share of them that is set: two of
    // four give 0.5.
    r.AddComponent<LoadingScreenController>("LoadingScreenController")
        .Field("l_Flag1", &LoadingScreenController::l_Flag1)
        .Field("l_Flag2", &LoadingScreenController::l_Flag2)
        .Field("l_Flag3", &LoadingScreenController::l_Flag3)
        .Field("l_Flag4", &LoadingScreenController::l_Flag4);
    // Only fields are registered here, so data can set up the bar but cannot call it by name.
    r.AddComponent<LoadingProgressBar>("LoadingProgressBar")
        .Field("m_LoadingScreen", &LoadingProgressBar::m_LoadingScreen)
        .Field("m_FullScale", &LoadingProgressBar::m_FullScale);
    r.AddComponent<FondoManager>("FondoManager")
        .Field("m_ParticleSystem", &FondoManager::m_ParticleSystem);
    r.AddComponent<ContinueManager>("ContinueManager")
        .Field("m_snowflakeButton", &ContinueManager::m_snowflakeButton)
        .Field("m_totalSnowflakes", &ContinueManager::m_totalSnowflakes)
        .Op("Exit", &ContinueManager::Exit);
    // Deads is bound to a getter and a setter instead of a member, so a write by name runs
    // SetDeads. m_SendAnalytics is written directly.
    r.AddComponent<AnalyticsManager>("AnalyticsManager")
        .Field("m_SendAnalytics", &AnalyticsManager::m_SendAnalytics)
        .Property("Deads", &AnalyticsManager::Deads, &AnalyticsManager::SetDeads)
        .Op("FinishLevel", &AnalyticsManager::FinishLevel)
        .Op("RetryLevel", &AnalyticsManager::RetryLevel)
        .Op("ExitLevel", &AnalyticsManager::ExitLevel);

    // The exit is a prop; its base may not be registered yet when this area comes first.
    if (!r.Find(typeid(Interactable)))
        r.AddComponent<Interactable>("Interactable")
            .Field("m_Block", &Interactable::m_Block)
            .Field("m_RigidBody", &Interactable::m_RigidBody);
    // The base link ties this entry to the one for Interactable, so m_Block and m_RigidBody are
    // not listed again.
    r.AddComponent<ExitTrigger>("ExitTrigger")
        .Base<Interactable>()
        .Field("m_TimeToStop", &ExitTrigger::m_TimeToStop)
        .Field("m_TimeToVanish", &ExitTrigger::m_TimeToVanish)
        .Op("StopTime", &ExitTrigger::StopTime);

    // The particle lists come in plain and Fantasma pairs, and ExistCondition picks the one that
    // plays. With m_Tutorial set that condition is false, so a tutorial feather needs its Fantasma
    // lists filled to show particles. An m_TimeToReturn of 0 or less makes the feather land
    // without a flight once the wait is over. Vanish is the one operation in this chain whose
    // method takes an argument, the fade time.
    r.AddComponent<RecolectablePluma>("RecolectablePluma")
        .Field("m_FloatingMovement", &RecolectablePluma::m_FloatingMovement)
        .Field("m_SpriteRenderer", &RecolectablePluma::m_SpriteRenderer)
        .Field("m_ParticlesCoger", &RecolectablePluma::m_ParticlesCoger)
        .Field("m_ParticlesFlotar", &RecolectablePluma::m_ParticlesFlotar)
        .Field("m_ParticlesCogerFantasma", &RecolectablePluma::m_ParticlesCogerFantasma)
        .Field("m_ParticlesFlotarFantasma", &RecolectablePluma::m_ParticlesFlotarFantasma)
        .Field("m_FollowSpeedFactor", &RecolectablePluma::m_FollowSpeedFactor)
        .Field("m_TimeWaitBeforeToReturn", &RecolectablePluma::m_TimeWaitBeforeToReturn)
        .Field("m_TimeToReturn", &RecolectablePluma::m_TimeToReturn)
        .Field("m_Tutorial", &RecolectablePluma::m_Tutorial)
        .Op("EndLevel", &RecolectablePluma::EndLevel)
        .Op("Vanish", &RecolectablePluma::Vanish)
        .Op("OnPlayerDead", &RecolectablePluma::OnPlayerDead)
        .Op("PlumaFantasma", &RecolectablePluma::PlumaFantasma)
        .Op("ParticulasNoCoger", &RecolectablePluma::ParticulasNoCoger)
        .Op("ParticulasCoger", &RecolectablePluma::ParticulasCoger)
        .Op("QuitarTodasLasParticulas", &RecolectablePluma::QuitarTodasLasParticulas)
        .Op("DoEffect", &RecolectablePluma::DoEffect);
    // This entry has no operations, so data can configure the component but cannot call into it by
    // name.
    r.AddComponent<FeathersController>("FeathersController")
        .Field("m_totalFeathers", &FeathersController::m_totalFeathers)
        .Field("m_actualFeathersText", &FeathersController::m_actualFeathersText)
        .Field("m_totalFeathersText", &FeathersController::m_totalFeathersText)
        .Field("m_isDeruzeBox", &FeathersController::m_isDeruzeBox);
}

}  // namespace ozla
