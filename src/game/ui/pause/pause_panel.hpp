#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/support/time_scale_holds.hpp"

namespace engine {
class Entity;
class Text;
}  // namespace engine

namespace ozla {

class AbilitiesPanelController;

/// The pause screen's title (world and stage) and icons. Showing it pauses the game: it holds time scale 0 while
/// it is active.
class PausePanel : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> m_pauseIcon;
    engine::Ref<engine::Entity> m_featherIcon;
    engine::Ref<AbilitiesPanelController> m_IconsPanel;
    engine::Ref<engine::Text> m_titleText;

    /// The title for stage (`_world`, `_stage`): the world's name localized in group `_group`, with " N"
    /// (1-based stage) outside the tutorial worlds. Empty without a Scenes instance or outside the catalogue.
    static std::string Title(int _world, int _stage, int _group);

    /// Lets go of the pause this screen holds (it is leaving: its fade-out must not keep the game paused).
    void ReleasePause() { m_pauseHold.Release(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TimeScaleHolds::Hold m_pauseHold;
};

}  // namespace ozla
