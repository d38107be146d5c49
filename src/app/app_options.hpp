#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ozla {

/// The command line of `ozla`.
struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string scene;
    int stageWorld = -1;
    int stageIndex = -1;
    int frames = -1;  // -1: until quit
    std::string dataDir;
    std::string assetsDir;
    std::string replay;
    std::string record;
    std::string lang;
    std::string statsFile;  // --stats: per-frame timings
    std::vector<std::pair<int, std::string>> screenshots;  // frame, file
    int width = 0, height = 0;                             // window or offscreen size; 0: the default
    std::optional<bool> touchUi;
    std::vector<std::pair<int, std::string>> uiDumps;  // frame, file
    std::string traceFile;
    bool printSave = false;
    /// Shows the developer overlay from the first frame (F3 toggles it).
    bool debugOverlay = false;
    std::string seedSave;
    std::string autopilot;  // --autopilot: a plan file
};

/// Parses argv; on a bad argument answers nullopt and sets `_error`.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& _args, std::string& _error);
std::string AppUsage();

}  // namespace ozla
