#pragma once
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_ref.hpp"
#include "game/support/time_scale_holds.hpp"

namespace engine {
class Image;
}

namespace ozla {

class ConfirmPanelController;
class StageCompletePanelController;

/// The photo-unlock panel shown when a stage recorded a tenth story feather; it remembers which stage-complete
/// action it interrupted and carries that action out when it is closed.
class PhotoUnlockPanelController : public engine::Behaviour {
public:
    engine::Ref<StageCompletePanelController> m_stagePanel;
    engine::Ref<ConfirmPanelController> m_confirmPanel;
    /// 0 go on to the next stage, 1 retry, 2 return to the map.
    int m_option = 0;
    /// Shows the photo just unlocked: the album's photo for every ten story feathers, in order.
    engine::Ref<engine::Image> m_photoImage;
    std::vector<engine::SpriteRef> m_photoSprites;

    int Option() const { return m_option; }
    void SetOption(int _option) { m_option = _option; }
    /// Closes the panel and carries out the interrupted action.
    void Continue();

    /// The panel keeps the game paused itself: opening it over the stage panel may fade that one out.
    void OnEnable() override;
    void OnDisable() override { m_pause.Release(); }

private:
    TimeScaleHolds::Hold m_pause;
};

}  // namespace ozla
