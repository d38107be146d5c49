#pragma once
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "game/support/time_scale_holds.hpp"

namespace engine {
class Slider;
}

namespace ozla {

/// The options panel's music and sound volume sliders: applies their values, plays a throttled feedback sound while
/// they move, stops the game while the panel is open and stores both volumes when it closes.
class OptionsMusicSoundController : public engine::Behaviour {
public:
    /// Either slider may be absent.
    engine::Ref<engine::Slider> m_musicSlider;
    engine::Ref<engine::Slider> m_soundSlider;
    /// Set by the first change call of the slider concerned (that call stays silent).
    bool m_FirstimeSound = false;
    bool m_FirstimeMusic = false;
    /// Least real time in seconds between two change calls that may play feedback.
    float m_MinTimeBetweenSounds = 0.01f;
    /// Real time of the last change call. Kept in double so the interval stays exact after hours of play.
    double m_LastTime = 0.0;

    /// Applies the music slider's value as the music volume.
    void UpdateMusicValue();
    /// Applies the sound slider's value as the sound volume.
    void UpdateSoundValue();
    /// Plays "VolumeFeedback" at the music volume (`_UseMusicManagerVolume`) or the sound volume, unless this is the
    /// slider's first change or the last change call was less than m_MinTimeBetweenSounds ago.
    void PlayChangeSound(bool _UseMusicManagerVolume);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TimeScaleHolds::Hold m_pauseHold;
};

}  // namespace ozla
