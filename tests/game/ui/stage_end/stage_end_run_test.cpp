// The stage-end panels in the shipped stages, played by the game itself from the stored solutions.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::json;

// Wraps an argument in single quotes so the shell passes it on literally, spaces and dollar signs
// included. A quote inside closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& _s) {
    std::string q = "'";
    for (char c : _s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs ozla with `_args`; answers its exit code, its output in `_out`.
int Ozla(const std::vector<std::string>& _args, std::string* _out = nullptr) {
    std::string cmd = Quote(OZLA_EXE);
    for (const auto& a : _args) cmd += " " + Quote(a);
    // Error output joins the normal output, so a failed run can print its messages in the test
    // log. It also means that other lines may stand before the JSON of --print-save.
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    if (_out) *_out = out;
    // A run ended by a signal has no exit code and answers -1, as does a shell that could not be
    // started, so neither passes for the 0 that callers expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string; parsed without exceptions, that gives a
// discarded JSON value.
std::string Read(const std::string& _file) {
    std::ifstream in(_file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One frame of the trace, as `--trace` writes it.
struct Frame {
    int frame;
    float timeScale;
    std::vector<std::string> scenes;
    std::vector<std::string> events;  // "kind:name"
};

// A run of one stage from its stored solution, with `_extra` replay lines after it, on a data folder of its own
// (seeded when `_seed` is given).
class StageRun {
public:
    // Does all the work of a run: it joins the stored solution with the extra lines into one
    // replay, seeds a save if asked, plays the game to its end and reads the trace back. The
    // methods below only look at the results. `_dumps`, like the extra lines, counts frames from
    // the solution's end.
    StageRun(const std::string& _flavour, int _world, int _stage, const std::string& _goal, const std::string& _extra,
             const std::function<void(Json&)>& _seed = nullptr, const std::vector<int>& _dumps = {},
             const std::string& _lang = "en") {
        const std::string scene = "Stage_" + std::to_string(_world) + "_" + std::to_string(_stage);
        std::stringstream solution(Read(std::string(OZLA_SOLUTIONS) + "/" + scene + "." + _goal + ".replay"));
        std::string replay, line;
        while (std::getline(solution, line)) {
            if (line.size() > 4 && line.compare(line.size() - 4, 4, " end") == 0) {
                // stoi stops at the space, so "812 end" gives 812. The line itself is dropped,
                // because the joined replay gets its own end line further on.
                m_solutionEnd = std::stoi(line);
                continue;
            }
            replay += line + "\n";
        }
        // The extra lines' frames count from the solution's end.
        std::stringstream extra(_extra);
        // Follows the latest extra line, not the highest frame, so the extra lines have to come in
        // frame order. With a solution ending at 812, "120 key Return down" becomes "932 key
        // Return down".
        int last = m_solutionEnd;
        while (std::getline(extra, line)) {
            if (line.empty()) continue;
            const std::size_t space = line.find(' ');
            last = m_solutionEnd + std::stoi(line.substr(0, space));
            replay += std::to_string(last) + line.substr(space) + "\n";
        }
        // Two more seconds at 60 frames a second, so that whatever the last input starts, such as
        // a scene load, still lands in the trace.
        m_frames = last + 120;
        replay += std::to_string(m_frames) + " end\n";
        // The temporary stream closes at the end of the statement, so the replay is fully on disk
        // before the game opens it.
        std::ofstream(m_dir.File("run.replay")) << replay;

        std::vector<std::string> args = {"--headless", "--" + _flavour, "--lang", _lang, "--data-dir", m_dir.File("data")};
        if (_seed) {
            // One frame of the main menu makes the game create a save of its own. `_seed` then
            // edits a complete save in the game's own format, and the real run takes it in through
            // --seed-save.
            EXPECT_EQ(Ozla({"--headless", "--data-dir", m_dir.File("data"), "--scene", "MainMenu", "--frames", "1"}), 0);
            std::string printed;
            EXPECT_EQ(Ozla({"--print-save", "--data-dir", m_dir.File("data")}, &printed), 0);
            // Starts at the first brace to skip lines printed before the JSON.
            Json save = Json::parse(printed.substr(printed.find('{')), nullptr, false);
            _seed(save);
            std::ofstream(m_dir.File("seed.json")) << save.dump();
            args.insert(args.end(), {"--seed-save", m_dir.File("seed.json")});
        }
        args.insert(args.end(), {"--stage", std::to_string(_world), std::to_string(_stage), "--replay", m_dir.File("run.replay"),
                                 "--frames", std::to_string(m_frames), "--trace", m_dir.File("trace.jsonl")});
        // A dump is asked for as frame:file. With the solution ending at 812, 110 gives frame 922
        // and ui110.json, the name Ui(110) reads back. The frame has to lie before the end of the
        // run, which without extra lines is 120 frames after the solution.
        for (int d : _dumps) args.insert(args.end(), {"--dump-ui", std::to_string(m_solutionEnd + d) + ":" + m_dir.File("ui" + std::to_string(d) + ".json")});
        std::string out;
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed run is recorded here and the reading goes on.
        EXPECT_EQ(Ozla(args, &out), 0) << out;
        std::stringstream trace(Read(m_dir.File("trace.jsonl")));
        while (std::getline(trace, line)) {
            const Json j = Json::parse(line, nullptr, false);
            // A line that is not whole JSON is left out of the trace.
            if (j.is_discarded()) continue;
            Frame f{j["frame"], j["timeScale"], j["scenes"].get<std::vector<std::string>>(), {}};
            for (const Json& e : j["events"]) f.events.push_back(e["kind"].get<std::string>() + ":" + e["name"].get<std::string>());
            m_trace.push_back(f);
        }
    }
    // The save as --print-save shows it.
    Json Save() {
        // Starts the program anew on the same data folder, so the answer is what the run wrote to
        // disk.
        std::string printed;
        EXPECT_EQ(Ozla({"--print-save", "--data-dir", m_dir.File("data")}, &printed), 0);
        return Json::parse(printed.substr(printed.find('{')), nullptr, false);
    }
    // The UI dump taken `_after` frames past the solution's end.
    Json Ui(int _after) { return Json::parse(Read(m_dir.File("ui" + std::to_string(_after) + ".json")), nullptr, false); }
    // Counts occurrences and not frames: an event that comes twice in one frame counts twice.
    int Count(const std::string& _event) const {
        int n = 0;
        for (const Frame& f : m_trace)
            for (const std::string& e : f.events) n += e == _event;
        return n;
    }
    // The first frame with `_event`; -1 without one.
    int FirstFrame(const std::string& _event) const {
        for (const Frame& f : m_trace)
            for (const std::string& e : f.events)
                if (e == _event) return f.frame;
        return -1;
    }
    std::vector<std::string> ScenesAtEnd() const { return m_trace.empty() ? std::vector<std::string>{} : m_trace.back().scenes; }
    int solutionEnd() const { return m_solutionEnd; }

private:
    ozla_test::TempDir m_dir;
    int m_solutionEnd = 0;
    int m_frames = 0;
    std::vector<Frame> m_trace;
};

// Answers the first element whose path ends with `_suffix` and which has a text; a match without
// text is passed over. The comparison is by plain characters, so callers include the parent's name
// to keep it unambiguous. "(none)" makes a failed comparison readable.
std::string TextAt(const Json& _ui, const std::string& _suffix) {
    for (const Json& e : _ui["elements"]) {
        const std::string path = e["path"];
        if (path.size() >= _suffix.size() && path.compare(path.size() - _suffix.size(), _suffix.size(), _suffix) == 0 && e["text"].is_string())
            return e["text"];
    }
    return "(none)";
}

const char* kNext = "NextButton";

struct Box {
    double x0, y0, x1, y1;
    // Strict comparisons: boxes that only share an edge do not overlap, while Inside lets a box
    // touch the border.
    bool Overlaps(const Box& _o) const { return x0 < _o.x1 && _o.x0 < x1 && y0 < _o.y1 && _o.y0 < y1; }
    bool Inside(const Box& _o) const { return x0 >= _o.x0 && y0 >= _o.y0 && x1 <= _o.x1 && y1 <= _o.y1; }
};

// The laid-out rectangle of the element whose path ends with `_suffix`; none when it is not shown.
std::optional<Box> RectAt(const Json& _ui, const std::string& _suffix) {
    for (const Json& e : _ui["elements"]) {
        const std::string path = e["path"];
        if (path.size() < _suffix.size() || path.compare(path.size() - _suffix.size(), _suffix.size(), _suffix) != 0) continue;
        const Json& r = e["rect"];
        const double x = r["x"], y = r["y"], w = r["width"], h = r["height"];
        return Box{x, y, x + w, y + h};
    }
    return std::nullopt;
}

TEST(StageEndRun, TheFirstStoryStageEndsOnItsPanelAndNextLoadsTheSecondOnce) {
    struct Case {
        const char* flavour;
        const char* press;  // replay lines, frames after the solution's end
    };
    const Case cases[] = {
        {"touch", "120 touch 9 down 960 460\n122 touch 9 up 960 460\n"},
        {"standalone", "120 key Return down\n122 key Return up\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour);
        // The dump at 110 comes ten frames before the press at 120, so it shows the panel up and
        // still untouched.
        StageRun run(c.flavour, 1, 0, "exit", c.press, nullptr, {110});
        const Json ui = run.Ui(110);
        EXPECT_EQ(ui["timeScale"], 0.0);
        EXPECT_EQ(TextAt(ui, "StageCompletePanel/WorldTitle"), "Whispering Hills 1");
        EXPECT_EQ(TextAt(ui, "StageCompletePanel/StageTitle"), "\"Morning dew\"");
        if (std::string(c.flavour) == "standalone") {
            EXPECT_NE(ui["selected"].dump().find(kNext), std::string::npos) << "keys start on Next";
        }
        EXPECT_EQ(run.Count("sound:EndPanel"), 1);
        // Exactly one load: a single press must not start the next stage twice.
        EXPECT_EQ(run.Count("sceneLoaded:Stage_1_1"), 1);
        EXPECT_EQ(run.ScenesAtEnd(), (std::vector<std::string>{"Colinas", "Stage_1_1"}));
        const Json save = run.Save();
        EXPECT_TRUE(save["m_worlds"][1]["m_stages"][0]["passed"].get<bool>());
        EXPECT_TRUE(save["m_worlds"][1]["m_stages"][1]["unlock"].get<bool>());
    }
}

TEST(StageEndRun, TheCompletePanelsTextsAndButtonsKeepApartAndInsideItsFrameInEveryLanguage) {
    // The panel's sliced border: its frame runs inside it.
    constexpr double kFrame = 64.0;
    const std::vector<std::string> pieces = {"StageCompletePanel/WorldTitle", "StageCompletePanel/StageTitle",
                                             "StageCompletePanel/RunTime",    "StageCompletePanel/BestTime",
                                             "StageCompletePanel/NextButton", "StageCompletePanel/RetryButton",
                                             "StageCompletePanel/MapButton"};
    for (const char* lang : {"en", "es", "ca", "fr", "de", "it"}) {
        SCOPED_TRACE(lang);
        // Without presses the run ends 120 frames after the solution, so the dump at 110 still
        // falls within it and the panel stays open.
        StageRun run("touch", 1, 0, "exit", "", nullptr, {110}, lang);
        const Json ui = run.Ui(110);
        const std::optional<Box> panel = RectAt(ui, "PanelsLayer/StageCompletePanel");
        ASSERT_TRUE(panel.has_value());
        // Moves every side in by the border: a panel from 100 to 900 leaves 164 to 836.
        const Box inner{panel->x0 + kFrame, panel->y0 + kFrame, panel->x1 - kFrame, panel->y1 - kFrame};
        EXPECT_NE(TextAt(ui, "StageCompletePanel/BestTime").find("\xe2\x98\x85"), std::string::npos) << "a first run is a best";
        std::vector<Box> boxes;
        for (const std::string& p : pieces) {
            const std::optional<Box> b = RectAt(ui, p);
            // An absent piece ends the test here, which also keeps `boxes` and `pieces` in step
            // for the index loop below.
            ASSERT_TRUE(b.has_value()) << p;
            EXPECT_TRUE(b->Inside(inner)) << p << " reaches past the frame";
            boxes.push_back(*b);
        }
        // Takes each pair once: seven pieces make 21 pairs.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << pieces[i] << " overlaps " << pieces[j];
    }
}

TEST(StageEndRun, TheTenthStoryFeatherShowsThePhotoBeforeTheNextStage) {
    // Nine story feathers from other worlds: the feather of Stage_1_0 is the tenth.
    const auto seed = [](Json& _save) {
        int n = 0;
        for (Json& w : _save["m_worlds"])
            if (w["world_type"] == 1 && w["id"] != 1)
                for (Json& s : w["m_stages"])
                    if (n < 9) {
                        s["collectable"] = s["passed"] = s["unlock"] = true;
                        ++n;
                    }
        // The total has to agree with the flags set above, since the tenth feather is counted on
        // from it.
        _save["total_feathers"] = n;
    };
    // The first tap, at 140, leaves the complete panel and the second, at 260, the photo. The dump
    // at 200 falls between the two and catches the photo panel.
    StageRun run("touch", 1, 0, "feather", "140 touch 9 down 960 460\n142 touch 9 up 960 460\n260 touch 9 down 960 240\n262 touch 9 up 960 240\n",
                 seed, {200});
    const Json ui = run.Ui(200);
    EXPECT_EQ(TextAt(ui, "PhotoUnlockPanel/PhotoContinue/Label photo_unlock_continue"), "Continue");
    EXPECT_EQ(run.Count("sceneLoaded:Stage_1_1"), 1);
    EXPECT_GT(run.FirstFrame("sceneLoaded:Stage_1_1"), run.solutionEnd() + 260) << "the next stage waits behind the photo";
    EXPECT_EQ(run.Save()["total_feathers"], 10);
}

TEST(StageEndRun, MapAfterTheLastStoryStageRecordsTheStoryAsComplete) {
    const auto seed = [](Json& _save) {
        for (Json& w : _save["m_worlds"])
            if (w["world_type"] != 2)
                for (Json& s : w["m_stages"]) s["passed"] = s["unlock"] = true;
        // Taken back after the loop, so the one story stage still open is the one this run plays,
        // and finishing it completes the story.
        _save["m_worlds"][13]["m_stages"][7]["passed"] = false;
    };
    StageRun run("touch", 13, 7, "exit", "120 touch 9 down 1200 325\n122 touch 9 up 1200 325\n", seed);
    EXPECT_EQ(run.ScenesAtEnd(), (std::vector<std::string>{"Mapa"}));
    EXPECT_TRUE(run.Save()["history_complete"].get<bool>());
}

TEST(StageEndRun, AHundredPercentSaveReachesCongratsWhoseOkWaitsThenLeadsToTheMenu) {
    const auto seed = [](Json& _save) {
        // Two sums, because the save keeps the feathers of story worlds (type 1) apart from those
        // of the other worlds.
        int story = 0, other = 0;
        for (Json& w : _save["m_worlds"])
            for (Json& s : w["m_stages"]) {
                s["collectable"] = s["passed"] = s["unlock"] = true;
                (w["world_type"] == 1 ? story : other) += 1;
            }
        _save["total_feathers"] = story;
        _save["total_feathers_deruzebox"] = other;
        _save["history_complete"] = _save["congrats_has_showed"] = _save["game_100x100_complete"] = true;
        // The only flag left false: everything is complete, but the congratulations are still due.
        _save["game_100x100_complete_has_showed"] = false;
    };
    struct Case {
        const char* flavour;
        const char* presses;  // 3 s into the scene, too early; then 5 s in
    };
    const Case cases[] = {
        {"touch", "180 touch 9 down 960 205\n182 touch 9 up 960 205\n300 touch 9 down 960 205\n302 touch 9 up 960 205\n"},
        {"standalone", "180 key Return down\n182 key Return up\n300 key Return down\n302 key Return up\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour);
        StageRun run(c.flavour, 1, 0, "exit", c.presses, seed);
        EXPECT_EQ(run.Count("sceneLoaded:Congrats"), 1);
        // The complete panel never opens here; the way leads from the stage straight to Congrats.
        EXPECT_EQ(run.Count("sound:EndPanel"), 0);
        const int entered = run.FirstFrame("sceneLoaded:Congrats");
        ASSERT_GT(entered, 0);
        // The presses count from the solution's end, while OK's wait counts from entering the
        // scene. Entering less than 60 frames after the end puts the press at 300 more than 240
        // frames, or 4 s, into the scene, when OK is up.
        ASSERT_LT(entered, run.solutionEnd() + 60) << "the press times below count on it";
        const int menu = run.FirstFrame("sceneLoaded:MainMenu");
        // Had the press at 180 been taken, the menu would have loaded before frame 300.
        EXPECT_GT(menu, run.solutionEnd() + 300) << "the early tap did nothing";
        EXPECT_EQ(run.ScenesAtEnd(), (std::vector<std::string>{"MainMenu"}));
        EXPECT_TRUE(run.Save()["game_100x100_complete_has_showed"].get<bool>());
    }
}

}  // namespace
