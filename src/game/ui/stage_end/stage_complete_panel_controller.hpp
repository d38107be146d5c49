#pragma once
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite_ref.hpp"
#include "game/shared/observer.hpp"
#include "game/support/time_scale_holds.hpp"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace ozla {

class ConfirmPanelController;
class PanelsAnimation;

/// The panel that names a stage: after its exit (the stage just passed, with next / retry / map) or on the pause
/// screen (the stage being played). The game stands still while it is up. Refills its texts on a language change.
class StageCompletePanelController : public Observer {
public:
    /// World name and stage number; its LocalizationText gives the table group.
    engine::Ref<engine::Text> m_titleText;
    /// Stage title in double quotes; its LocalizationText gives the table group.
    engine::Ref<engine::Text> m_nameText;
    /// True: describes the stage being played; false: the stage just passed.
    bool m_isPausePanel = false;
    engine::Ref<engine::Image> m_mapButtonSprite;
    engine::SpriteRef m_worldSprite;
    engine::SpriteRef m_deruzeSprite;
    engine::Ref<engine::Animator> m_featherAnimator;
    engine::Ref<PanelsAnimation> m_photoUnlockPanel;
    engine::Ref<ConfirmPanelController> m_confirmPanel;
    /// The map selector as it was when the panel started.
    int m_Level = -1;

    void LoadNextScene();
    void Retry();
    void ReturnToMap();
    /// The map opens with its selector on the story stage after the one the panel started on.
    void ReturnMapButton();
    /// Opens the photo-unlock panel over this one, remembering which action (0 next, 1 retry, 2 map) it interrupted.
    void ShowPhotoPanel(int _option);
    /// Starts (or restarts) the wait of a second of real time after which the feather animator is switched on.
    void FeatherAnimation();
    void StopFeatherAnimation();
    void PlayStageCompleteSound();

    /// (world, stage) the panel describes.
    std::pair<int, int> DescribedStage() const;

    void OnNotify() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FillTexts();
    // Consumes a pending photo unlock by showing its panel for `_option`; false when there is none (or no panel).
    bool TakePendingPhoto(int _option);
    void ShowReturnIcon();
    engine::Routine FeatherAnimationRoutine();

    engine::RoutineHandle m_featherCoroutine;
    TimeScaleHolds::Hold m_pause;
};

}  // namespace ozla
