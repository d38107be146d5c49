/*
 * Fills the labels of a stage panel, holds the time scale at 0 while the panel is enabled, and
 * carries out its next, retry and map actions. Start registers the labels and then the panel with
 * the localization manager, so the first fill and later language changes both go through
 * FillTexts. The three actions ask TakePendingPhoto whether an unlocked photo comes first; if so
 * they stop, and the photo panel is handed the number of the action. They share the stage
 * selectors in Scenes, and m_Level keeps the story selector's value from Start as their base.
 */
#include "game/ui/stage_end/stage_complete_panel_controller.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/main_menu/confirm_panel_controller.hpp"
#include "game/ui/stage_end/photo_unlock_panel_controller.hpp"

namespace ozla {

namespace {

// Null both for an unset label and for one whose entity has no LocalizationText, so callers need a
// single check.
LocalizationText* LabelLocalization(const engine::Ref<engine::Text>& _label) {
    engine::Text* t = _label.get();
    return t ? t->entity().GetComponent<LocalizationText>() : nullptr;
}

}  // namespace

std::pair<int, int> StageCompletePanelController::DescribedStage() const {
    const Scenes* scenes = Scenes::sharedInstance;
    if (!scenes) return {-1, -1};
    return m_isPausePanel ? scenes->ActualLevel() : scenes->LastLevel();
}

void StageCompletePanelController::Start() {
    // Retry puts this value back and ReturnMapButton sets it plus one, so repeated calls do not
    // drift: with 4 here the selector becomes 4 or 5 however often they run.
    m_Level = Scenes::sharedInstance ? Scenes::sharedInstance->m_LastHistoryLevel : -1;
    LocalizationText* title = LabelLocalization(m_titleText);
    LocalizationText* name = LabelLocalization(m_nameText);
    // The labels carry their group only: left alone they would fill themselves by position or by an empty key.
    for (LocalizationText* loc : {title, name})
        if (loc) loc->SetLocalizeOnStart(false);
    if (LocalizationManager* manager = LocalizationManager::sharedInstance) {
        // Listed after the labels, so on a language change this panel writes last.
        for (LocalizationText* loc : {title, name})
            if (loc) manager->AddObserver(loc);
        manager->AddObserver(this);
    }
    FillTexts();
}

void StageCompletePanelController::OnNotify() { FillTexts(); }

void StageCompletePanelController::FillTexts() {
    const Scenes* scenes = Scenes::sharedInstance;
    const LocalizationManager* manager = LocalizationManager::sharedInstance;
    if (!scenes || !manager) return;  // the labels keep the texts they were made with
    const auto [world, stage] = DescribedStage();
    const WorldInfo* info = scenes->GetWorld(world);
    // Returning here leaves both labels as they are, since neither has been written yet.
    if (!info) {
        engine::Log::Warning("StageCompletePanelController: world " + std::to_string(world) + " is not in the catalogue");
        return;
    }
    const auto groupOf = [](const engine::Ref<engine::Text>& _label) {
        const LocalizationText* loc = LabelLocalization(_label);
        return loc ? loc->Group() : 0;
    };
    if (engine::Text* title = m_titleText.get()) {
        // The stage index counts from 0: index 0 of a world whose name localizes to "Hills" reads
        // "Hills 1", or plain "Hills" if that world is a tutorial.
        std::string text = manager->GetLocalizedValueByKey(groupOf(m_titleText), info->m_Name);
        // Tutorial stages carry no number; the others count from 1.
        if (scenes->WorldTypeOf(world) != WorldType::Tutorial) text += " " + std::to_string(stage + 1);
        title->SetText(text);
    }
    if (engine::Text* name = m_nameText.get())
        name->SetText("\"" + manager->GetLocalizedValueByKey(groupOf(m_nameText), scenes->GetSceneTittle(world, stage)) + "\"");
}

void StageCompletePanelController::OnEnable() {
    m_pause.Set(0.f);
    ShowReturnIcon();
}

void StageCompletePanelController::OnDisable() { m_pause.Release(); }

void StageCompletePanelController::OnDestroy() {
    m_pause.Release();
    // Keeps a later language change from calling OnNotify on a destroyed panel.
    if (LocalizationManager* manager = LocalizationManager::sharedInstance) manager->RemoveObserver(this);
}

void StageCompletePanelController::ShowReturnIcon() {
    engine::Image* icon = m_mapButtonSprite.get();
    const Scenes* scenes = Scenes::sharedInstance;
    if (!icon || !scenes) return;
    // The icon names where the button leads: the world of the stage described, not the one that follows it.
    const bool extra = scenes->WorldTypeOf(DescribedStage().first) == WorldType::DeruzeBox;
    const engine::SpriteRef& sprite = extra ? m_deruzeSprite : m_worldSprite;
    // With no sprite set for this kind of world, the button keeps the icon it has.
    if (!sprite.empty()) icon->SetSprite(sprite);
}

void StageCompletePanelController::ShowPhotoPanel(int _option) {
    PanelsAnimation* panel = m_photoUnlockPanel.get();
    if (!panel) {
        engine::Log::Warning("StageCompletePanelController on '" + entity().name() + "': no photo-unlock panel");
        return;
    }
    if (auto* photo = panel->entity().GetComponent<PhotoUnlockPanelController>()) photo->SetOption(_option);
    panel->ShowPanel(true);
}

bool StageCompletePanelController::TakePendingPhoto(int _option) {
    Scenes* scenes = Scenes::sharedInstance;
    if (!scenes || !scenes->PhotoUnlock()) return false;
    // Cleared before the panel is looked for, so one unlock interrupts one action at most: the
    // next call finds no flag and lets its action through.
    scenes->SetPhotoUnlock(false);
    // Without a panel to show it on, the action goes on rather than leaving the player on a dead panel.
    if (!m_photoUnlockPanel) {
        engine::Log::Warning("StageCompletePanelController on '" + entity().name() + "': a photo was unlocked, but there is no panel to show it");
        return false;
    }
    ShowPhotoPanel(_option);
    return true;
}

void StageCompletePanelController::LoadNextScene() {
    Scenes* scenes = Scenes::sharedInstance;
    if (!scenes) {
        engine::Log::Warning("StageCompletePanelController: no Scenes to go on with");
        return;
    }
    // Must come before the selectors move: an interrupted call leaves them alone, so running the
    // action again after the photo advances them once, not twice.
    if (TakePendingPhoto(0)) return;
    // The flow ignores the move while a stage scene unloads; the selectors move only with a move that happens.
    if (scenes->m_Unloading) {
        engine::Log::Info("StageCompletePanelController: a stage scene is still unloading; next is ignored");
        return;
    }
    scenes->m_LastHistoryLevel += 1;
    scenes->m_LastDeruzeLevel += 1;
    // False goes on to the next stage; ReturnToMap passes true to the same call to reach the map.
    scenes->NextScene(false);
}

void StageCompletePanelController::Retry() {
    Scenes* scenes = Scenes::sharedInstance;
    if (!scenes) return;
    // An assignment rather than a step, so it can run before the photo check and again on the
    // repeated call with the same result.
    scenes->m_LastHistoryLevel = m_Level;
    if (TakePendingPhoto(1)) return;
    scenes->RetryScene();
}

// Moves the selector and loads nothing; leaving for the map is the work of ReturnToMap.
void StageCompletePanelController::ReturnMapButton() {
    if (Scenes* scenes = Scenes::sharedInstance) scenes->m_LastHistoryLevel = m_Level + 1;
}

void StageCompletePanelController::ReturnToMap() {
    if (TakePendingPhoto(2)) return;
    if (ConfirmPanelController* confirm = m_confirmPanel.get()) {
        confirm->ReturnToMap();
        return;
    }
    engine::Log::Warning("StageCompletePanelController on '" + entity().name() + "': no confirm dialog; going on to the map directly");
    if (Scenes* scenes = Scenes::sharedInstance) scenes->NextScene(true);
}

void StageCompletePanelController::FeatherAnimation() {
    // Stopped before the active check, so a call on an inactive panel still cancels the earlier
    // wait.
    m_featherCoroutine.Stop();
    if (isActiveAndEnabled()) m_featherCoroutine = StartRoutine(FeatherAnimationRoutine());
}

void StageCompletePanelController::StopFeatherAnimation() {
    m_featherCoroutine.Stop();
    m_featherCoroutine = {};
}

engine::Routine StageCompletePanelController::FeatherAnimationRoutine() {
    // Real time: the game stands still behind the panel.
    float elapsed = 0.f;
    // The test lets exactly 1 through: with frames of 0.5 s elapsed goes 0.5, 1.0, 1.5, and the
    // animator is switched on after the third.
    while (elapsed <= 1.f) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    if (engine::Animator* feather = m_featherAnimator.get()) feather->SetEnabled(true);
}

void StageCompletePanelController::PlayStageCompleteSound() {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound("EndPanel", true);
}

}  // namespace ozla
