/*
 * Forwards a sound name to the shared manager as an effect, never as voice.
 */
#include "game/audio/sound_manager_controller.hpp"

#include "game/audio/sound_manager.hpp"

namespace ozla {

void SoundManagerController::PlaySound(const std::string& _Name) {
    if (SoundManager::SharedInstance) SoundManager::SharedInstance->PlaySound(_Name, true);
}

}  // namespace ozla
