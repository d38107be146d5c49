/*
 * Carries the volumes between the sliders, the music and sound managers and the save store. Start
 * copies the current settings into the sliders, the update calls write slider values back to the
 * managers, and closing the panel hands both values to the store. A missing slider or manager is
 * skipped.
 */
#include "game/audio/options_music_sound_controller.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace ozla {

void OptionsMusicSoundController::Start() {
    if (engine::Slider* s = m_musicSlider.get())
        if (MusicManager::sharedInstance) s->SetValue(MusicManager::sharedInstance->m_InitVolume);
    if (engine::Slider* s = m_soundSlider.get())
        if (SoundManager::SharedInstance) s->SetValue(SoundManager::SharedInstance->m_InitVolume);
}

void OptionsMusicSoundController::UpdateMusicValue() {
    if (MusicManager::sharedInstance && m_musicSlider) MusicManager::sharedInstance->ChangeVolume(m_musicSlider->value(), 0.f);
}

void OptionsMusicSoundController::UpdateSoundValue() {
    if (SoundManager::SharedInstance && m_soundSlider) SoundManager::SharedInstance->ChangeVolume(m_soundSlider->value());
}

// The game stands still while the options are open. A hold, not a set scale: closing them under the pause
// screen must leave the game paused.
void OptionsMusicSoundController::OnEnable() { m_pauseHold.Set(0.f); }

void OptionsMusicSoundController::OnDisable() {
    m_pauseHold.Release();
    AutoSaveController& store = AutoSaveController::SharedInstance();
    if (engine::Slider* s = m_musicSlider.get()) store.UpdateMusicVolumeInfo(s->value(), true);
    if (engine::Slider* s = m_soundSlider.get()) store.UpdateSoundVolumeInfo(s->value(), true);
}

void OptionsMusicSoundController::PlayChangeSound(bool _UseMusicManagerVolume) {
    // Real time, because the open panel holds the time scale at 0 and an interval measured in game
    // time would not pass.
    const double now = engine::Time::unscaledTime();
    // Both sliders share this interval. With 0.01 s, calls at 5.000, 5.004 and 5.012 s give at
    // most one sound: the third comes only 0.008 s after the silent second.
    if (now - m_LastTime >= m_MinTimeBetweenSounds) {
        SoundManager* sm = SoundManager::SharedInstance;
        if (_UseMusicManagerVolume) {
            if (m_FirstimeMusic) {
                if (sm && MusicManager::sharedInstance) MusicManager::sharedInstance->PlaySound(sm->GetClip("VolumeFeedback"));
            } else {
                // Set only by a call that passed the interval check, so a throttled call does not
                // use up the slider's silent first one.
                m_FirstimeMusic = true;
            }
        } else {
            if (m_FirstimeSound) {
                if (sm) sm->PlaySound("VolumeFeedback", true);
            } else {
                m_FirstimeSound = true;
            }
        }
    }
    // Every call restarts the interval, a silent one too.
    m_LastTime = now;
}

}  // namespace ozla
