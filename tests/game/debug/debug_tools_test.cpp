// The developer tools: the on-screen log and its gestures, the control-mode picker, the late-jump tuner.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/debug/debug_control_mode_options.hpp"
#include "game/debug/debug_manager.hpp"
#include "game/game_types.hpp"
#include "game/player/player.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/logic_game.hpp"
#include "support/temp_dir.hpp"

namespace {

using ozla::DebugManager;

// The tests share one piece of static state: DebugManager::m_InitText outlives the engine, so it
// is emptied before and after each test. Otherwise lines queued by one test would head the log of
// the next test's manager.
class DebugToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ozla::RegisterAllTypes();
        DebugManager::m_InitText.clear();
        m_engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = m_data.path(), .lockstep = true, .headless = true});
    }
    void TearDown() override {
        m_engine.reset();
        DebugManager::m_InitText.clear();
    }
    // A manager with its label, created inactive so that its fields are set before it wakes.
    DebugManager& MakeManager(std::vector<int> _on = {2, 3}, std::vector<int> _off = {3, 2}) {
        engine::Entity* label = m_engine->CreateEntity("DebugText");
        label->AddComponent<engine::RectTransform>();
        m_label = label->AddComponent<engine::Text>();
        m_label->SetEnabled(false);
        engine::Entity* e = m_engine->CreateEntity("Debug");
        e->SetActive(false);
        auto* d = e->AddComponent<DebugManager>();
        d->m_AutoStart = false;
        d->m_DebugText = m_label.get();
        d->m_ActiveCombination = std::move(_on);
        d->m_DeactiveCombination = std::move(_off);
        e->SetActive(true);
        // One frame lets the newly woken manager run before a test looks at it.
        m_engine->RunFrames(1);
        return *d;
    }
    // Counts line ends rather than lines, so a text of 200 lines gives 200 only when the last line
    // ends in a newline too.
    static std::size_t LineCount(const std::string& _text) { return std::size_t(std::count(_text.begin(), _text.end(), '\n')); }

    // Declared ahead of the engine: members are destroyed in reverse order, so the directory
    // outlives the engine that was given its path.
    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::Ref<engine::Text> m_label;
};

TEST_F(DebugToolsTest, EarlyLinesComeFirstAndTheLogFeedsTheLabel) {
    DebugManager::SetText("before one");
    DebugManager::SetText("before two");
    DebugManager& d = MakeManager();
    engine::Log::Warning("engine line");
    m_engine->RunFrames(1);
    // At least three rather than exactly three, as the engine may log lines of its own. The assert
    // also guards the indexed reads that follow.
    ASSERT_GE(d.lines().size(), 3u);
    EXPECT_EQ(d.lines()[0], "before one");
    EXPECT_EQ(d.lines()[1], "before two");
    EXPECT_TRUE(DebugManager::m_InitText.empty());
    EXPECT_NE(m_label->text().find("engine line"), std::string::npos);

    // The device-log bridge writes to the engine log and never back into the label.
    const std::size_t before = d.lines().size();
    EXPECT_EQ(DebugManager::AndroidLogI("bridge line"), 1);
    // Gives a bridged line one frame in which to turn up before the counts are compared.
    m_engine->RunFrames(1);
    EXPECT_EQ(d.lines().size(), before);
    EXPECT_EQ(m_label->text().find("bridge line"), std::string::npos);
}

TEST_F(DebugToolsTest, TheLabelKeepsItsLastLinesOnly) {
    DebugManager& d = MakeManager();
    for (int i = 0; i < 10000; ++i) DebugManager::SetText("line " + std::to_string(i));
    m_engine->RunFrames(1);
    EXPECT_EQ(d.lines().size(), DebugManager::kMaxLines);
    EXPECT_EQ(d.lines().back(), "line 9999");
    EXPECT_EQ(d.lines().front(), "line 9800");
    EXPECT_EQ(LineCount(m_label->text()), DebugManager::kMaxLines);
    // Empties the label within the call: no frame runs before the check.
    d.ClearText();
    EXPECT_TRUE(m_label->text().empty());
}

TEST_F(DebugToolsTest, HeldFingerCombinationsSwitchDebugOnAndOff) {
    // Nothing hands this label to the manager, so it has to be in the scene under this name to be
    // reached. It starts disabled, so the enabled state checked later comes from the gesture.
    engine::Entity* stageLabel = m_engine->CreateEntity("WorldLevelTextHorizontal");
    stageLabel->AddComponent<engine::RectTransform>();
    auto* stageText = stageLabel->AddComponent<engine::Text>();
    stageText->SetEnabled(false);
    // The two combinations share no finger count, so a hold meant for one cannot advance the
    // other.
    DebugManager& d = MakeManager({2, 3}, {4, 4});
    // Lifting every finger between holds reports 0, which the matchers never see.
    for (int n : {2, 0, 3, 0}) d.OnFingers(n);
    EXPECT_TRUE(d.debugOn());
    EXPECT_TRUE(stageText->enabled());
    // Two holds of 2 complete neither combination, so debug stays on.
    for (int n : {2, 0, 2, 0}) d.OnFingers(n);
    EXPECT_TRUE(d.debugOn());
    // The second hold of 4 switches debug off as soon as it is reported; no lift has to follow.
    for (int n : {4, 0, 4}) d.OnFingers(n);
    EXPECT_FALSE(d.debugOn());
    EXPECT_FALSE(stageText->enabled());
}

