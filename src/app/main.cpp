#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/app_runtime.hpp"
#include "app/exit_codes.hpp"
#include "app/save_tools.hpp"
#include "engine/core/log.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded images are megabytes each and freed as soon as GL has its copy. Left to itself glibc raises its
    // mmap threshold after the first such free and keeps every later image in the heap, resident for the rest
    // of the run (40 MB on a stage); a fixed threshold hands them back to the system when they are freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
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
