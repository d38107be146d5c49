/*
 * Turns requests for music into events on the shared manager's queue, and does nothing without a
 * manager.
 */
#include "game/audio/music_manager_controller.hpp"

#include "game/audio/music_manager.hpp"

namespace ozla {

void MusicManagerController::StartTheme(const std::string& m_Name) {
    MusicManager* mm = MusicManager::sharedInstance;
    if (!mm) return;
    if (mm->isPlaying()) {
        if (mm->actualTheme() == mm->GetTheme(m_Name)) return;
        mm->AddEvent(MusicEventTypes::FADE_OUT, "", false, 2.0f, 0.f, true, false);
        // The wait runs on game time, unlike the fade: at time scale 0 the old theme still fades,
        // but the new one is held back.
        mm->AddEvent(MusicEventTypes::WAIT, "", false, 2.5f, 0.7f, false, true);
    }
    mm->AddEvent(MusicEventTypes::PLAY, m_Name, true, 0.f, mm->m_InitVolume, false, true);
}

void MusicManagerController::FadeDownActualTheme() {
    MusicManager* mm = MusicManager::sharedInstance;
    if (!mm || !mm->isPlaying()) return;
    mm->AddEvent(MusicEventTypes::FADE_OUT, "", false, 2.0f, 0.f, true, false);
}

}  // namespace ozla
