#include "app/scene_start.hpp"

#include "engine/core/engine.hpp"

namespace ozla {

bool LoadSceneWithManagers(engine::Engine& _engine, const std::string& _name, std::string& _error) {
    engine::SceneManager& scenes = _engine.scenes();
    const int index = scenes.BuildIndexOf(_name);
    const bool needsManagers = index > 0 && _name != kManagersScene && scenes.BuildIndexOf(kManagersScene) >= 0;
    if (needsManagers && !scenes.LoadScene(kManagersScene)) {
        _error = "scene '" + _name + "' needs the managers of \"" + kManagersScene + "\", which could not be loaded";
        return false;
    }
    if (!scenes.LoadScene(_name)) {
        _error = "scene '" + _name + "' not found";
        return false;
    }
    return true;
}

}  // namespace ozla
