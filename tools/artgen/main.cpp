// Draws the game's sprites into the build's asset folder: ozla-artgen OUTPUT_ASSET_DIR
#include <cstdio>
#include <filesystem>

#include "heroine.hpp"
#include "level_art.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ozla-artgen ASSET_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/sprites";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    {
        artgen::Sheet s;
        artgen::DrawHeroine(s);
        ok &= s.Save(dir, "heroine", 100.f);
    }
    for (int i = 0; i < artgen::kWorldStyleCount; ++i) {
        artgen::Sheet s;
        artgen::DrawLevelPieces(s, artgen::WorldStyles()[i]);
        ok &= s.Save(dir, "level_" + artgen::WorldStyles()[i].name, 100.f);
    }
    {
        artgen::Sheet s;
        artgen::DrawCommonPieces(s);
        ok &= s.Save(dir, "common", 100.f);
    }
    if (!ok) std::fprintf(stderr, "ozla-artgen: could not write every sheet into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
