/*
 * Fills and shows the pop-up for one stage and enters that stage when accepted. SetValues stores
 * the world and stage and derives title, abilities and feather from the catalogue, the language
 * tables and the save. LoadScene later uses the stored pair, so SetValues has to come first. It
 * also leaves the point's index in the shared Scenes object, where the map looks for it when it is
 * built again.
 */
#include "game/ui/map/map_pop_up_controller.hpp"

#include <string>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/shared_instance.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"

namespace ozla {

MapPopUpController* MapPopUpController::sharedInstance = nullptr;

namespace {

void PlayPopUpSound(const char* _name) {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound(_name, true);
}

}  // namespace

MapPopUpController* MapPopUpController::Shared() {
    return sharedInstance && sharedInstance->IsAlive() ? sharedInstance : nullptr;
}

void MapPopUpController::Awake() {
    // The pop-up belongs to its screen: it goes with the scene, and a second one takes its entity with it.
    ClaimSharedInstance(sharedInstance, *this, {.persist = false, .removeEntity = true});
}

void MapPopUpController::OnDestroy() { ReleaseSharedInstance(sharedInstance, *this); }

void MapPopUpController::SetValues(int _world, int _stage) {
    m_world = _world;
    m_stage = _stage;
    const Scenes* scenes = Scenes::sharedInstance;
    const WorldInfo* world = scenes ? scenes->GetWorld(_world) : nullptr;
    if (!world) engine::Log::Warning("MapPopUpController: world " + std::to_string(_world) + " is not in the catalogue");
    // A world missing from the catalogue counts as a tutorial, so it gets no stage number and no
    // feather. It also means that world is not null wherever tutorial is false, which the feather
    // code below relies on.
    const bool tutorial = !world || world->worldType() == WorldType::Tutorial;

    if (engine::Text* title = m_TittleText.get()) {
        int group = 0;
        if (LocalizationText* binding = title->GetComponent<LocalizationText>()) {
            group = binding->Group();
            // The title is composed here; the binding's own fill (by position at its start, by key on a new
            // table) would put back a bare entry.
            binding->SetLocalizeOnStart(false);
            if (world) binding->SetKey(world->name());
        }
        std::string text;
        if (world) {
            const LocalizationManager* tables = LocalizationManager::sharedInstance;
            // Without language tables the world's raw name is shown.
            text = tables ? tables->GetLocalizedValueByKey(group, world->name()) : world->name();
        }
        // Stages count from zero, so stage 2 shows as 3.
        if (!tutorial) text += " " + std::to_string(_stage + 1);
        title->SetText(text);
    }

    AbilitiesPanelController* abilities = m_abilitiesPanel.get();
    if (abilities) abilities->ShowAbilities(_world, _stage);
    // Hidden only for a tutorial that is world 0; other tutorial worlds keep the panel.
    if (abilities) abilities->entity().SetActive(!tutorial || _world != 0);
    if (engine::Entity* feather = m_feather.get()) feather->SetActive(!tutorial);
    if (engine::Image* image = m_featherImage.get(); image && !tutorial) {
        const bool taken = AutoSaveController::SharedInstance().GetStageCollectableInfo(_world, _stage);
        const engine::SpriteRef& look = !taken ? m_NoFeatherImage : world->worldType() == WorldType::History ? m_VioletFeather : m_GreenFeather;
        // An unset look leaves the current sprite in place.
        if (!look.empty()) image->SetSprite(look);
    }
}

void MapPopUpController::ShowPopUp(bool _value) {
    PlayPopUpSound(_value ? "PCMoveCursor" : "Cancel");
    entity().SetActive(_value);
}

void MapPopUpController::LoadScene() {
    if (Scenes* scenes = Scenes::sharedInstance) {
        // Stored before the load starts. With m_Index at -1, the map ignores it and keeps its
        // usual opening position.
        scenes->m_LastHistoryLevel = m_Index;
        scenes->m_LastDeruzeLevel = m_stage;
        scenes->SetShowDissolvePanel(true);
    }
    PlayPopUpSound("Accept");
    DissolvePanelController::LoadWorldCovered(m_world, m_stage, {}, true);
}

}  // namespace ozla
