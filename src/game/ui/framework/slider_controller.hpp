#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Animator;
class Button;
class Slider;
}  // namespace engine

namespace ozla {

class OptionsMusicSoundController;

/// A music or sound volume slider of the options panel. Hidden until its option entry opens it; while open the
/// back shortcut of the menu is suspended, accept or back close it (after 0.5 s of real time, while its
/// animation plays "FadeOut") and give the selection back to the entry; closing stores the value in the save.
class SliderController : public engine::Behaviour {
public:
    bool m_isMusicVolume = true;
    /// A slider laid out on its panel (the stage's options) rather than opened by an option entry: it stays shown,
    /// leaves the back input and the selection to its panel, and moves with the usual slider input.
    bool m_alwaysShown = false;
    engine::Ref<engine::Slider> m_slider;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<OptionsMusicSoundController> m_mainPanel;
    engine::RoutineHandle m_sliderCoroutine;

    /// Opens or closes the slider (bound to the option entry's click).
    void ShowSlider();
    /// Sends the slider's value to the music or sound manager (bound to the slider's value changes).
    void UpdateMusicValue();
    /// Makes `_button` the selection (and the first selected).
    void SelectButton(engine::Button* _button);
    void StopSliderCoroutine();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine ShowSliderCoroutine();
    float InitVolume() const;
    bool m_opened = false;
};

}  // namespace ozla
