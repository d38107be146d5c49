#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/app_runtime.hpp"
#include "app/exit_codes.hpp"
#include "app/save_tools.hpp"
#include "engine/core/log.hpp"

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
        // Seeding validates the document, then writes it under the data folder's lock and lets the lock go before
        // the game takes it.
        if (!options->seedSave.empty())
            if (const int code = ozla::SaveTools::SeedSave(*options)) return code;
        if (options->printSave) return ozla::SaveTools::PrintSave(*options);
        return ozla::RunApp(*options);
    } catch (const std::exception& _e) {
        engine::Log::Error(std::string("fatal: ") + _e.what());
        return ozla::kExitFailure;
    }
}
