#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ozla::bot {

/// The command line of `ozla-bot`.
struct BotOptions {
    enum class Mode { Stage, Scene, All, Verify, Metrics, Remeasure } mode = Mode::Stage;
    int world = -1;
    int stage = -1;
    std::string scene;
    std::vector<std::string> goals{"exit", "feather"};
    bool write = false;
    std::string playFile;
    int jobs = 0;  // 0: from the number of cores
    std::string assetsDir;
    std::string solutionsDir;
    std::string metricsFile;
    double budget = 120;
    int routes = 1;  // routes to find before keeping the widest
    bool verbose = false;
    bool help = false;
};

/// Parses argv (without the program name); nullopt with `_error` on a bad argument.
std::optional<BotOptions> ParseBotOptions(const std::vector<std::string>& _args, std::string& _error);
std::string BotUsage();
/// Runs the command; answers the process exit code.
int RunBot(const BotOptions& _options);

}  // namespace ozla::bot
