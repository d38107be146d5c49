// Draws the game's sprites into the build's asset folder, or lays every sheet out on one contact sheet:
//   ozla-artgen [--jobs N] ASSET_DIR
//   ozla-artgen --contact-sheet OUT.png ASSET_DIR [FONT.ttf]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backdrops.hpp"
#include "contact_sheet.hpp"
#include "heroine.hpp"
#include "level_art.hpp"
#include "map_art.hpp"
#include "ui_art.hpp"
#include "ui_pages.hpp"

namespace {

// One output to produce. `run` may be called on any worker thread and returns false on failure;
// `name` labels the error message.
struct Job {
    std::string name;
    std::function<bool()> run;
};

// Only builds the list; nothing is drawn yet. The closures run after this function has returned,
// so they copy the folder, names and indexes they use, and each works on its own sheet or canvas.
std::vector<Job> ArtJobs(const std::string& _dir) {
    std::vector<Job> jobs;
    // The longest jobs first (the menu sheet, then the map tiles and the backdrops) so the small sheets fill the
    // gaps at the end.
    jobs.push_back({"ui", [=] {
                        artgen::Sheet s;
                        artgen::DrawUi(s);
                        s.SplitIntoPages(artgen::UiPage);
                        return s.Save(_dir, "ui", 100.f);
                    }});
    // The tiles and the map manifest share one layout, a function-local static that C++
    // initialises once even when several workers ask for it together.
    for (int i = 0; i < artgen::kMapTileCount; ++i) {
        const std::string base = "map_background_" + std::to_string(i);
        jobs.push_back({base, [=] { return artgen::DrawMapTile(i).SavePng(_dir + "/" + base + ".png"); }});
    }
    // Also fails, writing nothing, when the layout check rejects the points.
    jobs.push_back({"map_background", [=] { return artgen::SaveMapManifest(_dir); }});
    for (int i = 0; i < artgen::kWorldStyleCount; ++i) {
        const std::string style = artgen::WorldStyles()[i].name;
        for (int l = 0; l < artgen::kBackdropLayerCount; ++l) {
            const std::string base = "bg_" + style + "_" + artgen::BackdropLayers()[l].name;
            jobs.push_back({base, [=] { return artgen::DrawBackdropLayer(style, l).SavePng(_dir + "/" + base + ".png"); }});
        }
        jobs.push_back({"bg_" + style, [=] { return artgen::SaveBackdropManifest(_dir, style); }});
    }
    jobs.push_back({"heroine", [=] {
                        artgen::Sheet s;
                        artgen::DrawHeroine(s);
                        return s.Save(_dir, "heroine", 100.f);
                    }});
    for (int i = 0; i < artgen::kWorldStyleCount; ++i) {
        const artgen::WorldStyle& style = artgen::WorldStyles()[i];
        // `style` refers to an element of a static table, so the reference stays valid after the
        // loop.
        jobs.push_back({"level_" + style.name, [=, &style] {
                            artgen::Sheet s;
                            artgen::DrawLevelPieces(s, style);
                            return s.Save(_dir, "level_" + style.name, 100.f);
                        }});
    }
    jobs.push_back({"common", [=] {
                        artgen::Sheet s;
                        artgen::DrawCommonPieces(s);
                        return s.Save(_dir, "common", 100.f);
                    }});
    return jobs;
}

// Runs the jobs on `_threads` workers; every job runs even when another fails.
bool RunJobs(const std::vector<Job>& _jobs, int _threads) {
    // The atomic increment gives each index to one worker. With three jobs and two workers, 0, 1
    // and 2 are run, while 3 and 4 end the two loops.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logMutex;
    auto worker = [&] {
        for (std::size_t i = next++; i < _jobs.size(); i = next++) {
            if (_jobs[i].run()) continue;
            // Only ever goes from true to false, so it needs no lock; the mutex is there to keep
            // messages whole.
            ok = false;
            std::lock_guard<std::mutex> lock(logMutex);
            std::fprintf(stderr, "ozla-artgen: could not write %s\n", _jobs[i].name.c_str());
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too, so one thread means no pool. Jobs must
    // return false and not throw: an exception leaving a pool thread ends the program.
    for (int t = 1; t < _threads; ++t) pool.emplace_back(worker);
    worker();
    // The workers use this function's locals, so they must finish before it returns; after that
    // `ok` is final.
    for (auto& t : pool) t.join();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "--contact-sheet") {
        const std::string font = args.size() >= 4 ? args[3] : args[2] + "/fonts/DejaVuSans.ttf";
        return artgen::WriteContactSheet(args[2] + "/sprites", args[1], font) ? 0 : 1;
    }
    // hardware_concurrency may return 0 when the count is unknown.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (args.size() == 3 && args[0] == "--jobs") {
        // atoi gives 0 for text that isn't a number, so such input, like zero or a negative count,
        // means one thread.
        threads = std::max(1, std::atoi(args[1].c_str()));
        // Leaves just ASSET_DIR, so the check below serves both forms; `--jobs 4` without a folder
        // still has two arguments and gets the usage text.
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: ozla-artgen [--jobs N] ASSET_DIR\n       ozla-artgen --contact-sheet OUT.png ASSET_DIR [FONT.ttf]\n");
        return 2;
    }
    const std::string dir = args[0] + "/sprites";
    // With an error_code this call doesn't throw; a folder that can't be made shows up as jobs
    // failing to write.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Job> jobs = ArtJobs(dir);
    const bool ok = RunJobs(jobs, threads);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ozla-artgen: %zu images and atlases in %.2f s on %d thread%s\n", jobs.size(), secs, threads, threads == 1 ? "" : "s");
    if (!ok) std::fprintf(stderr, "ozla-artgen: could not write every sheet into %s\n", dir.c_str());
    // Exit codes: 0 when every job succeeded, 1 when one failed, 2 above for wrong arguments.
    return ok ? 0 : 1;
}
