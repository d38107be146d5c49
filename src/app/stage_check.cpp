/*
 * Decides whether a started stage can be played, going from the current build index to the loaded
 * scene and then to the tagged player. A problem is put into one sentence, which serves the log,
 * the failure report and the decision to quit.
 */
#include "app/stage_check.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/screen.hpp"
#include "game/progress/scenes.hpp"

namespace ozla {

bool CheckStagePlayable(engine::Engine& _engine, int _world, int _stage) {
    const std::string stage = "stage " + std::to_string(_world) + " " + std::to_string(_stage);
    std::string why;
    // Without a Scenes instance the index stays -1, which skips the scene lookup and ends in the
    // "did not load" branch.
    const int index = Scenes::sharedInstance ? Scenes::sharedInstance->m_ActualScene : -1;
    const engine::Scene* scene = index >= 0 ? _engine.scenes().GetSceneByBuildIndex(index) : nullptr;
    if (!scene || !scene->isLoaded()) {
        const std::string name = _engine.scenes().NameOfBuildIndex(index);
        why = stage + " cannot be played: its scene " + (name.empty() ? "(build index " + std::to_string(index) + ")" : "'" + name + "'") +
              " did not load";
    } else if (!_engine.FindWithTag("Player")) {
        why = stage + " cannot be played: the heroine is not in the stage (check the stage scene and templates/heroine.json)";
    }
    if (why.empty()) return true;
    engine::Log::Error(why);
    engine::Application::ReportFailure(why);
    engine::Application::Quit();
    return false;
}

}  // namespace ozla
