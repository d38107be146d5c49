#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/app_runtime.hpp"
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
        // Written before the game starts; SeedSave holds the data folder's lock while it writes and lets it go
        // before the game takes it (a second lock here would refuse the seed as "another Ozla").
        if (!options->seedSave.empty())
            if (const int code = ozla::SaveTools::SeedSave(*options)) return code;
        if (options->printSave) return ozla::SaveTools::PrintSave(*options);
        return ozla::RunApp(*options);
    } catch (const std::exception& _e) {
        engine::Log::Error(std::string("fatal: ") + _e.what());
        return ozla::kExitFailure;
    }
}
