/*
 * Parses the command line into options and hands them to RunBot, whose result becomes the exit
 * status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "bot_cli.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ozla::bot::ParseBotOptions(args, error);
    if (!options) {
        // A rejected command line prints usage to stderr, leaving stdout empty for pipes;
        // requested help goes to stdout.
        std::fprintf(stderr, "ozla-bot: %s\n%s", error.c_str(), ozla::bot::BotUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(ozla::bot::BotUsage().c_str(), stdout);
        return 0;
    }
    return ozla::bot::RunBot(*options);
}
