#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/template_ref.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class Entity;
class ScrollRect;
}  // namespace engine

namespace ozla {

class DeruzeBoxButtonController;
class DeruzeBoxGroupStagesPanel;
class MapPopUpController;

/// One difficulty's panel: builds a group of five buttons per five stages of its extra-stage world and opens the
/// scroll view on the stage last played.
class DeruzeBoxScrollViewController : public engine::Behaviour {
public:
    /// Template of a group (carries DeruzeBoxGroupStagesPanel).
    engine::TemplateRef m_groupStagesPrefab;
    engine::Ref<MapPopUpController> m_popup;
    Difficulty m_difficulty = Difficulty::easy;
    /// Found among the parents before the first frame.
    engine::Ref<engine::ScrollRect> m_scrollRect;
    int m_initialFeathers = 0;
    int m_feathersFactor = 1;
    int m_ActualGroup = 0;
    int m_ActualStage = 0;
    std::vector<engine::Ref<DeruzeBoxGroupStagesPanel>> m_groupStagesPanel;

    int InitialFeathers() const { return m_initialFeathers; }
    int FeathersFactor() const { return m_feathersFactor; }
    /// The button of stage `_stage` within group `_group`, or null.
    DeruzeBoxButtonController* GetButton(int _group, int _stage) const;

    /// Opens the scroll view on the extra stage last played (Scenes.m_LastDeruzeLevel, then reset to 0): the
    /// nearest selectable stage at or below it, else the top.
    void ResetSelector();

    void Start() override;
    /// Keeps a stage button that keys or a pad selected inside the view.
    void LateUpdate() override;

private:
    void Build();
    void ScrollToShow(const engine::Entity& _button);
    const engine::Entity* m_lastSelected = nullptr;
    bool m_built = false;
};

}  // namespace ozla
