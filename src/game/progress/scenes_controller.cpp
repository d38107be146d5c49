/*
 * Forwards a stage-end callback to the live Scenes instance; when there is none, it logs a warning
 * and leaves the progress untouched.
 */
#include "game/progress/scenes_controller.hpp"

#include "engine/core/log.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

void ScenesController::NextScenes(bool _ReturnToMap) {
    Scenes* scenes = Scenes::sharedInstance;
    if (!scenes) {
        engine::Log::Warning("ScenesController: there is no scene flow to go on with");
        return;
    }
    scenes->UpdateStagesInfo();
    scenes->NextScene(_ReturnToMap);
}

}  // namespace ozla