TEST(DebugControlModeTest, PickerWrapsBothWaysAndNamesTheModes) {
    using ozla::DebugControlModeOptions;
    struct Case {
        int from;
        bool right;
        int to;
    } cases[] = {{4, true, 1}, {1, false, 4}, {2, true, 3}, {3, false, 2}, {0, true, 2}, {9, false, 4}};
    // Modes form a ring from 1 to 4, so right of 4 is 1 and left of 1 is 4. The values outside the
    // ring step as 1 would: 0 goes right to 2 and 9 goes left to 4.
    for (const Case& c : cases) EXPECT_EQ(DebugControlModeOptions::StepMode(c.from, c.right), c.to) << c.from << (c.right ? " right" : " left");
    EXPECT_EQ(DebugControlModeOptions::ModeName(0), "NORMAL");
    EXPECT_EQ(DebugControlModeOptions::ModeName(4), "DOUBLE_SCREEN_PANNED");
}

TEST_F(DebugToolsTest, PickerStoresTheModeInTheSave) {
    engine::Entity* e = m_engine->CreateEntity("Picker");
    e->AddComponent<engine::RectTransform>();
    auto* label = e->AddComponent<engine::Text>();
    // Held inactive so that m_ModeText is set before the picker wakes.
    e->SetActive(false);
    auto* picker = e->AddComponent<ozla::DebugControlModeOptions>();
    picker->m_ModeText = label;
    e->SetActive(true);
    m_engine->RunFrames(1);
    ozla::AutoSaveController& save = ozla::AutoSaveController::SharedInstance();
    // From 4, right wraps to 1, shown as NORMAL, and left then wraps back to 4.
    picker->m_CurrentControlMode = 4;
    picker->ChangeMode(true);
    EXPECT_EQ(label->text(), "NORMAL");
    picker->ChangeMode(false);
    EXPECT_EQ(label->text(), "DOUBLE_SCREEN_PANNED");
    // Changes the value in memory, so reading 4 after the load shows that the picker's choice had
    // reached the file.
    save.SetControlType(2);
    ASSERT_TRUE(save.LoadAutoSaveFile(true));
    EXPECT_EQ(save.GetControlType(), 4);
}

TEST_F(DebugToolsTest, LateJumpWindowNeverGoesBelowZero) {
    engine::Entity* her = m_engine->CreateEntity("Ozla");
    her->SetActive(false);  // only her tuning matters here
    auto* player = her->AddComponent<ozla::Player>();
    auto* logic = m_engine->CreateEntity("Logic")->AddComponent<ozla::LogicGame>();
    logic->m_Player = player;
    engine::Entity* e = m_engine->CreateEntity("Tuner");
    e->AddComponent<engine::RectTransform>();
    auto* label = e->AddComponent<engine::Text>();
    auto* tuner = e->AddComponent<ozla::DebugGhostJump>();
    tuner->m_Number = label;
    // A reference into the player's own tuning, so each check reads what the tuner has just
    // written there.
    float& window = player->m_PlayerPublicProperties.m_GhostJumpTime;
    tuner->ResetButton(0.2f);
    tuner->PlusButton(0.05f);
    EXPECT_FLOAT_EQ(window, 0.25f);
    EXPECT_EQ(label->text(), "0.25");
    // 0.25 falls to 0.15 and then 0.05; the third step would give −0.05 but is held at 0, which
    // the label shows as a plain 0.
    tuner->MinusButton(0.1f);
    tuner->MinusButton(0.1f);
    tuner->MinusButton(0.1f);
    EXPECT_FLOAT_EQ(window, 0.f);
    EXPECT_EQ(label->text(), "0");
}

}  // namespace

namespace {

// The shipped manager lives with the other managers: off, on its gesture, and it never starts a stage itself.
TEST_F(DebugToolsTest, TheShippedManagerWaitsForItsGestureAndStartsNoStage) {
    // The old engine goes first, since assigning over it would build the new one while the old was
    // still alive.
    m_engine.reset();
    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    ASSERT_TRUE(m_engine->scenes().LoadScene("ThingsToLoad"));
    // Several frames give a manager that starts stages by itself the time to do so before the
    // scenes are counted.
    m_engine->RunFrames(5);
    DebugManager* d = DebugManager::sharedInstance;
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->debugOn());
    EXPECT_EQ(m_engine->scenes().sceneCount(), 1) << "no stage was loaded";
    // Holds of 3, 3 and 4 fingers switch debug on, and three holds of 2 switch it off. The zeros
    // are the lifts between them.
    for (int n : {3, 0, 3, 0, 4, 0}) d->OnFingers(n);
    EXPECT_TRUE(d->debugOn());
    for (int n : {2, 0, 2, 0, 2, 0}) d->OnFingers(n);
    EXPECT_FALSE(d->debugOn());
}

}  // namespace
