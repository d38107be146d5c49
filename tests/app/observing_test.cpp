// The switches that watch a run from outside, driven through the real `ozla` executable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::json;

// The exit code stays -1 when the command could not be started or did not end by exiting, a value
// that no test expects.
struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Single quotes stop the shell from interpreting anything inside them. A quote in the text closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& _s) {
    std::string q = "'";
    for (char c : _s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Blocks until the program ends, so the files a run leaves behind can be read as soon as this
// returns.
RunResult Ozla(const std::vector<std::string>& _args) {
    std::string cmd = Quote(OZLA_EXE);
    for (const auto& a : _args) cmd += " " + Quote(a);
    // Error messages go to stderr; merging them into the pipe lets tests search for them and print
    // them on failure.
    cmd += " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads to the end of the output before pclose, since a program that fills the pipe waits
    // until someone empties it.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A missing file reads as empty text, and with exceptions switched off a failed parse gives a
// discarded value. Callers can therefore test with is_object or is_discarded instead of catching.
Json ReadJson(const std::string& _file) {
    std::ifstream in(_file);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

// The result points into `_dump`, so the dump has to be kept in a variable for as long as the
// element is used. It is null when no element has that exact path.
const Json* Element(const Json& _dump, const std::string& _path) {
    for (const Json& e : _dump["elements"])
        if (e["path"] == _path) return &e;
    return nullptr;
}

// ---- --scene ------------------------------------------------------------------------------------------------

TEST(SceneSwitch, AMenuSceneGetsTheManagersAndTheSave) {
    ozla_test::TempDir data;
    const RunResult r = Ozla({"--headless", "--data-dir", data.path(), "--scene", "MainMenu", "--frames", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Scenes (in the managers' scene) loads or writes the save as it wakes.
    EXPECT_TRUE(std::ifstream(data.File(".OZLA/autosave.json")).good()) << r.output;
}

TEST(SceneSwitch, ScenesOutsideTheBuildListLoadAlone) {
    ozla_test::TempDir data;
    const RunResult r = Ozla({"--headless", "--data-dir", data.path(), "--scene", "UiGallery", "--frames", "2"});
    // Checked first, because a run that failed early would leave no save either and the next check
    // would pass for the wrong reason.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(std::ifstream(data.File(".OZLA/autosave.json")).good()) << "the gallery has no managers and must not get them";
}

// A line that does not parse still takes its place as a discarded value, so the index of each
// later line still matches its frame.
std::vector<Json> ReadLines(const std::string& _file) {
    std::vector<Json> lines;
    std::ifstream in(_file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line, nullptr, false));
    return lines;
}

bool HasEvent(const Json& _line, const std::string& _kind, const std::string& _name) {
    // Kind and name must match within the same event; two events that each match one of them do
    // not count.
    for (const Json& e : _line["events"])
        if (e["kind"] == _kind && e["name"] == _name) return true;
    return false;
}

// The first frame at or after `_from` with that event; 0 when none.
int FrameOf(const std::vector<Json>& _lines, const std::string& _kind, const std::string& _name, int _from = 1) {
    // Lines are in frame order, so the first match is the earliest. Frames count from 1, which
    // leaves 0 free to mean none.
    for (const Json& l : _lines)
        if (l["frame"].get<int>() >= _from && HasEvent(l, _kind, _name)) return l["frame"].get<int>();
    return 0;
}

// ---- --trace ------------------------------------------------------------------------------------------------

TEST(Trace, AStageRunShowsItsLoadsItsThemeHerRunAndHerFall) {
    ozla_test::TempDir data;
    const std::string replay = data.File("tap.replay"), trace = data.File("t.jsonl");
    // The first tap starts her run; with no second one she runs into the first gap.
    std::ofstream(replay) << "ozla-replay 1\nscreen 1920 1080\n100 touch 1 down 1500 540\n101 touch 1 up 1500 540\n";
    // The tap is at frame 100, which leaves 70 frames for the run, the fall and the reload.
    const RunResult r = Ozla({"--headless", "--data-dir", data.path(), "--stage", "1", "0", "--frames", "170", "--replay", replay, "--trace", trace});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<Json> lines = ReadLines(trace);
    // One line for each frame, no more and no fewer; the checks below rely on it when they index
    // by frame.
    ASSERT_EQ(lines.size(), 170u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].is_object()) << "line " << i + 1 << " is not JSON";
        ASSERT_EQ(lines[i]["frame"], i + 1);
        for (const char* key : {"timeScale", "scenes", "heroine", "inputBlocked", "eventSystem", "events"})
            ASSERT_TRUE(lines[i].contains(key)) << key << " missing from line " << i + 1;
    }
    // Everything before the first frame (the managers, the save, the stage and its backdrop) is in line 1, in order.
    const Json& first = lines[0];
    // These are the scenes still loaded at that frame. ThingsToLoad has come and gone by then, so
    // it shows up in the events below but not here.
    EXPECT_EQ(first["scenes"], Json::array({"Colinas", "Stage_1_0"}));
    std::vector<std::string> loads;
    for (const Json& e : first["events"])
        if (e["kind"] == "sceneLoaded" || e["kind"] == "sceneUnloaded") loads.push_back(e["kind"].get<std::string>() + " " + e["name"].get<std::string>());
    EXPECT_EQ(loads, (std::vector<std::string>{"sceneLoaded ThingsToLoad", "sceneUnloaded ThingsToLoad", "sceneLoaded Colinas", "sceneLoaded Stage_1_0"}));
    EXPECT_TRUE(HasEvent(first, "saveWritten", data.File(".OZLA/autosave.json"))) << first.dump();
    EXPECT_GT(FrameOf(lines, "theme", "Hills"), 0) << "the world's theme starts";

    // Frame n is at index n - 1: x(60) reads lines[59].
    auto x = [&](int _frame) { return lines[_frame - 1]["heroine"][0].get<double>(); };
    // Exact equality is meant, as she must not move at all. Frame 100 is the one with the touch,
    // and her position in its line is still the waiting one.
    EXPECT_EQ(x(60), x(100)) << "she waits for the first tap";
    EXPECT_GT(x(120), x(100)) << "and runs after it";

    const int death = FrameOf(lines, "sound", "OzlaDeath");
    // Frame 101 is where the touch is lifted, so a death sound before her run has started fails
    // here.
    ASSERT_GT(death, 101) << "she falls into the gap";
    const int reload = FrameOf(lines, "sceneLoaded", "Stage_1_0", death);
    EXPECT_GT(reload, 0) << "the stage reloads after her death";
    // The old copy must go in the same frame in which the new one arrives.
    EXPECT_TRUE(HasEvent(lines[reload - 1], "sceneUnloaded", "Stage_1_0"));
    // Index 50 is frame 51, well before the tap, and stands for ordinary play: full speed and open
    // controls.
    EXPECT_EQ(lines[50]["timeScale"], 1.0);
    EXPECT_EQ(lines[50]["inputBlocked"], false);
}

TEST(Trace, AMenuWithoutHerShowsNullAndItsEventSystem) {
    ozla_test::TempDir data;
    const std::string trace = data.File("t.jsonl");
    const RunResult r = Ozla({"--headless", "--data-dir", data.path(), "--scene", "UiGallery", "--frames", "3", "--trace", trace});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<Json> lines = ReadLines(trace);
    ASSERT_EQ(lines.size(), 3u);
    // The key is present with a null value when there is no heroine, so a reader of the trace need
    // not test for the key.
    EXPECT_TRUE(lines[0]["heroine"].is_null());
    EXPECT_TRUE(HasEvent(lines[0], "sceneLoaded", "UiGallery"));
    EXPECT_TRUE(HasEvent(lines[0], "eventSystemOn", "EventSystem")) << lines[0].dump();
    EXPECT_EQ(lines[2]["eventSystem"], true);
    EXPECT_EQ(lines[2]["events"], Json::array());
}

TEST(Trace, AnUnwritableTraceStopsTheRun) {
    ozla_test::TempDir data;
    // The folders in this path do not exist, so the trace cannot be opened and the run is expected
    // to end with 1.
    const RunResult r = Ozla({"--headless", "--data-dir", data.path(), "--scene", "UiGallery", "--frames", "1", "--trace", data.File("no/such/dir/t.jsonl")});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the trace"), std::string::npos) << r.output;
}

// ---- --dump-ui ----------------------------------------------------------------------------------------------

TEST(DumpUi, TheGalleryShowsItsElementsWithTextRectsAndFlags) {
    ozla_test::TempDir data;
    const std::string early = data.File("early.json"), late = data.File("late.json");
    // Each value is a frame number, a colon and a file. The switch is given twice to show that the
    // second does not replace the first.
    const RunResult r = Ozla({"--headless", "--data-dir", data.path(), "--scene", "UiGallery", "--frames", "4", "--dump-ui", "2:" + early,
                        "--dump-ui", "4:" + late});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Json dump = ReadJson(late);
    ASSERT_TRUE(dump.is_object()) << "not JSON";
    EXPECT_EQ(dump["frame"], 4);
    EXPECT_EQ(dump["timeScale"], 1.0);
    EXPECT_EQ(dump["screen"], Json::array({1920, 1080}));
    EXPECT_EQ(ReadJson(early)["frame"], 2) << "each --dump-ui writes its own frame";

    const Json* canvas = Element(dump, "Canvas");
    ASSERT_TRUE(canvas);
    // Numbers in Json compare by value, so 1920 here also equals a 1920.0 in the dump.
    EXPECT_EQ((*canvas)["rect"], Json({{"x", 0}, {"y", 0}, {"width", 1920}, {"height", 1080}}));
    EXPECT_TRUE((*canvas)["alpha"].is_null()) << "a canvas draws nothing itself";

    const Json* button = Element(dump, "Canvas/Menu Panel/Play Button");
    // Element returns null for an unknown path, and the lines below dereference the result, so the
    // test has to stop here in that case.
    ASSERT_TRUE(button);
    EXPECT_EQ((*button)["components"], Json::array({"RectTransform", "Image", "Button"}));
    EXPECT_EQ((*button)["interactable"], true);
    EXPECT_EQ((*button)["raycastTarget"], true);
    EXPECT_TRUE((*button)["text"].is_null());
    const Json& rect = (*button)["rect"];
    EXPECT_GT(rect["width"].get<double>(), 0.0);
    // The rect's x is its left edge: with x 800 and width 320 the centre is 960.
    EXPECT_EQ((*button)["center"][0].get<double>(), rect["x"].get<double>() + rect["width"].get<double>() / 2);

    const Json* label = Element(dump, "Canvas/Menu Panel/Play Button/Text");
    ASSERT_TRUE(label);
    EXPECT_EQ((*label)["text"], "Play");
    EXPECT_EQ((*label)["raycastTarget"], false);
    EXPECT_EQ((*label)["rect"], rect) << "the label fills its button";

    const Json* panel = Element(dump, "Canvas/Menu Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ((*panel)["alpha"], 0.8);
    EXPECT_EQ(dump["selected"], "Canvas/Menu Panel/Play Button");
}

TEST(DumpUi, AFrameTheRunNeverReachesIsAFailure) {
    ozla_test::TempDir data;
    // Frame 9 is asked of a run of 2 frames, so the dump can never be written. The run reports
    // that and fails rather than ending quietly without the file.
    const RunResult r = Ozla({"--headless", "--data-dir", data.path(), "--scene", "UiGallery", "--frames", "2", "--dump-ui", "9:" + data.File("u.json")});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("the run ended before that frame"), std::string::npos) << r.output;
}

// ---- --seed-save and --print-save ------------------------------------------------------------------------------

// A whole progress record, small: two worlds and one photo.
const char* const kSeed = R"({
  "id_last_world": 1, "id_last_stage": 1, "total_feathers": 3, "total_feathers_deruzebox": 0,
  "return_map_unlock": true, "history_complete": false, "congrats_has_showed": false,
  "game_100x100_complete": false, "game_100x100_complete_has_showed": false,
  "control_type": 1, "language": 2, "music_volume": 0.25, "sound_volume": 0.5,
  "m_worlds": [
    {"id": 0, "world_type": 0, "m_stages": [{"id": 0, "unlock": true, "passed": true, "collectable": true}]},
    {"id": 1, "world_type": 1, "m_stages": [{"id": 0, "unlock": true, "passed": true, "collectable": false},
                                            {"id": 1, "unlock": true, "passed": false, "collectable": false}]}
  ],
  "m_photos": [{"id": 0, "unblock": true, "seen": false}]
})";

// Seeding goes on with the run; a one-frame run of a scene without managers keeps the test to the seeding.
RunResult Seed(const std::string& _file, const std::string& _data) {
    return Ozla({"--headless", "--seed-save", _file, "--data-dir", _data, "--scene", "UiGallery", "--frames", "1"});
}

// A failed run gives a null Json, while a successful one whose output does not parse gives a
// discarded value. The output includes stderr, so a successful print must write nothing but the
// record.
Json PrintedSave(const std::string& _data, std::string* _output = nullptr) {
    const RunResult r = Ozla({"--print-save", "--data-dir", _data});
    if (_output) *_output = r.output;
    return r.exitCode == 0 ? Json::parse(r.output, nullptr, false) : Json();
}

TEST(SaveSwitches, ASeededSavePrintsBackAsItWasAndTheGameLoadsIt) {
    ozla_test::TempDir data;
    const std::string seed = data.File("seed.json");
    std::ofstream(seed) << kSeed;
    ASSERT_EQ(Seed(seed, data.path()).exitCode, 0);
    EXPECT_TRUE(ReadJson(data.File(".OZLA/autosave.json")).is_discarded()) << "the save on disk is enciphered, not plain JSON";
    std::string output;
    // Parsed values are compared, so spacing and the order of keys do not matter, but a missing,
    // added or changed entry does.
    EXPECT_EQ(PrintedSave(data.path(), &output), Json::parse(kSeed)) << output;

    // Seeding goes on with the run: the managers load the seeded save and bring it up to the catalogue.
    const RunResult run = Ozla({"--headless", "--seed-save", seed, "--data-dir", data.path(), "--scene", "MainMenu", "--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Json loaded = PrintedSave(data.path());
    EXPECT_EQ(loaded["total_feathers"], 3);
    EXPECT_EQ(loaded["music_volume"], 0.25);
    EXPECT_EQ(loaded["m_worlds"][1]["m_stages"][0]["passed"], true);
    // The seed holds two worlds, so a third can only have come from the loading.
    EXPECT_GT(loaded["m_worlds"].size(), 2u) << "the catalogue's other worlds were added";
}

TEST(SaveSwitches, SeedSaveRefusesWhatIsNotAWholeRecordAndLeavesTheSaveAlone) {
    ozla_test::TempDir data;
    const std::string good = data.File("good.json");
    std::ofstream(good) << kSeed;
    ASSERT_EQ(Seed(good, data.path()).exitCode, 0);

    // The altered records each differ from the valid seed in one place, so the refusal can only be
    // about that place.
    Json noWorlds = Json::parse(kSeed);
    noWorlds.erase("m_worlds");
    Json wrongType = Json::parse(kSeed);
    wrongType["total_feathers"] = "3";
    Json badStage = Json::parse(kSeed);
    // The number 1 where true or false belongs: it must be refused, not converted. The depth of
    // the entry also checks that the message gives the full path, indexes included.
    badStage["m_worlds"][1]["m_stages"][1]["passed"] = 1;
    const struct {
        const char* name;
        std::string text;  // empty: no file at all
        const char* message;
    } cases[] = {
        {"missing", "", "there is no file"},
        {"not JSON", "{\"id_last_world\": 1,", "is not JSON"},
        {"not an object", "[1, 2, 3]", "is JSON but not an object"},
        {"no m_worlds", noWorlds.dump(), "m_worlds missing"},
        {"wrong type", wrongType.dump(), "total_feathers is not an int"},
        {"wrong type deep down", badStage.dump(), "m_worlds[1].m_stages[1].passed is not a bool"},
    };
    for (const auto& c : cases) {
        const std::string file = data.File(std::string(c.name) + ".json");
        // For the first case no file is written, so the path handed to the program leads nowhere.
        if (!c.text.empty()) std::ofstream(file) << c.text;
        const RunResult r = Seed(file, data.path());
        // A refused record ends with 2, while a folder in use ends with 1 in the test below, so a
        // script can tell the two apart.
        EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ": " << r.output;
    }
    // All the cases ran on the folder seeded at the start, so one comparison here covers every
    // refusal.
    EXPECT_EQ(PrintedSave(data.path()), Json::parse(kSeed)) << "a refused seed never touches the save";
}

TEST(SaveSwitches, SeedSaveWaitsForNoGameOnTheFolder) {
    ozla_test::TempDir data;
    std::ofstream(data.File("seed.json")) << kSeed;
    // A game left running on the folder (it would write its own record over the seed).
    const std::string pidFile = data.File("pid");
    // Without --frames the game runs until it is killed. The shell puts it in the background and
    // writes its process id to a file, since std::system returns just the shell's status.
    const std::string start = Quote(OZLA_EXE) + " --headless --data-dir " + Quote(data.path()) + " --scene UiGallery >/dev/null 2>&1 & echo $! > " + Quote(pidFile);
    ASSERT_EQ(std::system(start.c_str()), 0);
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    // Looks for the lock file up to 100 times, 50 ms apart, so a slow start gets about 5 seconds
    // and a fast one costs little.
    for (int i = 0; i < 100 && !std::ifstream(data.File("ozla.lock")).good(); ++i) usleep(50000);
    usleep(200000);
    const RunResult r = Seed(data.File("seed.json"), data.path());
    // Killed before the checks, as the game would otherwise go on running after the test. SIGKILL
    // cannot be handled, so the game gets no chance to write anything on its way out.
    kill(pid, SIGKILL);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("already running"), std::string::npos) << r.output;
    EXPECT_FALSE(std::ifstream(data.File(".OZLA/autosave.json")).good()) << "nothing was written";
}

TEST(SaveSwitches, PrintSaveFailsWithoutAReadableSave) {
    ozla_test::TempDir data;
    std::string output;
    // The folder is still empty at this point, which makes this the case of no save at all.
    EXPECT_TRUE(PrintedSave(data.path(), &output).is_null());
    EXPECT_NE(output.find("there is no save"), std::string::npos) << output;

    std::ofstream(data.File("seed.json")) << kSeed;
    ASSERT_EQ(Seed(data.File("seed.json"), data.path()).exitCode, 0);
    // Seeding first puts a save in place, and opening the file for writing empties it, so the text
    // below replaces the whole save.
    std::ofstream(data.File(".OZLA/autosave.json")) << "not a cipher text";
    // Called directly because PrintedSave does not hand back the exit code, which is checked here.
    const RunResult r = Ozla({"--print-save", "--data-dir", data.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("does not decipher"), std::string::npos) << r.output;
}

}  // namespace
