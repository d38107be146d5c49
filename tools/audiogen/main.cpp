// Synthesises the game's music and sound effects into the build's asset folder:
//   ozla-audiogen OUTPUT_ASSET_DIR [--threads N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "generator.hpp"

// Exits with 2 for wrong arguments, 1 when a file failed and 0 on success, so a build step can
// tell them apart.
int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--threads")) {
        std::fprintf(stderr, "usage: ozla-audiogen ASSET_DIR [--threads N]\n");
        return 2;
    }
    // atoi answers 0 for text that is not a number, and GenerateAll takes anything below 1 as one
    // worker per core.
    const int threads = argc == 4 ? std::atoi(argv[3]) : 0;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = audiogen::GenerateAll(argv[1], threads);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ozla-audiogen: %zu files in %.1f s\n", audiogen::AssetPaths().size(), secs);
    if (!ok) std::fprintf(stderr, "ozla-audiogen: could not write every file into %s\n", argv[1]);
    return ok ? 0 : 1;
}
