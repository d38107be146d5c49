/*
 * Tests the extra-stage screen: which groups and stages are open, where the list starts, and how
 * keys, taps and animations behave. The usual path is to write a wanted state into the save, open
 * the screen as if coming back from some stage, then inspect the panels, buttons and selection.
 * The save and the Scenes object are shared, so they have to be set before the scene loads. Stages
 * are numbered from 0 in the code, five to a group, while labels count from 1: stage 6 is group 1,
 * button 1, labelled 7.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menu_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/extras/deruze_box_button_controller.hpp"
#include "game/ui/extras/deruze_box_difficulty_controller.hpp"
#include "game/ui/extras/deruze_box_group_stages_panel.hpp"
#include "game/ui/extras/deruze_box_scroll_view_controller.hpp"
#include "game/ui/map/map_pop_up_controller.hpp"

using namespace engine;
using namespace ozla;

namespace {

constexpr int kEasyWorld = 14;  // the catalogue's extra-stage worlds: easy, middle, hard
// In order of difficulty, so index d here goes with world kEasyWorld + d.
const char* const kPanels[] = {"EasyPanel", "MiddlePanel", "HardPanel"};

// The save with the story done, `_feathers` extra feathers and, in each extra world of `_worlds`, stages 0..`_unlocked`-1
// unlocked (and, below `_passed`, passed with their feather).
void Seed(int _feathers, int _unlocked = 0, int _passed = 0, std::vector<int> _worlds = {14, 15, 16}) {
    AutoSaveController& save = AutoSaveController::SharedInstance();
    // Works on a copy and puts it back whole at the end, so the save never holds a half-edited
    // record.
    GameManager record = save.gameManager();
    record.history_complete = true;
    record.total_feathers_deruzebox = _feathers;
    for (int w : _worlds)
        for (Stage& s : record.m_worlds[static_cast<std::size_t>(w)].m_stages) {
            // Written for locked stages too, which locks again whatever an earlier case had
            // opened. Worlds left out of the list keep their state.
            s.unlock = s.id < _unlocked;
            s.passed = s.collectable = s.id < _passed;
        }
    save.ReplaceRecord(record);
}

// Opens the extra-stage screen as a stage of world `_lastWorld` (or the menu, -1) and extra stage `_last` left it.
void Open(menu_test::MenuGame& _game, int _lastWorld, int _last) {
    Scenes* scenes = Scenes::sharedInstance;
    ASSERT_NE(scenes, nullptr);
    scenes->m_ActualWorldIndex = _lastWorld < 0 ? 0 : _lastWorld;
    // Set before the load, because the screen reads it while opening to choose its starting stage.
    scenes->m_LastDeruzeLevel = _last;
    ASSERT_TRUE(_game.engine().scenes().LoadScene("CajonSastre"));
    _game.Run(3);
}

// Gives null when the panel is not found, so callers can assert before using it.
DeruzeBoxScrollViewController* Panel(menu_test::MenuGame& _game, int _difficulty) {
    Entity* panel = _game.Find(kPanels[_difficulty]);
    return panel ? panel->GetComponentInChildren<DeruzeBoxScrollViewController>(true) : nullptr;
}

// 1 is the top of the list and 0 the bottom.
float ScrollPosition(DeruzeBoxScrollViewController* _panel) { return _panel->m_scrollRect->verticalNormalizedPosition(); }

}  // namespace

TEST(ExtraStages, GroupsOpenByTheSharedExtraFeathersAndAFirstVisitUnlocksEachWorldsFirstStageOnly) {
    menu_test::MenuGame game;
    struct Case {
        int feathers;
        int open;  // groups open in every panel
    };
    // Group 0 is free and group k costs 5 + 10 * k feathers: 15, 25, 35, 45 and 55. The cases sit
    // on both sides of a price, so 14 opens one group and 15 opens two, 54 opens five and 55 all
    // six.
    const Case cases[] = {{0, 1}, {14, 1}, {15, 2}, {24, 2}, {25, 3}, {54, 5}, {55, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feathers);
        // Locks all stages of the three worlds again, so each case counts as a first visit
        // although the game object is reused.
        Seed(c.feathers);
        Open(game, -1, -1);
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(kPanels[d]);
            DeruzeBoxScrollViewController* panel = Panel(game, d);
            ASSERT_NE(panel, nullptr);
            ASSERT_EQ(panel->m_groupStagesPanel.size(), 6u) << "thirty stages in groups of five";
            for (int k = 0; k < 6; ++k) {
                DeruzeBoxGroupStagesPanel* group = panel->m_groupStagesPanel[static_cast<std::size_t>(k)].get();
                ASSERT_NE(group, nullptr);
                EXPECT_EQ(group->m_totalFeathersText->text(), std::to_string(k == 0 ? 0 : 5 + 10 * k));
                EXPECT_EQ(group->CheckIfNotLocked(), k < c.open) << "group " << k;
                // The lace must show on exactly the groups that are still closed.
                EXPECT_EQ(group->m_laceImage->entity().activeSelf(), k >= c.open) << "group " << k;
                ASSERT_EQ(group->m_buttons.size(), 5u);
                for (int b = 0; b < 5; ++b) {
                    const DeruzeBoxButtonController* button = group->GetStageButton(b);
                    EXPECT_EQ(button->m_stageText->text(), std::to_string(k * 5 + b + 1));
                    // An open group is not enough, since the stage itself must be unlocked too.
                    // Even with 55 feathers the first button is the only one that can be selected.
                    EXPECT_EQ(button->Selectable(), k == 0 && b == 0) << "stage " << k * 5 + b;
                }
            }
        }
        // Only the first stage of each extra world was opened, and saved.
        for (int w = kEasyWorld; w < kEasyWorld + 3; ++w)
            for (int s = 0; s < 30; ++s) EXPECT_EQ(AutoSaveController::SharedInstance().GetStageUnlockInfo(w, s), s == 0) << w << "/" << s;
    }
}

TEST(ExtraStages, AFirstVisitLeavesTheLastUnlockedMarkOnTheStory) {
    menu_test::MenuGame game;
    AutoSaveController& save = AutoSaveController::SharedInstance();
    Seed(0);
    GameManager record = save.gameManager();
    record.id_last_world = 13;  // the last story world's last stage, reached by play
    record.id_last_stage = 7;
    save.ReplaceRecord(record);
    Open(game, -1, -1);
    // Confirms that the visit really unlocked something, as the mark could not have moved
    // otherwise and the checks below would prove nothing.
    ASSERT_TRUE(save.GetStageUnlockInfo(kEasyWorld + 2, 0)) << "the screen opened the first stages";
    // What was written says so too: read the file back.
    ASSERT_TRUE(save.LoadAutoSaveFile(true));
    EXPECT_TRUE(save.GetStageUnlockInfo(kEasyWorld, 0));
    // Still the story's mark. Had the automatic unlocking counted as play, this would be one of
    // the extra worlds, 14 to 16.
    EXPECT_EQ(save.GetLastWorld(), 13);
    EXPECT_EQ(save.GetLastStage(), 7);
    // Play moves it: an extra stage passed unlocks the next one.
    ASSERT_TRUE(save.UpdateStageUnlockInfo(kEasyWorld, 1, true, false));
    // The same kind of unlock made through play does move the mark, so the exception is limited to
    // the screen's own first-visit unlocking.
    EXPECT_EQ(save.GetLastWorld(), kEasyWorld);
    EXPECT_EQ(save.GetLastStage(), 1);
}

TEST(ExtraStages, TheScrollViewOpensOnTheNearestSelectableStageAtOrBelowTheLastOne) {
    menu_test::MenuGame game;
    struct Case {
        const char* name;
        int feathers, unlocked, last;
        int group, stage;
        float position;
    };
    // Stage 10 is 10 / 5 = group 2, button 0. With 15 feathers group 2 is closed, so the search
    // steps back to stage 9, group 1, button 4. With eight stages unlocked, 12 falls back to stage
    // 7, group 1, button 2. The positions fit 1 - (group - 1) / 3 held within 0 to 1: group 2
    // gives 2/3, group 4 gives 0, and group 5 would give -1/3 but stays at 0.
    const Case cases[] = {
        {"from the menu", 25, 11, -1, 0, 0, 1.f},
        {"stage 10 open: group 2, two thirds down", 25, 11, 10, 2, 0, 2.f / 3.f},
        {"stage 10's group still locked: back to stage 9", 15, 11, 10, 1, 4, 1.f},
        {"past the unlocked stages: the last unlocked one", 25, 8, 12, 1, 2, 1.f},
        {"past the end of the panel: stage 0", 55, 30, 200, 0, 0, 1.f},
        {"group 4: the bottom", 55, 30, 20, 4, 0, 0.f},
        {"group 5: still the bottom, not beyond it", 55, 30, 29, 5, 4, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One stage fewer is passed than unlocked, leaving the last unlocked one open but not yet
        // beaten.
        Seed(c.feathers, c.unlocked, c.unlocked - 1, {16});
        Open(game, 16, c.last);
        DeruzeBoxDifficultyController* screen = DeruzeBoxDifficultyController::sharedInstance;
        ASSERT_NE(screen, nullptr);
        // World 16 is the third extra world, so the panel index is 16 - 14 = 2.
        EXPECT_EQ(screen->m_index, 2) << "back from a hard stage, the hard panel";
        ASSERT_NE(screen->FrontPanel(), nullptr);
        EXPECT_EQ(screen->FrontPanel()->name(), "HardPanel");
        Transform* stack = screen->FrontPanel()->transform().parent();
        // Siblings are drawn in order, so the last child lies on top of the others.
        EXPECT_EQ(&stack->GetChild(stack->childCount() - 1), &screen->FrontPanel()->transform()) << "drawn in front";
        DeruzeBoxScrollViewController* hard = Panel(game, 2);
        EXPECT_EQ(hard->m_ActualGroup, c.group);
        EXPECT_EQ(hard->m_ActualStage, c.stage);
        EXPECT_NEAR(ScrollPosition(hard), c.position, 1e-3f);
        // A remembered stage is reset to 0 once it has been used, while -1, meaning none, stays as
        // it is.
        EXPECT_EQ(Scenes::sharedInstance->m_LastDeruzeLevel, c.last < 0 ? -1 : 0) << "used once";
        // Keys and pads start on that stage.
        EventSystem* events = EventSystem::current();
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(events->currentSelectedGameObject(), &hard->GetButton(c.group, c.stage)->entity());
    }
}

TEST(ExtraStages, AnEmptyPanelAndAFreshSaveOpenWithoutAHang) {
    menu_test::MenuGame game;
    // A fresh save: the first visit opens stage 0, which the selection may then rest on.
    Seed(0, 0, 0);
    // Asks for stage 3 when only stage 0 gets unlocked, so the search has to walk down to 0 and
    // stop there.
    Open(game, -1, 3);
    DeruzeBoxScrollViewController* easy = Panel(game, 0);
    ASSERT_NE(easy, nullptr);
    EXPECT_TRUE(easy->GetButton(0, 0)->Selectable());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &easy->GetButton(0, 0)->entity());
    EXPECT_EQ(easy->m_ActualGroup, 0);

    // A panel whose difficulty has no world in the catalogue builds no group and opens at the top.
    Entity* holder = game.engine().CreateEntity("Empty");
    // Inactive until the difficulty is set, because the controller builds its groups when it
    // wakes.
    holder->SetActive(false);
    auto* empty = holder->AddComponent<DeruzeBoxScrollViewController>();
    // The difficulties in use are 0 to 2, so 3 matches no world.
    empty->m_difficulty = static_cast<Difficulty>(3);
    holder->SetActive(true);
    // With no buttons at all, the search for a selectable stage must still end, whether the
    // remembered stage is the first, an ordinary one or far out of range.
    for (int last : {0, 7, 400}) {
        Scenes::sharedInstance->m_LastDeruzeLevel = last;
        empty->ResetSelector();
        EXPECT_TRUE(empty->m_groupStagesPanel.empty());
        EXPECT_EQ(empty->GetButton(0, 0), nullptr);
        EXPECT_EQ(empty->m_ActualGroup, 0);
        EXPECT_EQ(empty->m_ActualStage, 0);
    }
}

TEST(ExtraStages, HarderStopsAtTheHardPanelAndTheArrowsFadeAfterEveryChange) {
    menu_test::MenuGame game;
    Seed(0);
    Open(game, -1, -1);
    DeruzeBoxDifficultyController* screen = DeruzeBoxDifficultyController::sharedInstance;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->FrontPanel()->name(), "EasyPanel");
    // Three steps where only two are possible: the third must stay on the hard panel and not wrap
    // round to the easy one.
    for (const char* expected : {"MiddlePanel", "HardPanel", "HardPanel"}) {
        screen->IncreaseDifficulty();
        EXPECT_EQ(screen->FrontPanel()->name(), expected);
    }
    EXPECT_EQ(screen->m_index, 2);

    auto alpha = [&] { return screen->m_UpArrow->color().a; };
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    EXPECT_FLOAT_EQ(screen->m_DownArrow->color().a, 1.f);
    // No frame has run since the last change, so the times count from there. The arrows are full
    // at 0.9 s and half faded at 1.5 s, which puts the fade between 1 s and 2 s; the last 40
    // frames bring it to about 2.2 s.
    game.Run(54);  // 0.9 s
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    game.Run(36);  // 1.5 s: half way
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
    EXPECT_TRUE(screen->m_showArrows);
    game.Run(40);
    EXPECT_FLOAT_EQ(alpha(), 0.f);
    EXPECT_FALSE(screen->m_showArrows);
    // A tab brings its panel and the arrows back, and Harder goes on from there.
    screen->SelectPanel(Difficulty::easy);
    // Checked without running a frame, so choosing a tab must restore the arrows at once.
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    // From the easy panel this gives the middle one. Going on from the old index would have stayed
    // at hard.
    screen->IncreaseDifficulty();
    EXPECT_EQ(screen->FrontPanel()->name(), "MiddlePanel");
}

TEST(ExtraStages, ATapOnAnOpenStageShowsThePopUpAndPlayEntersTheStage) {
    menu_test::MenuGame game;
    // 15 feathers open groups 0 and 1, and stages 0 to 6 are unlocked. Group 1, button 1 is
    // therefore stage 6, the last one that can be played.
    Seed(15, 7, 6, {14});
    Open(game, -1, -1);
    game.Run(60);
    DeruzeBoxScrollViewController* easy = Panel(game, 0);
    auto tap = [&](int _group, int _stage) {
        // Reads the button's place on the screen at each tap, so the tap still lands if the layout
        // or scroll position has changed.
        const glm::vec2 at = easy->GetButton(_group, _stage)->entity().GetComponent<RectTransform>()->screenRect().center();
        game.Tap(at.x, at.y);
        game.Run(2);
    };
    // A stage of a locked group stays shut, under its lace.
    tap(2, 0);
    EXPECT_FALSE(game.Shown("StagePopUp"));
    tap(1, 1);
    ASSERT_TRUE(game.Shown("StagePopUp"));
    const std::string title = game.LabelOf("Title");
    // Stage 6 is shown as 7. The space in front keeps a number such as 17 from matching.
    EXPECT_NE(title.find(" 7"), std::string::npos) << title;
    EXPECT_EQ(title.find("$$"), std::string::npos) << title;

    // Escape closes the pop-up and keeps the screen; a second tap opens it again.
    game.Key(KeyCode::Escape);
    EXPECT_FALSE(game.Shown("StagePopUp"));
    EXPECT_TRUE(game.IsLoaded("CajonSastre"));
    tap(1, 1);
    ASSERT_TRUE(game.Shown("StagePopUp"));

    Entity* play = game.Find("PopUpPlay");
    ASSERT_NE(play, nullptr);
    const glm::vec2 at = play->GetComponent<RectTransform>()->screenRect().center();
    game.Tap(at.x, at.y);
    // Entering an extra stage records it for the way back, 1 * 5 + 1 = 6, and sets the story's
    // remembered level to -1 so that only one of the two is in force.
    EXPECT_EQ(Scenes::sharedInstance->m_LastDeruzeLevel, 6);
    EXPECT_EQ(Scenes::sharedInstance->m_LastHistoryLevel, -1);
    EXPECT_TRUE(game.Until([&] { return game.IsLoaded("Stage_14_6"); }, 300));
}

TEST(ExtraStages, KeysMovingTheSelectionDownAndUpKeepTheSelectedStageInView) {
    menu_test::MenuGame game;
    // Opens all groups and stages, so no key press is stopped by a button that cannot be selected.
    Seed(55, 30, 29, {14});
    Open(game, -1, -1);
    game.Run(30);
    DeruzeBoxScrollViewController* easy = Panel(game, 0);
    const RectTransform* view = easy->m_scrollRect->viewport();
    auto inView = [&] {
        const Entity* selected = EventSystem::current()->currentSelectedGameObject();
        // Also false when the selection has left the stage buttons, so a key that jumps to another
        // control fails the test.
        if (!selected || !selected->GetComponent<DeruzeBoxButtonController>()) return false;
        const UiRect b = selected->GetComponent<RectTransform>()->screenRect(), v = view->screenRect();
        // Half a unit of slack on each side absorbs rounding in the layout.
        return b.min().y >= v.min().y - 0.5f && b.max().y <= v.max().y + 0.5f;
    };
    // The ring of the raised button too, with a little room to the edge: the view clips whatever passes it.
    auto ringInView = [&] {
        const Entity* selected = EventSystem::current()->currentSelectedGameObject();
        const DeruzeBoxButtonController* b = selected ? selected->GetComponent<DeruzeBoxButtonController>() : nullptr;
        if (!b || !b->m_Selector || !b->m_Selector->activeInHierarchy()) return false;
        const UiRect r = b->m_Selector->GetComponent<RectTransform>()->screenRect(), v = view->screenRect();
        // Stricter than the check above: the ring has to keep 4 units clear of both edges.
        return r.min().y >= v.min().y + 4.f && r.max().y <= v.max().y - 4.f;
    };
    ASSERT_TRUE(inView());
    EXPECT_TRUE(ringInView()) << "at the start";
    // Each press moves down one group of five, so five presses go from group 0 to group 5 in the
    // same column.
    for (int i = 0; i < 5; ++i) {
        game.Key(KeyCode::DownArrow);
        // Checked straight after the key, before the button has risen; the ring is checked ten
        // frames later, when the raised button takes up more room.
        EXPECT_TRUE(inView()) << "down #" << i + 1;
        game.Run(10);  // raised
        EXPECT_TRUE(ringInView()) << "down #" << i + 1;
    }
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &easy->GetButton(5, 0)->entity());
    EXPECT_LT(ScrollPosition(easy), 0.1f) << "near the bottom";
    for (int i = 0; i < 5; ++i) {
        game.Key(KeyCode::UpArrow);
        EXPECT_TRUE(inView()) << "up #" << i + 1;
        game.Run(10);
        EXPECT_TRUE(ringInView()) << "up #" << i + 1;
    }
    // Near the top is enough, since the view only has to scroll as far as the selected button
    // needs.
    EXPECT_GT(ScrollPosition(easy), 0.9f) << "back near the top";
}

// The selected stage rises and stays raised and, with keys or a pad, wears the ring; it sinks back when the
// selection leaves; an open stage not passed greets with a bounce; a press squashes the button before the pop-up.
// At rest nothing writes a button's scale, so a still screen lays out nothing.
TEST(ExtraStages, TheSelectedStageStandsRaisedWithItsRingAndAPressPlaysOnTheButton) {
    // Both kinds of input run the same steps and expect the same states and scales. Only the ring
    // differs: it must never show in the touch game.
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keys");
        menu_test::MenuGame game(touch);
        Seed(0, 2, 1, {14});  // easy stage 1 passed, stage 2 open
        Scenes::sharedInstance->m_ActualWorldIndex = 0;
        Scenes::sharedInstance->m_LastDeruzeLevel = -1;
        ASSERT_TRUE(game.engine().scenes().LoadScene("CajonSastre"));
        game.Run(3);
        DeruzeBoxScrollViewController* easy = Panel(game, 0);
        DeruzeBoxButtonController* passed = easy->GetButton(0, 0);
        DeruzeBoxButtonController* open = easy->GetButton(0, 1);
        auto state = [](DeruzeBoxButtonController* _b) { return _b->entity().GetComponent<Animator>()->GetCurrentStateInfo().name; };
        auto scale = [](DeruzeBoxButtonController* _b) { return _b->entity().transform().localScale().x; };
        auto ring = [](DeruzeBoxButtonController* _b) { return _b->m_Selector->activeSelf(); };
        // Three frames after the load the greeting is still playing; 40 frames later it must have
        // settled to rest.
        EXPECT_EQ(state(open), "Bounce");
        EXPECT_EQ(state(easy->GetButton(0, 2)), "Rest") << "a locked stage";
        game.Run(40);
        // The checks on raising only make sense if the selection starts on the passed stage, so
        // the test stops here otherwise.
        ASSERT_EQ(EventSystem::current()->currentSelectedGameObject(), &passed->entity());
        EXPECT_EQ(state(passed), "Raised");
        EXPECT_NEAR(scale(passed), 1.12f, 1e-3f);
        EXPECT_EQ(ring(passed), !touch);
        EXPECT_EQ(state(open), "Rest");
        EXPECT_NEAR(scale(open), 1.f, 1e-3f);
        EXPECT_FALSE(ring(open));

        // The two buttons now swap roles: one must rise while the other returns to exactly its
        // resting size, with no leftover scale.
        game.Key(KeyCode::RightArrow);
        game.Run(20);
        EXPECT_EQ(state(open), "Raised");
        EXPECT_EQ(ring(open), !touch);
        EXPECT_EQ(state(passed), "Rest");
        EXPECT_NEAR(scale(passed), 1.f, 1e-3f) << "sunk back";
        EXPECT_FALSE(ring(passed));

        game.Key(KeyCode::LeftArrow);
        game.Key(KeyCode::Return);
        // The press takes over from the rise that the returning selection has just set off.
        EXPECT_EQ(state(passed), "Press");
        game.Run(30);
        EXPECT_TRUE(passed->m_popup->entity().activeSelf());
        // The button must go back to rest and not to raised, because the selection has moved into
        // the pop-up by the time the press has played.
        EXPECT_EQ(state(passed), "Rest") << "the pop-up took the selection";
        EXPECT_NEAR(scale(passed), 1.f, 1e-3f);
        EXPECT_FALSE(ring(passed));
    }
}
