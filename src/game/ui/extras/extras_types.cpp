/*
 * Binds the names of the extra-stage components, their fields and their callable operations to the
 * C++ members in the engine's type registry. Several registered fields are also written by the
 * components at run time, so a value set through the registry does not always last.
 */
#include "game/ui/extras/extras_types.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/extras/deruze_box_button_controller.hpp"
#include "game/ui/extras/deruze_box_difficulty_controller.hpp"
#include "game/ui/extras/deruze_box_group_stages_panel.hpp"
#include "game/ui/extras/deruze_box_scroll_view_controller.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"

namespace ozla {

// Has to run before anything looks these types up by name. The strings are separate from the
// identifiers, so renaming a C++ member does not change its registered name.
void RegisterExtrasTypes() {
    auto& r = engine::TypeRegistry::Get();
    // The numbers carry meaning elsewhere: the difficulty controller switches on them to find a
    // panel, and the scroll view counts extra worlds with them. So middle, 1, means the middle
    // panel and the second extra world in the list.
    r.AddEnum<Difficulty>({{"easy", 0}, {"middle", 1}, {"hard", 2}});
    using B = DeruzeBoxButtonController;
    // The stage-button template must carry this component, or AddStageButton logs an error and
    // discards the copy.
    r.AddComponent<B>("DeruzeBoxButtonController")
        .Field("m_buttonEasySprite", &B::m_buttonEasySprite)
        .Field("m_buttonMiddleSprite", &B::m_buttonMiddleSprite)
        .Field("m_buttonHardSprite", &B::m_buttonHardSprite)
        .Field("m_disabledSprite", &B::m_disabledSprite)
        .Field("m_stageText", &B::m_stageText)
        .Field("m_sprite", &B::m_sprite)
        .Field("m_featherImage", &B::m_featherImage)
        .Field("m_Selector", &B::m_Selector)
        .Field("m_stage", &B::m_stage)
        .Field("m_world", &B::m_world)
        .Field("m_popup", &B::m_popup)
        .Field("m_difficulty", &B::m_difficulty)
        .Field("m_isUnlock", &B::m_isUnlock)
        .Field("m_isPassed", &B::m_isPassed)
        .Field("m_isCollectableObtained", &B::m_isCollectableObtained)
        .Field("m_Selectable", &B::m_Selectable)
        .Op("LoadPopUp", &B::LoadPopUp);
    using G = DeruzeBoxGroupStagesPanel;
    // For groups created by the scroll view, m_index and m_parentPanel are overwritten right after
    // creation, and Awake empties m_buttons.
    r.AddComponent<G>("DeruzeBoxGroupStagesPanel")
        .Field("m_stageButtonPrefab", &G::m_stageButtonPrefab)
        .Field("m_laceImage", &G::m_laceImage)
        .Field("m_totalFeathersText", &G::m_totalFeathersText)
        .Field("m_horizontalLayout", &G::m_horizontalLayout)
        .Field("m_buttons", &G::m_buttons)
        .Field("m_index", &G::m_index)
        .Field("m_parentPanel", &G::m_parentPanel);
    using S = DeruzeBoxScrollViewController;
    // The two feather values set the thresholds of all groups in the panel. m_scrollRect is
    // searched for among the parents only when unset. m_groupStagesPanel should start empty,
    // because Build appends to it and GetButton counts from its first entry. ResetSelector writes
    // m_ActualGroup and m_ActualStage as results.
    r.AddComponent<S>("DeruzeBoxScrollViewController")
        .Field("m_groupStagesPrefab", &S::m_groupStagesPrefab)
        .Field("m_popup", &S::m_popup)
        .Field("m_difficulty", &S::m_difficulty)
        .Field("m_scrollRect", &S::m_scrollRect)
        .Field("m_initialFeathers", &S::m_initialFeathers)
        .Field("m_feathersFactor", &S::m_feathersFactor)
        .Field("m_ActualGroup", &S::m_ActualGroup)
        .Field("m_ActualStage", &S::m_ActualStage)
        .Field("m_groupStagesPanel", &S::m_groupStagesPanel)
        .Op("ResetSelector", &S::ResetSelector);
    using D = DeruzeBoxDifficultyController;
    // Start replaces the three scroll view references with what it finds in the panels.
    // SelectPanel is overloaded, so the cast is needed to name the version taking an int.
    r.AddComponent<D>("DeruzeBoxDifficultyController")
        .Field("m_easyPanel", &D::m_easyPanel)
        .Field("m_middlePanel", &D::m_middlePanel)
        .Field("m_hardPanel", &D::m_hardPanel)
        .Field("m_easyTBG", &D::m_easyTBG)
        .Field("m_middleTBG", &D::m_middleTBG)
        .Field("m_hardTBG", &D::m_hardTBG)
        .Field("m_UpArrow", &D::m_UpArrow)
        .Field("m_DownArrow", &D::m_DownArrow)
        .Field("m_animtedArrows", &D::m_animtedArrows)
        .Field("m_timeToStartDisappear", &D::m_timeToStartDisappear)
        .Field("m_timeToDisappear", &D::m_timeToDisappear)
        .Field("m_timer", &D::m_timer)
        .Field("m_showArrows", &D::m_showArrows)
        .Field("m_LengthDif", &D::m_LengthDif)
        .Field("m_index", &D::m_index)
        .Op("SelectPanel", static_cast<void (D::*)(int)>(&D::SelectPanel))
        .Op("IncreaseDifficulty", &D::IncreaseDifficulty);
}

}  // namespace ozla
