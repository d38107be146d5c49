// Every stage's stored solutions, played back through the input system as `ozla --stage W S --replay FILE` plays
// them: each must still reach its goal, and a run must repeat bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

#include <fstream>

#include <nlohmann/json.hpp>

#include "isolated_run.hpp"
#include "solution_store.hpp"
#include "stage_catalogue.hpp"
#include "view_watch.hpp"
#include "support/temp_dir.hpp"

using namespace ozla::bot;

namespace ozla::bot {
// Test names and messages show the stage, not its bytes.
void PrintTo(const StageEntry& _s, std::ostream* _os) { *_os << _s.scene << " (" << _s.world << ' ' << _s.stage << ')'; }
}  // namespace ozla::bot

namespace {

std::string Assets() {
    const char* env = std::getenv("OZLA_ASSETS");
    return env && *env ? env : OZLA_BOT_BUILD_ASSETS;
}

std::vector<StageEntry> Stages() {
    std::string error;
    auto stages = ReadCatalogue(Assets(), error);
    return stages;
}

bool IsFinal(const std::string& _scene) {
    static const auto finals = ReadFinalStages(OZLA_BOT_SOLUTIONS);
    return std::find(finals.begin(), finals.end(), _scene) != finals.end();
}

SessionConfig Playback(const StageEntry& _s, Goal _goal, const std::string& _file, bool _touch) {
    SessionConfig c;
    c.touchUi = _touch;
    c.assetsDir = Assets();
    c.world = _s.world;
    c.stage = _s.stage;
    c.goal = _goal;
    c.replayFile = _file;
    return c;
}

// What the game itself reports when `ozla --headless --stage W S --replay FILE` plays the file: its statistics
// event "Level End" for that stage, with its death count and feather flag.
struct GameRun {
    bool levelEnd = false;
    int deaths = -1;
    bool feather = false;
};

GameRun PlayInTheGame(const StageEntry& _s, const std::string& _file, bool _touch, bool _vertical) {
    GameRun out;
    const auto replay = engine::Replay::Load(_file);
    if (!replay) return out;
    ozla_test::TempDir data;
    const std::string cmd = std::string("'") + OZLA_BOT_GAME + "' --headless --assets '" + Assets() + "' --data-dir '" + data.path() +
                            "' --stage " + std::to_string(_s.world) + ' ' + std::to_string(_s.stage) + " --replay '" + _file + "' --frames " +
                            std::to_string(replay->frameCount() + 60) + (_touch ? " --touch" : " --standalone") +
                            // A phone is held upright for a vertical stage.
                            (_touch && _vertical ? " --size 1080x1920" : "") + " > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return out;
    std::ifstream in(data.File("statistics.jsonl"));
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("event", "") != "Level End") continue;
        const auto p = j.value("parameters", nlohmann::json::object());
        if (p.value("worldnumber", -1) != _s.world || p.value("levelnumber", -1) != _s.stage) continue;
        out.levelEnd = true;
        out.deaths = p.value("TotalLevelDeath", -1);
        out.feather = p.value("Pluma", false);
    }
    return out;
}

// The stage GUI differs by flavour (a pause button on touch screens only), and neither may take a tap the
// solution needs: every stage is played in both.
class StageSolutionTest : public ::testing::TestWithParam<StageEntry> {
protected:
    virtual bool Touch() const { return false; }
    void ExitSolutionReachesTheExit();
    void FeatherSolutionReachesTheExit();

    // The stored file, or a skip (a failure for a stage marked final) when there is none.
    std::string SolutionOrSkip(const char* _goal) {
        const std::string path = SolutionPath(OZLA_BOT_SOLUTIONS, GetParam().scene, _goal);
        if (std::filesystem::exists(path)) return path;
        if (IsFinal(GetParam().scene)) ADD_FAILURE() << GetParam().scene << " is marked final but has no stored " << _goal << " solution (" << path << ")";
        return {};
    }
};

}  // namespace

TEST(StageCatalogue, ListsTheStagesToCheck) {
    std::string error;
    EXPECT_FALSE(ReadCatalogue(Assets(), error).empty()) << error;
}

class StageSolutionTouchTest : public StageSolutionTest {
protected:
    bool Touch() const override { return true; }
};

void StageSolutionTest::ExitSolutionReachesTheExit() {
    const std::string path = SolutionOrSkip("exit");
    if (path.empty()) GTEST_SKIP() << "no stored exit solution for " << GetParam().scene << " yet (ozla-bot --stage " << GetParam().world << ' '
                                   << GetParam().stage << " --write)";
    std::vector<glm::vec2> first, second;
    const TrialRecord a = RunTrial(Playback(GetParam(), Goal::Exit, path, Touch()), {}, &first);
    ASSERT_EQ(a.result(), Outcome::Goal) << path << " ends in " << OutcomeName(a.result()) << " at frame " << a.endFrame << " at (" << a.x
                                          << ", " << a.y << ")";
    const TrialRecord b = RunTrial(Playback(GetParam(), Goal::Exit, path, Touch()), {}, &second);
    ASSERT_EQ(b.result(), Outcome::Goal);
    EXPECT_EQ(a.exitFrame, b.exitFrame);
    EXPECT_EQ(a.outOfView, 0) << GetParam().scene << " exit: " << OutOfViewNote(a);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    // Bit for bit: the same floats, not merely close ones.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec2)), 0) << "the heroine's path differs between two runs";

    const GameRun game = PlayInTheGame(GetParam(), path, Touch(), a.vertical != 0);
    EXPECT_TRUE(game.levelEnd) << "ozla --stage " << GetParam().world << ' ' << GetParam().stage << " --replay " << path << " does not finish the stage";
    EXPECT_EQ(game.deaths, 0);
}

