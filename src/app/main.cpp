#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/app_runtime.hpp"
#include "app/data_folder.hpp"
#include "app/exit_codes.hpp"
#include "app/save_tools.hpp"
#include "engine/core/log.hpp"
#include "engine/io/file_system.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ozla::ParseAppOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "ozla: %s\n%s", error.c_str(), ozla::AppUsage().c_str());
        return ozla::kExitUsage;
    }
    if (options->help) {
        std::fputs(ozla::AppUsage().c_str(), stdout);
        return ozla::kExitOk;
    }
    try {
        if (!options->seedSave.empty()) {
            // Written before the game starts, so under the data folder's lock like the game's own writes; the lock
            // is let go before the game takes it.
            ozla::DataFolder lock;
            std::string why;
            if (!lock.Open(engine::FileSystem(options->assetsDir, options->dataDir).dataPath(), why)) {
                std::fprintf(stderr, "ozla: %s\n", why.c_str());
                return ozla::kExitFailure;
            }
            if (const int code = ozla::SaveTools::SeedSave(*options)) return code;
        }
        if (options->printSave) return ozla::SaveTools::PrintSave(*options);
        return ozla::RunApp(*options);
    } catch (const std::exception& _e) {
        engine::Log::Error(std::string("fatal: ") + _e.what());
        return ozla::kExitFailure;
    }
}
