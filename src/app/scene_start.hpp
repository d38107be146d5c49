#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace ozla {

/// The scene whose entities carry the game's persistent managers.
inline constexpr const char* kManagersScene = "ThingsToLoad";

/// Loads `_name` in place of every scene. A scene of the build list other than the first one (which brings the
/// managers up itself) and the managers' own scene gets "ThingsToLoad" loaded first, so it finds its save,
/// texts and sounds as it would after the loading screen. Scenes outside the build list load alone.
/// Answers false, with the reason in `_error`, when either scene cannot be loaded.
bool LoadSceneWithManagers(engine::Engine& _engine, const std::string& _name, std::string& _error);

}  // namespace ozla
