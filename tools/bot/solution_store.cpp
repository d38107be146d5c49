#include "solution_store.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ozla::bot {

namespace {

constexpr const char* kFiguresMark = "# ozla-bot ";

std::string Fixed(double _v, int _digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", _digits, _v);
    return buf;
}

std::string Cell(const std::optional<SolutionFigures>& _f, const std::string& _what) {
    if (!_f) return "—";
    if (_what == "actions") {
        const std::string taps = _f->Get("taps", "?"), swipes = _f->Get("swipes", "0");
        auto count = [](const std::string& _n, const char* _one, const char* _many) { return _n + " " + (_n == "1" ? _one : _many); };
        return swipes == "0" ? count(taps, "tap", "taps") : count(taps, "tap", "taps") + " + " + count(swipes, "swipe", "swipes");
    }
    if (_what == "window") {
        if (_f->Get("window").empty()) return "—";
        const std::string earlier = _f->Get("earlier"), later = _f->Get("later");
        const std::string cap = std::to_string(kSlackCap);
        const std::string head = (earlier == cap && later == cap) ? "≥" + _f->Get("window") : _f->Get("window");
        return head + " (−" + earlier + "/+" + later + ", " + _f->Get("kind") + " @" + _f->Get("at") + ")";
    }
    if (_what == "finish") return _f->Get("finish", "?") + " s";
    return "?";
}

int WindowOf(const std::optional<SolutionFigures>& _f) {
    if (!_f) return -1;
    const std::string w = _f->Get("window");
    return w.empty() ? -1 : std::atoi(w.c_str());
}

// One line a world: its stages' exit windows in order, whether they tighten (never widen) within the world, and
// whether its first stage is no harder than the previous world's last.
std::string WorldSummary(const std::vector<StageEntry>& _stages, const std::string& _solutionsDir) {
    std::ostringstream md;
    md << "## World by world\n\n"
          "Tightest exit window of each stage, in stage order; *tightens* when no stage is easier than the one before\n"
          "it, *eases* when the world opens at least as wide as the previous world closed.\n\n"
          "| world | exit windows (frames) | feather windows (frames) | tightest | tightens | eases |\n|---|---|---|---|---|---|\n";
    int previousLast = -1;
    for (std::size_t i = 0; i < _stages.size();) {
        const int world = _stages[i].world;
        std::vector<int> exits, feathers;
        for (; i < _stages.size() && _stages[i].world == world; ++i) {
            exits.push_back(WindowOf(ReadFigures(SolutionPath(_solutionsDir, _stages[i].scene, "exit"))));
            feathers.push_back(WindowOf(ReadFigures(SolutionPath(_solutionsDir, _stages[i].scene, "feather"))));
        }
        auto list = [](const std::vector<int>& _v) {
            std::string out;
            for (int w : _v) out += (out.empty() ? "" : ", ") + (w < 0 ? std::string("—") : std::to_string(w));
            return out;
        };
        const bool complete = std::none_of(exits.begin(), exits.end(), [](int _w) { return _w < 0; });
        int tightest = -1;
        for (std::size_t k = 0; k < exits.size(); ++k)
            for (int w : {exits[k], feathers[k]})
                if (w >= 0 && (tightest < 0 || w < tightest)) tightest = w;
        const bool tightens = complete && std::is_sorted(exits.rbegin(), exits.rend());
        const std::string eases = !complete || previousLast < 0 ? "—" : (exits.front() >= previousLast ? "yes" : "no");
        md << "| " << world << " | " << list(exits) << " | " << list(feathers) << " | " << (tightest < 0 ? "—" : std::to_string(tightest)) << " | "
           << (complete ? (tightens ? "yes" : "no") : "—") << " | " << eases << " |\n";
        previousLast = complete ? exits.back() : -1;
    }
    md << "\n";
    return md.str();
}

}  // namespace

std::string SolutionFigures::Get(const std::string& _key, const std::string& _fallback) const {
    auto it = values.find(_key);
    return it == values.end() ? _fallback : it->second;
}

