/*
 * Starts a named scene, loading the managers' scene ahead of it when the target relies on them,
 * and turns a failed load into a message for the caller.
 */
#include "app/scene_start.hpp"

#include "engine/core/engine.hpp"
#include "engine/io/file_system.hpp"

namespace ozla {

bool LoadSceneWithManagers(engine::Engine& _engine, const std::string& _name, std::string& _error) {
    engine::SceneManager& scenes = _engine.scenes();
    const int index = scenes.BuildIndexOf(_name);
    // Index 0 is the first scene and a negative index means unlisted, so both skip the extra load,
    // while a scene at index 3 gets it.
    const bool needsManagers = index > 0 && _name != kManagersScene && scenes.BuildIndexOf(kManagersScene) >= 0;
    if (needsManagers && !scenes.LoadScene(kManagersScene)) {
        _error = "scene '" + _name + "' needs the managers of \"" + kManagersScene + "\", which could not be loaded";
        return false;
    }
    if (!scenes.LoadScene(_name)) {
        if (engine::FileSystem::Exists(_engine.files().AssetFile("scenes/" + _name + ".scene.json")))
            _error = "scene '" + _name + "' cannot be loaded (see the log above)";
        else
            _error = "scene '" + _name + "' not found";
        return false;
    }
    return true;
}

}  // namespace ozla
