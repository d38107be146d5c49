// ozla-replay-check: plays stored stage solutions in this very process, without forking, so the same program runs
// natively and as WebAssembly under node; scripts/test-web-replays compares the two builds' lines.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/float_text.hpp"
#include "stage_catalogue.hpp"
#include "stage_session.hpp"

namespace {

using namespace ozla::bot;

// Returns 2, the exit code for a command line that can't be used, so callers can return its result
// directly. A run uses 0 for a reached goal, 1 for a failed start and 3 for any other outcome.
int Usage() {
    std::fputs("usage: ozla-replay-check --list SOLUTIONS_DIR [--assets DIR]\n"
               "       ozla-replay-check --run WORLD STAGE GOAL FILE [--assets DIR]\n"
               "  --list  one line per stored solution: world stage scene goal file\n"
               "  --run   plays one solution: scene goal outcome end-frame exit-frame x y\n",
               stderr);
    return 2;
}

// Accepts a number only if it fills the whole string: "12" passes, while "12x" stops after two of
// three characters and is refused. Use _out only on true, since "12x" still stores 12 in it.
bool ToInt(const std::string& _s, int& _out) {
    try {
        std::size_t used = 0;
        _out = std::stoi(_s, &used);
        return used == _s.size();
    } catch (const std::exception&) {
        // std::stoi throws for text with no leading number and for values outside int.
        return false;
    }
}

int List(const std::string& _assets, const std::string& _solutions) {
    std::string error;
    const std::vector<StageEntry> stages = ReadCatalogue(ResolveAssetsDir(_assets), error);
    // An empty catalogue counts as a failure, so it never passes for a listing without solutions.
    if (stages.empty()) {
        std::fprintf(stderr, "ozla-replay-check: %s\n", error.c_str());
        return 1;
    }
    for (const StageEntry& s : stages)
        for (const char* goal : {"exit", "feather"}) {
            const std::string path = SolutionPath(_solutions, s.scene, goal);
            // Goals without a stored file are skipped, so a stage gives zero, one or two lines.
            if (std::filesystem::exists(path)) std::printf("%d %d %s %s %s\n", s.world, s.stage, s.scene.c_str(), goal, path.c_str());
        }
    return 0;
}

int Run(const std::string& _assets, int _world, int _stage, const std::string& _goal, const std::string& _file) {
    SessionConfig config;
    config.assetsDir = ResolveAssetsDir(_assets);
    config.world = _world;
    config.stage = _stage;
    config.replayFile = _file;
    // Checked before the session exists, so a misspelt goal starts no engine.
    if (!ParseGoal(_goal, config.goal)) return Usage();
    StageSession session;
    std::string error;
    if (!session.Open(config, error)) {
        std::fprintf(stderr, "ozla-replay-check: %s\n", error.c_str());
        session.RemoveDataFolders();
        return 1;
    }
    session.RunToEnd();
    const glm::vec2 at = session.probe().position;
    // The temporary strings behind c_str() live until the whole printf call is done.
    std::printf("%d %d %s %s %d %d %s %s\n", _world, _stage, _goal.c_str(), OutcomeName(session.outcome()), session.frame(),
                session.exitFrame(), engine::FloatToText(at.x).c_str(), engine::FloatToText(at.y).c_str());
    session.RemoveDataFolders();
    // Reaching the exit without the feather gives 0 for the exit goal but 3 for the feather goal.
    return session.outcome() == Outcome::Goal ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assets;
    // Takes out the first --assets pair wherever it stands, so the checks below can count on fixed
    // positions. A trailing --assets without a value stays in and ends in Usage.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--assets") {
            assets = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    if (args.size() == 2 && args[0] == "--list") return List(assets, args[1]);
    int world = 0, stage = 0;
    // The size test comes first because the later operands index args.
    if (args.size() == 5 && args[0] == "--run" && ToInt(args[1], world) && ToInt(args[2], stage))
        return Run(assets, world, stage, args[3], args[4]);
    return Usage();
}
