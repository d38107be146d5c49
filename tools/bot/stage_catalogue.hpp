#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ozla::bot {

/// One stage of the world catalogue.
struct StageEntry {
    int world = 0;
    int stage = 0;
    /// Scene name from the build list ("Stage_1_0", "Tutorial1_1").
    std::string scene;
    /// "Tutorial", "History" or "DeruzeBox".
    std::string worldType;
};

/// Reads the catalogue (the Scenes component of "ThingsToLoad") and the build list of an asset folder as plain JSON,
/// without an engine. Empty (with `_error` set) when either is missing or malformed.
std::vector<StageEntry> ReadCatalogue(const std::string& _assetsDir, std::string& _error);

/// The asset folder a run uses: `_given` when set, else "assets" beside the running executable.
std::string ResolveAssetsDir(const std::string& _given);

/// The stored solution of a stage for a goal name: `<dir>/<scene>.<goal>.replay`.
std::string SolutionPath(const std::string& _solutionsDir, const std::string& _scene, const std::string& _goal);

/// Whether the stage scene holds a feather (a RecolectablePluma component anywhere, templates included by name).
/// nullopt when the scene file cannot be read.
std::optional<bool> SceneHasFeather(const std::string& _assetsDir, const std::string& _scene);

}  // namespace ozla::bot