void StageSolutionTest::FeatherSolutionReachesTheExit() {
    const auto has = SceneHasFeather(Assets(), GetParam().scene);
    ASSERT_TRUE(has.has_value()) << "the scene of " << GetParam().scene << " cannot be read";
    if (!*has) GTEST_SKIP() << GetParam().scene << " has no feather";
    const std::string path = SolutionOrSkip("feather");
    if (path.empty()) GTEST_SKIP() << "no stored feather solution for " << GetParam().scene << " yet";
    const TrialRecord r = RunTrial(Playback(GetParam(), Goal::Feather, path, Touch()), {});
    EXPECT_EQ(r.result(), Outcome::Goal) << path << " ends in " << OutcomeName(r.result()) << " at frame " << r.endFrame;
    EXPECT_TRUE(r.featherTaken);
    EXPECT_EQ(r.outOfView, 0) << GetParam().scene << " feather: " << OutOfViewNote(r);

    const GameRun game = PlayInTheGame(GetParam(), path, Touch(), r.vertical != 0);
    EXPECT_TRUE(game.levelEnd) << "ozla --stage " << GetParam().world << ' ' << GetParam().stage << " --replay " << path << " does not finish the stage";
    EXPECT_EQ(game.deaths, 0);
    // Tutorial feathers are never recorded, so only other worlds report it.
    if (GetParam().worldType != "Tutorial") {
        EXPECT_TRUE(game.feather) << "the game did not record the feather";
    }
}

TEST_P(StageSolutionTest, ExitSolutionReachesTheExitAndRepeatsBitForBit) { ExitSolutionReachesTheExit(); }
TEST_P(StageSolutionTest, FeatherSolutionReachesTheExitWithTheFeather) { FeatherSolutionReachesTheExit(); }
TEST_P(StageSolutionTouchTest, ExitSolutionReachesTheExitAndRepeatsBitForBit) { ExitSolutionReachesTheExit(); }
TEST_P(StageSolutionTouchTest, FeatherSolutionReachesTheExitWithTheFeather) { FeatherSolutionReachesTheExit(); }

std::string ParamName(const ::testing::TestParamInfo<StageEntry>& _info) {
    std::string name = _info.param.scene;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(CatalogueTouch, StageSolutionTouchTest, ::testing::ValuesIn(Stages()), ParamName);
INSTANTIATE_TEST_SUITE_P(Catalogue, StageSolutionTest, ::testing::ValuesIn(Stages()),
                         [](const ::testing::TestParamInfo<StageEntry>& _info) {
                             std::string name = _info.param.scene;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StageSolutionTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StageSolutionTouchTest);

// The bot's verify plays many runs forked from one engine set-up, and the runs of a stage from one load of it
// and one play of the frames before their first input: each run must be exactly the run a fresh process makes,
// down to the last float of the record.
TEST(StageSolutionRuns, ForkedFromOneLoadTheyMatchFreshRuns) {
    std::vector<std::pair<SessionConfig, std::vector<Action>>> runs;
    const std::vector<StageEntry> stages = Stages();
    for (const StageEntry& s : stages) {
        if (s.world != stages.front().world) continue;  // one world's stages: shared loads, several of them
        for (const Goal g : {Goal::Exit, Goal::Feather}) {
            const std::string path = SolutionPath(OZLA_BOT_SOLUTIONS, s.scene, GoalName(g));
            if (std::filesystem::exists(path)) runs.emplace_back(Playback(s, g, path, false), std::vector<Action>{});
        }
    }
    if (runs.size() < 2) GTEST_SKIP() << "fewer than two stored solutions";
    const std::vector<TrialRecord> shared = RunTrials(runs, 2);
    ASSERT_EQ(shared.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TrialRecord fresh = RunTrial(runs[i].first, runs[i].second);
        EXPECT_NE(fresh.result(), Outcome::Error) << runs[i].first.replayFile;
        EXPECT_EQ(std::memcmp(&fresh, &shared[i], sizeof fresh), 0)
            << runs[i].first.replayFile << ": fresh run ends " << OutcomeName(fresh.result()) << " at frame " << fresh.endFrame << " (" << fresh.x
            << ", " << fresh.y << "), the forked one " << OutcomeName(shared[i].result()) << " at frame " << shared[i].endFrame << " ("
            << shared[i].x << ", " << shared[i].y << ")";
    }
}
