/*
 * Drives the panel stack through real pushes and pops, then checks the stack's count and top
 * against which panels are active. Panels go on by a button press or ShowPanel(true) and come off
 * by Escape, a fade-out, destruction or the stack's own removal calls. Showing and hiding takes a
 * fade, so the tests run 0.6 s of frames before they read what is on screen. Count and Top already
 * answer right after a push, before that fade has run.
 */
#include "engine/core/entity.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "screens_fixture.hpp"

using engine::KeyCode;
using ozla::PanelsAnimation;
using screens_test::ScreensFixture;

namespace {

using PanelStackTest = ScreensFixture;

bool Shown(const ScreensFixture& _f, const char* _name) { return _f.Find(_name)->activeSelf(); }

}  // namespace

TEST_F(PanelStackTest, OpeningAPanelSwapsItWithTheTopAndBackBringsTheTopBack) {
    ASSERT_EQ(Stack().Count(), 1u);
    Find("Open")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Stack().Count(), 2u);
    EXPECT_EQ(Stack().Top(), Panel("Options"));
    Seconds(0.6f);
    EXPECT_FALSE(Shown(*this, "Main")) << "the panel below faded out";
    EXPECT_TRUE(Shown(*this, "Options"));
    // 128 / 255 is about 0.502, so a fade that ran on to 1 would miss the 1e-4 tolerance by far.
    EXPECT_NEAR(ImageOf("Options")->alpha(), 128.f / 255.f, 1e-4f) << "faded in to its designed alpha, not to opaque";

    Press(KeyCode::Escape);  // the bare back button pops
    Seconds(0.6f);
    EXPECT_EQ(Stack().Count(), 1u) << "popped, and the one below is not pushed again";
    EXPECT_TRUE(Shown(*this, "Main"));
    EXPECT_FALSE(Shown(*this, "Options"));
    EXPECT_NEAR(ImageOf("Main")->alpha(), 1.f, 1e-4f);

    Press(KeyCode::Escape);
    Seconds(0.6f);
    EXPECT_EQ(Stack().Count(), 1u) << "the bottom panel is never closed by a back input";
    EXPECT_TRUE(Shown(*this, "Main"));
}

TEST_F(PanelStackTest, PushAndPopNeverToggleANeighbourTheWrongWay) {
    struct Case {
        const char* name;
        bool push;  // push Options over Main, else pop Options off
        bool neighbourShown;
    };
    const Case cases[] = {
        {"push over a hidden panel leaves it hidden", true, false},
        {"push over a shown panel hides it", true, true},
        {"pop onto a shown panel leaves it shown", false, true},
        {"pop onto a hidden panel shows it", false, false},
    };
    for (const Case& c : cases) {
        // A pop needs something above Main, so these rows push Options first and let that fade
        // finish.
        if (!c.push) {
            Panel("Options")->ShowPanel(true);
            Seconds(0.6f);
        }
        // Main's active flag is set behind the stack's back, so the push or pop meets a neighbour
        // that may already be in its target state.
        Find("Main")->SetActive(c.neighbourShown);
        if (c.push) Panel("Options")->ShowPanel(true);
        else Stack().RemoveLastPanel();
        Seconds(0.6f);
        // The result depends on the direction alone: in the last row Main starts hidden and a pop
        // must still show it, while a blind toggle would fail the rows where it is already right.
        const bool expectShown = c.push ? false : true;
        EXPECT_EQ(Shown(*this, "Main"), expectShown) << c.name;
        // Back to the start: Main alone on screen.
        while (Stack().Count() > 1) Stack().RemoveDelayPanel();
        Find("Options")->SetActive(false);
        Find("Main")->SetActive(true);
        Seconds(0.6f);
    }
}

TEST_F(PanelStackTest, APanelClosingFromBelowTheTopRemovesOnlyItself) {
    Panel("Options")->ShowPanel(true);
    Seconds(0.6f);
    Panel("Third")->ShowPanel(true);
    Seconds(0.6f);
    ASSERT_EQ(Stack().Top(), Panel("Third"));
    // Pushing Third faded Options out, so it has to be switched on again before its own fade-out
    // means anything.
    Find("Options")->SetActive(true);  // shown under the top, e.g. by a screen that keeps two up
    Panel("Options")->FadeOutAnimation(true);
    Seconds(0.6f);
    EXPECT_EQ(Stack().Top(), Panel("Third")) << "the top stays";
    EXPECT_TRUE(Shown(*this, "Third"));
    EXPECT_FALSE(Stack().ExistPanelInQueue(Find("Options")));
    EXPECT_TRUE(Stack().ExistPanelInQueue(Find("Main")));
    EXPECT_FALSE(Shown(*this, "Options"));
}

TEST_F(PanelStackTest, RemovalsFromAnEmptyStackDoNothing) {
    // Takes Main off first, so the four removals below run on an empty stack; Main itself stays
    // active, as the last check shows.
    Stack().RemoveDelayPanel();
    ASSERT_EQ(Stack().Count(), 0u);
    Stack().RemoveFirsPanel();
    Stack().RemoveDelayPanel();
    Stack().RemoveLastPanel();
    Stack().RemovePanel();
    EXPECT_EQ(Stack().Count(), 0u);
    EXPECT_EQ(Stack().Top(), nullptr);
    Frame();
    EXPECT_TRUE(Shown(*this, "Main"));
}

TEST_F(PanelStackTest, ADestroyedPanelLeavesTheStack) {
    Panel("Options")->ShowPanel(true);
    Seconds(0.6f);
    // The stack is read a frame later, once the destruction has gone through.
    engine::Destroy(Find("Options"));
    Frame();
    EXPECT_EQ(Stack().Count(), 1u);
    EXPECT_EQ(Stack().Top(), Panel("Main"));
}
