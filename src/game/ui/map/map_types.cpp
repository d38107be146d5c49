/*
 * Tells the engine's type registry about the map pop-up, the map point and the map itself. Each
 * type is added under a string name, with its fields and its callable operations tied to member
 * pointers. The three go in together, in one call, and a repeated call changes nothing.
 */
#include "game/ui/map/map_types.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"
#include "game/ui/map/map_controller.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"
#include "game/ui/map/map_stage_controller.hpp"

namespace ozla {

void RegisterMapTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The pop-up type stands for all three: it is added first below, so once it is found the
    // others have been added by the same call. A type registered here must not be added elsewhere
    // on its own, as this test would not notice it.
    if (r.Find(typeid(MapPopUpController))) return;
    using P = MapPopUpController;
    // The strings repeat the member names letter for letter, odd spellings such as m_TittleText
    // included. Renaming a member does not change its string, so the two can drift apart without a
    // compile error.
    r.AddComponent<P>("MapPopUpController")
        .Field("m_world", &P::m_world)
        .Field("m_stage", &P::m_stage)
        .Field("m_TittleText", &P::m_TittleText)
        .Field("m_abilitiesPanel", &P::m_abilitiesPanel)
        .Field("m_feather", &P::m_feather)
        .Field("m_Index", &P::m_Index)
        .Field("m_featherImage", &P::m_featherImage)
        .Field("m_VioletFeather", &P::m_VioletFeather)
        .Field("m_GreenFeather", &P::m_GreenFeather)
        .Field("m_NoFeatherImage", &P::m_NoFeatherImage)
        .Op("ShowPopUp", &P::ShowPopUp)
        .Op("LoadScene", &P::LoadScene);

    using S = MapStageController;
    // LoadPopUp is the point's one registered operation, which lets its button be bound to it.
    // SetValues and MarkerLabel are left out and are called from C++.
    r.AddComponent<S>("MapStageController")
        .Field("m_StageNumber", &S::m_StageNumber)
        .Field("m_featherImage", &S::m_featherImage)
        .Field("m_particles", &S::m_particles)
        .Field("m_Index", &S::m_Index)
        .Field("m_isUnlock", &S::m_isUnlock)
        .Field("m_isPassed", &S::m_isPassed)
        .Field("m_isCollectableObtained", &S::m_isCollectableObtained)
        .Field("m_world", &S::m_world)
        .Field("m_stage", &S::m_stage)
        .Field("m_popup", &S::m_popup)
        .Op("LoadPopUp", &S::LoadPopUp);

    using M = MapController;
    r.AddComponent<M>("MapController")
        .Field("m_rockImage", &M::m_rockImage)
        .Field("m_rockNoTouchPanel", &M::m_rockNoTouchPanel)
        .Field("m_stagePointTemplate", &M::m_stagePointTemplate)
        .Field("m_markerPointTemplate", &M::m_markerPointTemplate)
        .Field("m_popup", &M::m_popup)
        .Field("m_mapStagesPoints", &M::m_mapStagesPoints)
        .Field("m_scrollRect", &M::m_scrollRect)
        .Field("m_cloudsAnimators", &M::m_cloudsAnimators)
        .Field("m_timeToStartDissapear", &M::m_timeToStartDissapear)
        .Field("m_timeToDissapear", &M::m_timeToDissapear)
        .Field("m_MapTransform", &M::m_MapTransform)
        .Field("m_Selector", &M::m_Selector)
        .Field("m_LevelWithSelector", &M::m_LevelWithSelector)
        .Field("m_selectorBias", &M::m_selectorBias)
        .Field("m_topInset", &M::m_topInset)
        .Field("m_initialValue", &M::m_initialValue)
        .Field("m_finalValue", &M::m_finalValue)
        .Op("ActiveReturnMapAnimation", &M::ActiveReturnMapAnimation);
}

}  // namespace ozla
