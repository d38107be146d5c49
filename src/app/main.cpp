#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/statistics.hpp"
#include "game/game_types.hpp"

namespace {

int Run(const ozla::AppOptions& _o) {
    engine::EngineConfig config;
    config.headless = _o.headless;
    config.lockstep = _o.headless;
    config.assetPath = _o.assetsDir;
    config.dataPath = _o.dataDir;
    if (!config.assetPath.empty() && !engine::FileSystem::IsDirectory(config.assetPath)) {
        std::fprintf(stderr, "ozla: asset folder '%s' does not exist\n", config.assetPath.c_str());
        return 1;
    }
    ozla::RegisterAllTypes();
    engine::Engine engine(config);
    engine::Statistics::Set(std::make_unique<engine::JsonLinesStatistics>(engine.files().dataPath() + "/statistics.jsonl"));
    if (_o.touchUi) engine::Application::SetTouchUi(*_o.touchUi);

    std::string scene = _o.scene;
    if (scene.empty()) scene = engine.scenes().NameOfBuildIndex(0);
    if (scene.empty()) {
        std::fprintf(stderr, "ozla: no scene given and no build list in %s\n", engine.files().assetPath().c_str());
        return 1;
    }
    if (!engine.scenes().LoadScene(scene)) {
        std::fprintf(stderr, "ozla: scene '%s' not found\n", scene.c_str());
        return 1;
    }

    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; _o.frames < 0 || frame < _o.frames; ++frame) {
        if (engine::Application::quitRequested()) break;
        const auto now = std::chrono::steady_clock::now();
        engine.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ozla::ParseAppOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "ozla: %s\n%s", error.c_str(), ozla::AppUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ozla::AppUsage().c_str(), stdout);
        return 0;
    }
    try {
        return Run(*options);
    } catch (const std::exception& _e) {
        engine::Log::Error(std::string("fatal: ") + _e.what());
        return 1;
    }
}
