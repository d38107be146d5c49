// The pause screen over a shipped stage in both flavours: how it pauses, what it shows, and its ways out.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/music_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/assist/show_me.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/time_scale_holds.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"
#include "game/ui/pause/pause_menu_gui_controller_mobile.hpp"
#include "game/ui/pause/pause_panel.hpp"
#include "stage_gui_fixture.hpp"

namespace pause_test {
namespace {

// Right of the centre line (x 960) and at half height on the 1920 x 1080 screen.
const glm::vec2 kJumpHalf{1500.f, 540.f};
// At 60 frames a second this is 42 frames against the 30 of the fade, which leaves 12 to spare.
// The fade has to count real time because the pause holds the time scale at 0.
constexpr float kFade = 0.7f;  // a panel fade (0.5 s real time) and some

// Panels and buttons exist once per flavour and differ by this ending, so "PausePanel" becomes
// "PausePanelTouch" or "PausePanelDesktop".
std::string Suffix(const StageGui& _g) { return _g.touch() ? "Touch" : "Desktop"; }

// The pause as each flavour offers it before the run starts: the button on touch, Escape on the desktop (once the
// desktop HUD has arrived: a panel on its way in holds the input).
void Pause(StageGui& _g) {
    if (_g.touch()) {
        _g.Press("PauseButton");
    } else {
        _g.Seconds(kFade);
        _g.Key(engine::KeyCode::Escape);
    }
    _g.Seconds(kFade);
}

// The parameter is the touch flag handed to StageGui: false runs the desktop flavour, true the
// touch one.
class EachFlavour : public ::testing::TestWithParam<bool> {};

TEST_P(EachFlavour, PauseHoldsZeroAndContinueRestoresTheScaleThatWasInForce) {
    for (const bool hint : {false, true}) {
        SCOPED_TRACE(hint ? "under a hint's slow motion" : "at full speed");
        StageGui g(1, 0, GetParam());
        // Declared after the stage, so it is destroyed first, while the engine still runs.
        ozla::TimeScaleHolds::Hold slowMotion;
        if (hint) slowMotion.Set(0.05f);
        g.Frame();
        Pause(g);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        ASSERT_TRUE(g.Shown("PausePanel" + Suffix(g)));
        EXPECT_EQ(g.Find("PauseTitle")->GetComponent<engine::Text>()->text(), "Whispering Hills 1");
        // The stage starts on an empty data folder, so no feather has been collected yet.
        EXPECT_EQ(g.Find("PauseFeather")->GetComponent<engine::Image>()->sprite().region, "hud_feather_empty");
        g.Press("ContinueButton" + Suffix(g));
        g.Frame();
        // Under the hint the scale must return to 0.05; a Continue that simply wrote 1 would pass
        // the first round and fail this one.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), hint ? 0.05f : 1.f);
        EXPECT_FALSE(g.Gui().IsPaused());
    }
}

// Walks from the pause into each panel above it and back, checking after each step that the time
// scale is still 0, then leaves through the confirm. Each press is followed by kFade so that the
// next button is pressed on a panel that has arrived.
TEST_P(EachFlavour, OptionsAndTheConfirmUnderThePauseKeepItAndYesSweepsToTheMap) {
    StageGui g(1, 0, GetParam());
    const std::string s = Suffix(g);
    Pause(g);
    g.Press("OptionsButton" + s);
    g.Seconds(kFade);
    EXPECT_TRUE(g.Shown("OptionsPanel" + s));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    g.Press("OptionsBack" + s);
    g.Seconds(kFade);
    EXPECT_FALSE(g.Shown("OptionsPanel" + s));
    EXPECT_TRUE(g.Shown("PausePanel" + s));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    g.Press("MapButton" + s);
    g.Seconds(kFade);
    ASSERT_TRUE(g.Shown("ConfirmPanel" + s));
    g.Press("ConfirmNo" + s);
    g.Seconds(kFade);
    EXPECT_TRUE(g.Shown("PausePanel" + s));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    g.Press("MapButton" + s);
    g.Seconds(kFade);
    // Checked before Yes as well, so the Exit event found afterwards must come from the confirm
    // and not from opening the pause or the panel.
    EXPECT_EQ(g.Statistics().find("\"Exit\""), std::string::npos);
    g.Press("ConfirmYes" + s);
    // Covers the sweep and the loading of the map scene; the time scale must be back at 1 by then
    // although Continue was not pressed.
    g.Seconds(3.f);
    EXPECT_EQ(g.ActiveScene(), "Mapa");
    EXPECT_NE(g.Statistics().find("\"event\":\"Exit\""), std::string::npos) << g.Statistics();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_P(EachFlavour, TheOptionsUnderThePauseShowBothVolumeSlidersAndTheySetTheVolumes) {
    StageGui g(1, 0, GetParam());
    const std::string s = Suffix(g);
    Pause(g);
    g.Press("OptionsButton" + s);
    g.Seconds(kFade);
    ASSERT_TRUE(g.Shown("MusicSlider")) << "nothing else ever opens them here";
    ASSERT_TRUE(g.Shown("SoundSlider"));
    ASSERT_NE(ozla::SoundManager::SharedInstance, nullptr);
    ASSERT_NE(ozla::MusicManager::sharedInstance, nullptr);
    // Copied before any input, as the arrow key below changes m_InitVolume itself.
    const float music = ozla::MusicManager::sharedInstance->m_InitVolume;
    EXPECT_FLOAT_EQ(g.Find("MusicSlider")->GetComponent<engine::Slider>()->value(), music);

    // Keys move the selected slider: the music one is the panel's first.
    if (!GetParam()) {
        g.Key(engine::KeyCode::LeftArrow);
        EXPECT_LT(ozla::MusicManager::sharedInstance->m_InitVolume, music);
    }
    // A tap or click a quarter along the sound track sets about a quarter.
    const glm::vec2 sound = g.Centre("SoundSlider");
    // On a track about 480 px wide, 120 px left of the centre is 0.5 - 120 / 480 = 0.25. The
    // tolerance accepts 0.15 to 0.35, so the exact width of the track does not matter.
    g.PressAt(sound - glm::vec2(120.f, 0.f));
    EXPECT_NEAR(ozla::SoundManager::SharedInstance->m_InitVolume, 0.25f, 0.1f);

    // Back closes the panel, not a slider, and the pause stays.
    g.Press("OptionsBack" + s);
    g.Seconds(kFade);
    EXPECT_FALSE(g.Shown("OptionsPanel" + s));
    EXPECT_TRUE(g.Shown("PausePanel" + s));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
}

TEST_P(EachFlavour, LosingTheFocusDuringPlayPauses) {
    StageGui g(1, 0, GetParam());
    // The intro has to pass before the tap can start the run. The check before LoseFocus then
    // proves that the pause comes from the lost focus and not from the tap.
    g.Seconds(2.f);
    g.Tap(kJumpHalf);
    g.Seconds(1.f);
    ASSERT_FALSE(g.Gui().IsPaused());
    g.LoseFocus();
    g.Frame();
    EXPECT_TRUE(g.Gui().IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
}

TEST_P(EachFlavour, TheStartHintShowsUntilTheFirstTap) {
    StageGui g(1, 0, GetParam());
    const std::string hint = GetParam() ? "StartHintTouch" : "StartHintKeys";
    // Her intro first: taps start the run only once she has control.
    g.Seconds(2.f);
    EXPECT_TRUE(g.Shown(hint));
    // Both hints exist in the stage, and the one for the other flavour has to stay hidden.
    EXPECT_FALSE(g.Shown(GetParam() ? "StartHintKeys" : "StartHintTouch"));
    if (GetParam()) g.Tap(kJumpHalf);
    else g.Key(engine::KeyCode::Space);
    // Gone after its half-second fade (and before she can run into a trap and start the stage again).
    g.Seconds(0.6f);
    EXPECT_FALSE(g.Shown(hint));
}

// Names the two runs by flavour, so a failure reads Touch or Desktop instead of an index.
INSTANTIATE_TEST_SUITE_P(Flavours, EachFlavour, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& _i) { return std::string(_i.param ? "Touch" : "Desktop"); });

TEST(DesktopPause, EscapePAndStartPauseAtAnyMomentOfPlay) {
    // Each row gets a new stage and uses its input twice, once to pause and once to leave, so a
    // row cannot inherit a pause from the one before.
    struct Case {
        const char* name;
        std::function<void(StageGui&)> press;
    };
    const Case cases[] = {
        {"Escape", [](StageGui& _g) { _g.Key(engine::KeyCode::Escape); }},
        {"P", [](StageGui& _g) { _g.Key(engine::KeyCode::P); }},
        {"pad Start", [](StageGui& _g) { _g.PadButton(engine::GamepadButton::Start); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageGui g(1, 0, false);
        g.Key(engine::KeyCode::Space);
        g.Seconds(2.f);
        c.press(g);
        EXPECT_TRUE(g.Gui().IsPaused());
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        // The same input again leaves the pause.
        g.Seconds(kFade);
        c.press(g);
        g.Frame();
        EXPECT_FALSE(g.Gui().IsPaused());
    }
}

TEST(DesktopHud, TheShowMeOfferAfterThreeDeathsKeepsClearOfThePauseKey) {
    StageGui g(1, 0, false);
    g.Seconds(2.f);
    ASSERT_NE(ozla::AnalyticsManager::sharedInstance, nullptr);
    // Sets the death count straight to the threshold of the offer instead of playing three deaths;
    // the two frames let the HUD react to it.
    ozla::AnalyticsManager::sharedInstance->SetDeads(ozla::ShowMe::kDeathsBeforeOffer);
    g.Frame(2);
    ASSERT_TRUE(g.Shown("ShowMeOfferButton"));
    // Gives an empty rectangle when the element is missing. That could pass as clear of
    // everything, so the test asserts that each element is shown before it trusts its rectangle.
    auto rectOf = [&](const std::string& _name) {
        const engine::Entity* e = g.Find(_name);
        const engine::RectTransform* rt = e ? e->GetComponent<engine::RectTransform>() : nullptr;
        return rt ? rt->screenRect() : engine::UiRect{};
    };
    const engine::UiRect offer = rectOf("ShowMeOfferButton");
    for (const char* name : {"PauseKey", "PauseText"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(g.Shown(name));
        const engine::UiRect r = rectOf(name);
        // Two upright rectangles are apart when one ends before the other begins on either axis.
        // Touching edges count as apart: an offer ending at x 100 and a key starting at x 100
        // pass.
        const bool apart = offer.max().x <= r.x || r.max().x <= offer.x || offer.max().y <= r.y || r.max().y <= offer.y;
        EXPECT_TRUE(apart) << "offer at " << offer.x << "," << offer.y << " " << offer.width << "x" << offer.height << "; " << name
                           << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

TEST(TouchPause, ThePauseButtonDimsAtTheFirstTapAndIsBackAfterEveryPause) {
    StageGui g(1, 0, true);
    g.Seconds(2.f);
    engine::Entity* button = g.Find("PauseButton");
    ASSERT_NE(button, nullptr);
    // Reads the image afresh on each call, so the same lambda gives the value before and after the
    // dimming.
    auto alpha = [&] { return button->GetComponent<engine::Image>()->alpha(); };
    EXPECT_FLOAT_EQ(alpha(), 1.f);
    g.Tap(kJumpHalf);
    g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(alpha(), ozla::PauseMenuGUIControllerMobile::kPauseButtonRunAlpha) << "dimmed, out of the way";

    // Each way into the pause, then Continue: the button is back and pauses again.
    const std::function<void()> ways[] = {[&] { g.Press("PauseButton"); }, [&] { g.LoseFocus(); }};
    for (const auto& pause : ways) {
        pause();
        g.Frame();
        ASSERT_TRUE(g.Gui().IsPaused());
        EXPECT_FALSE(g.Shown("PauseButton")) << "not over the pause screen";
        g.Seconds(kFade);
        g.Press("ContinueButtonTouch");
        g.Frame();
        ASSERT_FALSE(g.Gui().IsPaused());
        ASSERT_TRUE(g.Shown("PauseButton")) << "a touch player's only way to pause";
        // Checked apart from being shown, since a visible button that takes no input would leave
        // the player unable to pause.
        EXPECT_TRUE(button->GetComponent<engine::Button>()->interactable());
    }
    // A real press after the round that began with the lost focus, where the button itself had not
    // been used to pause.
    g.Press("PauseButton");
    EXPECT_TRUE(g.Gui().IsPaused());
}

// The stage index counts from 0 and the title from 1, so index 2 of world 1 reads "Whispering
// Hills 3". World 0 shows its name alone, and a world past the 11 names gives an empty title
// instead of reading beyond them.
TEST(PauseTitle, TutorialWorldsCarryNoStageNumber) {
    StageGui g(1, 0, true);
    constexpr int kWorldNames = 11;
    EXPECT_EQ(ozla::PausePanel::Title(0, 3, kWorldNames), "First steps");
    EXPECT_EQ(ozla::PausePanel::Title(1, 2, kWorldNames), "Whispering Hills 3");
    EXPECT_EQ(ozla::PausePanel::Title(99, 0, kWorldNames), "");
}

TEST(PauseFeather, AFeatherTakenInThisRunShowsBeforeTheSaveHasIt) {
    StageGui g(1, 0, false);
    // A static flag that outlives this stage, so the test clears it at the end. The check in
    // between is an EXPECT, which lets the clearing run even when it fails.
    ozla::LevelProperties::RecolectableFlag = true;
    Pause(g);
    EXPECT_EQ(g.Find("PauseFeather")->GetComponent<engine::Image>()->sprite().region, "hud_feather_violet");
    ozla::LevelProperties::RecolectableFlag = false;
}

// The selector may move only together with an accepted scene change: 4 stays 4 while an unload is
// under way, becomes 5 on the first accepted call, and stays 5 on a repeat.
TEST(NextStage, AMoveRefusedDuringAnUnloadLeavesTheMapSelectorWhereItWas) {
    StageGui g(1, 0, true);
    ozla::Scenes& s = *ozla::Scenes::sharedInstance;
    s.m_LastHistoryLevel = 4;
    s.m_Unloading = true;
    g.Gui().LoadNextScene();
    EXPECT_EQ(s.m_LastHistoryLevel, 4);
    s.m_Unloading = false;
    g.Gui().LoadNextScene();
    EXPECT_EQ(s.m_LastHistoryLevel, 5);
    // A second press while the move is under way does not move it again.
    g.Gui().LoadNextScene();
    EXPECT_EQ(s.m_LastHistoryLevel, 5);
}

}  // namespace
}  // namespace pause_test