bool WriteSolution(const std::string& _path, const Solution& _s, Goal _goal, std::string& _error) {
    std::string text = _s.ToReplay().ToText();
    std::ostringstream figures;
    figures << kFiguresMark << "goal=" << GoalName(_goal) << " taps=" << _s.taps() << " swipes=" << _s.swipes();
    if (const int t = _s.tightest(); t >= 0) {
        const ActionSlack& k = _s.slack[static_cast<std::size_t>(t)];
        figures << " window=" << (k.earlier + k.later + 1) << " earlier=" << k.earlier << " later=" << k.later << " at=" << k.action.frame
                << " kind=" << ActionName(k.action.kind);
    }
    figures << " finish=" << Fixed(_s.goalFrame / 60.0, 2) << " solve=" << Fixed(_s.seconds, 1) << "\n";
    figures << "# actions (frames earlier/later each may go):";
    for (std::size_t i = 0; i < _s.actions.size(); ++i) {
        figures << ' ' << ActionName(_s.actions[i].kind) << '@' << _s.actions[i].frame;
        if (i < _s.slack.size()) figures << "[-" << _s.slack[i].earlier << "/+" << _s.slack[i].later << ']';
    }
    figures << "\n";
    const auto eol = text.find('\n');
    text.insert(eol == std::string::npos ? text.size() : eol + 1, figures.str());

    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    const std::string tmp = _path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            _error = "cannot write " + tmp;
            return false;
        }
    }
    std::filesystem::rename(tmp, _path, ec);
    if (ec) {
        _error = "cannot move " + tmp + " to " + _path + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<SolutionFigures> ReadFigures(const std::string& _path) {
    std::ifstream in(_path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(kFiguresMark, 0) != 0) continue;
        SolutionFigures f;
        std::istringstream words(line.substr(std::char_traits<char>::length(kFiguresMark)));
        std::string w;
        while (words >> w)
            if (auto eq = w.find('='); eq != std::string::npos) f.values[w.substr(0, eq)] = w.substr(eq + 1);
        return f;
    }
    return std::nullopt;
}

std::string MetricsTable(const std::vector<StageEntry>& _stages, const std::string& _solutionsDir, const std::string& _assetsDir) {
    std::ostringstream md;
    md << "# Stage metrics\n\n"
          "Generated by `ozla-bot --all --write` (or `--stage W S --write`) from the stored solutions in\n"
          "`assets/scenes/solutions/`; do not edit by hand. Each solution is the bot's own run: the fewest actions it kept,\n"
          "every action moved to the middle of its timing window.\n\n"
          "- **actions**: taps (jumps, double and wall jumps, and the first tap that starts the run) and swipes (climb, duck).\n"
          "- **tightest window**: of the actions of the solution (the first tap, which only starts her, left out), the one\n"
          "  with the least room — how many frames (at 60 per second) it may be pressed in and still reach the goal, the\n"
          "  earlier actions unchanged and the later ones either where they were or all moved along by as much, with how\n"
          "  far earlier and later it may go and where it is (`tap @120` = a tap at frame 120).\n"
          "  Every action's own window is in the comment lines of its replay file. Measured up to "
       << kSlackCap
       << " frames each way.\n"
          "- **time**: from the first frame of the stage (the intro included) to reaching the exit.\n"
          "- — : no stored solution (not solved yet, or no feather in the stage).\n\n"
       << WorldSummary(_stages, _solutionsDir)
       << "## Stage by stage\n\n"
          "| stage | world stage | exit: actions | exit: tightest window (frames) | exit: time | feather: actions | feather: tightest window (frames) | feather: time |\n"
          "|---|---|---|---|---|---|---|---|\n";
    for (const StageEntry& s : _stages) {
        const auto exit = ReadFigures(SolutionPath(_solutionsDir, s.scene, "exit"));
        const auto feather = ReadFigures(SolutionPath(_solutionsDir, s.scene, "feather"));
        std::string featherNote;
        if (!feather) {
            const auto has = SceneHasFeather(_assetsDir, s.scene);
            if (has && !*has) featherNote = "no feather";
        }
        md << "| " << s.scene << " | " << s.world << ' ' << s.stage << " | " << Cell(exit, "actions") << " | " << Cell(exit, "window") << " | "
           << Cell(exit, "finish") << " | " << (featherNote.empty() ? Cell(feather, "actions") : featherNote) << " | "
           << (featherNote.empty() ? Cell(feather, "window") : "—") << " | " << (featherNote.empty() ? Cell(feather, "finish") : "—") << " |\n";
    }
    return md.str();
}

std::vector<std::string> ReadFinalStages(const std::string& _solutionsDir) {
    std::vector<std::string> out;
    std::ifstream in(_solutionsDir + "/final-stages.txt");
    std::string line;
    while (std::getline(in, line)) {
        const auto b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos || line[b] == '#') continue;
        const auto e = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(b, e - b + 1));
    }
    return out;
}

}  // namespace ozla::bot
