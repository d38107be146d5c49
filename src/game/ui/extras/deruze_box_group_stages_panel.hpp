#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/template_ref.hpp"
#include "game/shared/shared_types.hpp"

namespace engine {
class Entity;
class Image;
class Text;
}  // namespace engine

namespace ozla {

class DeruzeBoxButtonController;
class DeruzeBoxScrollViewController;
class MapPopUpController;

/// A group of five extra-stage buttons, open once the extra feathers reach its threshold (a lace covers it before).
class DeruzeBoxGroupStagesPanel : public engine::Behaviour {
public:
    /// Template of a stage button (carries DeruzeBoxButtonController).
    engine::TemplateRef m_stageButtonPrefab;
    engine::Ref<engine::Image> m_laceImage;
    engine::Ref<engine::Text> m_totalFeathersText;
    /// Parent of the buttons; this entity when unset.
    engine::Ref<engine::Entity> m_horizontalLayout;
    std::vector<engine::Ref<DeruzeBoxButtonController>> m_buttons;
    int m_index = 0;
    engine::Ref<DeruzeBoxScrollViewController> m_parentPanel;

    int Index() const { return m_index; }
    void SetIndex(int _index) { m_index = _index; }
    /// Extra feathers this group needs: 0 for group 0, else InitialFeathers + index × FeathersFactor of its panel.
    int Threshold() const;
    /// The extra feathers collected reach the threshold.
    bool CheckIfNotLocked() const;
    void AddStageButton(int _world, int _stage, Difficulty _difficulty, const engine::Ref<MapPopUpController>& _popup);
    void RemoveStageButton(DeruzeBoxButtonController* _button);
    /// The button at `_index`, or null when there is none.
    DeruzeBoxButtonController* GetStageButton(int _index) const;
    void SetPanelParent(DeruzeBoxScrollViewController* _parent);

    void Awake() override;
    void Start() override;
};

}  // namespace ozla
