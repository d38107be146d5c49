/*
 * Fills in one point of the world map and opens the pop-up for it. SetValues stores the state it
 * is given and sets the point's particles, feather and label to match. LoadPopUp later reads the
 * stored world, stage and pop-up, so SetValues has to come first.
 */
#include "game/ui/map/map_stage_controller.hpp"

#include <string>

#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"

namespace ozla {

const char* MapStageController::MarkerLabel(int _world) {
    switch (_world) {
        case 0: return "T";
        case 2: return "I";
        case 4: return "II";
        case 7: return "III";
        case 10: return "IV";
        case 12: return "V";
        // SetValues leaves the label's text as it was when it gets null here.
        default: return nullptr;
    }
}

void MapStageController::SetValues(bool _isUnlock, bool _isPassed, bool _isCollectableObtained, int _world, int _stage,
                                   MapPopUpController* _popup, int _stageNumber, bool _history) {
    m_isUnlock = _isUnlock;
    m_isPassed = _isPassed;
    m_isCollectableObtained = _isCollectableObtained;
    m_world = _world;
    m_stage = _stage;
    m_popup = _popup;
    // This only switches off: an unlocked point keeps the active state its entity already had.
    if (!_isUnlock) entity().SetActive(false);

    engine::ParticleSystem* particles = m_particles.get();
    engine::Image* feather = m_featherImage.get();
    if (_isPassed) {
        if (particles) particles->entity().SetActive(false);
        if (feather) feather->entity().SetActive(_isCollectableObtained);
    } else {
        // A point not yet passed hides its feather even if the collectable flag is set, and its
        // particles run only when it is unlocked.
        if (particles) particles->entity().SetActive(_isUnlock);
        if (feather) feather->entity().SetActive(false);
    }

    if (engine::Text* label = m_StageNumber.get()) {
        if (!_history) label->SetText(std::to_string(_stageNumber));
        else if (const char* numeral = MarkerLabel(_world)) label->SetText(numeral);
    }
}

void MapStageController::LoadPopUp() {
    MapPopUpController* popup = m_popup.get();
    if (!popup) {
        engine::Log::Warning("MapStageController on '" + entity().name() + "': no pop-up to open");
        return;
    }
    // Stage and index go in before ShowPopUp, so both are in place when the pop-up opens.
    popup->SetValues(m_world, m_stage);
    popup->m_Index = m_Index;
    popup->ShowPopUp(true);
}

}  // namespace ozla
