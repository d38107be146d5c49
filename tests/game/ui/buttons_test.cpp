/*
 * Drives buttons, sliders, fades and glyphs of the game's screens through the shared screens
 * fixture and checks what a player would see. A test sets up or finds entities, presses keys or
 * runs frames, then reads the result back from the event system, the panel stack or the
 * components. The tests that count clicks expect exact totals in a static counter, so it has to
 * start at zero. Waits are given in seconds or frames and chosen to fall on one side of a fade or
 * timer.
 */
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/framework/button_icon_controller.hpp"
#include "game/ui/framework/dissolve_hud_controller.hpp"
#include "game/ui/framework/first_button_controller.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/framework/slider_controller.hpp"
#include "game/ui/hud/abilities_controller.hpp"
#include "game/ui/hud/abilities_panel_controller.hpp"
#include "screens_fixture.hpp"

using engine::KeyCode;
using screens_test::ClickProbe;
using screens_test::ScreensFixture;

namespace {

using ButtonsTest = ScreensFixture;

}  // namespace

TEST_F(ButtonsTest, OnePressClicksTheSelectedShortcutButtonOnce) {
    ASSERT_EQ(Events().currentSelectedGameObject(), Find("Accept")) << "the accept button is also the selection";
    Press(KeyCode::Return);
    EXPECT_EQ(ClickProbe::s_clicks, 1) << "the event system's submit and the shortcut share the press";
    Press(KeyCode::Return);
    // The second press has to count again, so whatever keeps the submit and the shortcut from both
    // clicking may last for one press only.
    EXPECT_EQ(ClickProbe::s_clicks, 2);
}

TEST_F(ButtonsTest, AButtonWithItsOwnClicksDoesNotPopTheStack) {
    Panel("Options")->ShowPanel(true);
    // The panel's fade-in holds back input, so a key sent before it ends would not test the
    // button.
    Seconds(0.6f);
    // The listener is added in code after the panel is up. Escape must then do two things: run it
    // once and leave a single entry on the stack.
    Find("Back")->GetComponent<engine::Button>()->onClick().AddListener([] { ++ClickProbe::s_clicks; });
    Press(KeyCode::Escape);
    Seconds(0.6f);
    EXPECT_EQ(ClickProbe::s_clicks, 1);
    EXPECT_EQ(Stack().Count(), 1u) << "a run-time listener is not a scene-set click: the bare button still pops";
}

TEST_F(ButtonsTest, ANewHudFadeStopsTheOneRunning) {
    engine::Entity* hud = m_engine->CreateEntity("Hud");
    hud->transform().SetParent(&Find("Canvas")->transform(), false);
    auto* image = hud->AddComponent<engine::Image>();
    auto* fader = hud->AddComponent<ozla::DissolveHUDController>();
    fader->DissolveHUD();
    Frame(6);
    const float before = image->alpha();
    // Makes sure that the fade-out is really under way. At full alpha there would be no running
    // fade for the next call to stop.
    ASSERT_LT(before, 1.f);
    fader->UnsolveHUD();
    std::vector<float> seen;
    // One sample per frame, because two fades writing the same alpha would show as a dip between
    // neighbouring frames that a look at the final value misses.
    for (int i = 0; i < 70; ++i) {
        Frame();
        seen.push_back(image->alpha());
    }
    for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]) << "frame " << i << ": the old fade-out still pulls it down";
    EXPECT_GT(seen.back(), 0.95f);

    hud->SetActive(false);
    // The fade is asked for after the entity is off, and 30 frames give a wrongly started one time
    // to show.
    fader->DissolveHUD();
    Frame(30);
    EXPECT_FALSE(fader->IsFading()) << "a switched-off HUD does not fade out";
}

TEST_F(ButtonsTest, AnOpenSliderTakesTheBackInputAndStoresItsValueWhenItCloses) {
    Panel("Options")->ShowPanel(true);
    Seconds(0.6f);
    // The slider hangs under this entry, which is also where the selection must return when the
    // slider closes.
    engine::Entity* entry = Find("Back");
    engine::Entity* sliderEntity = m_engine->CreateEntity("MusicSlider");
    sliderEntity->transform().SetParent(&entry->transform(), false);
    auto* slider = sliderEntity->AddComponent<engine::Slider>();
    auto* controller = sliderEntity->AddComponent<ozla::SliderController>();
    ASSERT_FALSE(sliderEntity->activeSelf()) << "sliders start hidden";
    ozla::AutoSaveController& store = ozla::AutoSaveController::SharedInstance();
    const float soundBefore = store.GetSoundVolume();
    const float musicBefore = store.GetMusicVolume();

    controller->ShowSlider();
    Frame();
    EXPECT_TRUE(Stack().BlockBackButton());
    EXPECT_EQ(Events().currentSelectedGameObject(), sliderEntity);
    // The value is set on the slider alone. The store is read only after the slider has closed, as
    // closing is what must write it.
    slider->SetValue(0.3f);
    Press(KeyCode::Escape);
    Seconds(0.6f);
    EXPECT_FALSE(sliderEntity->activeSelf()) << "back closed the slider";
    EXPECT_EQ(Stack().Top(), Panel("Options")) << "and nothing else";
    EXPECT_TRUE(Find("Options")->activeSelf());
    EXPECT_FALSE(Stack().BlockBackButton());
    EXPECT_EQ(Events().currentSelectedGameObject(), entry) << "the entry that opened it has the selection";
    EXPECT_FLOAT_EQ(store.GetMusicVolume(), 0.3f);
    // The controller keeps its default settings, with which it writes the music volume. An
    // unchanged sound volume shows that it touches one of the two and not both.
    EXPECT_FLOAT_EQ(store.GetSoundVolume(), soundBefore) << "the sound volume is left alone";
    (void)musicBefore;

    // The same key now reaches the panel stack, which proves that the slider released its hold on
    // back and did not merely hide.
    Press(KeyCode::Escape);
    Seconds(0.6f);
    EXPECT_EQ(Stack().Count(), 1u) << "with the slider closed, back pops the panel again";
}

TEST_F(ButtonsTest, TheGlyphFollowsWhetherANamedPadIsConnected) {
    struct Case {
        const char* name;
        const char* pad;  // null: no pad slot
        bool gamepadGlyph;
    };
    const Case cases[] = {
        {"no pad", nullptr, false},
        {"a pad slot without a name", "", false},
        {"a named pad", "Pad X", true},
    };
    for (const Case& c : cases) {
        // Tests the pointer and not the text, so the empty name still connects a pad. That case
        // must show the keyboard glyph just as if no pad were there.
        if (c.pad) m_input->InjectGamepadConnected(0, c.pad);
        Frame();
        engine::Entity* e = m_engine->CreateEntity("Glyph");
        // Kept inactive until both icons are set, since the controller picks its glyph when it
        // switches on.
        e->SetActive(false);
        e->transform().SetParent(&Find("Canvas")->transform(), false);
        auto* image = e->AddComponent<engine::Image>();
        auto* icon = e->AddComponent<ozla::ButtonIconController>();
        icon->m_keyboardIcon = engine::SpriteRef::Parse("sprites/ui.json#key_enter");
        // In the keyboard cases the pad icon stays empty, so choosing the wrong glyph would show
        // up as an empty region.
        icon->m_gamepadIcon = c.gamepadGlyph ? engine::SpriteRef::Parse("sprites/ui.json#pad_a") : engine::SpriteRef{};
        e->SetActive(true);
        EXPECT_EQ(image->sprite().region, c.gamepadGlyph ? "pad_a" : "key_enter") << c.name;
        EXPECT_TRUE(image->enabled()) << c.name;
        // A glyph without a sprite hides its image.
        icon->m_gamepadIcon = {};
        // Switching off and on makes the controller choose again. With the named pad it now finds
        // no sprite and disables the image; in the other two cases the keyboard icon is still set
        // and the image stays enabled.
        e->SetActive(false);
        e->SetActive(true);
        EXPECT_EQ(image->enabled(), !c.gamepadGlyph) << c.name;
        engine::DestroyImmediate(e);
        // Frees slot 0 so that a connected pad does not carry over into what runs next.
        if (c.pad) m_input->InjectGamepadDisconnected(0);
        Frame();
    }
}

TEST_F(ButtonsTest, APanelSelectsItsFirstButtonWhenItSwitchesOn) {
    auto* first = Find("Options")->AddComponent<ozla::FirstButtonController>();
    first->SetFirstButton(Find("Back"));
    Panel("Options")->ShowPanel(true);
    Seconds(0.6f);
    EXPECT_EQ(Events().currentSelectedGameObject(), Find("Back")) << "selected once the fade-in let go of input";
    // Changing the button while the panel is already up must leave the player's current selection
    // alone.
    first->SetFirstButton(Find("Accept"));
    EXPECT_EQ(Events().currentSelectedGameObject(), Find("Back")) << "a new first button waits for the next activation";
}

TEST_F(ButtonsTest, AnAbilityAnimationShowsItsIconAndFreezesAfterTwoRealSeconds) {
    engine::Entity* slot = m_engine->CreateEntity("Climb");
    slot->transform().SetParent(&Find("Canvas")->transform(), false);
    engine::Entity* icon = m_engine->CreateEntity("ClimbIcon");
    icon->transform().SetParent(&slot->transform(), false);
    auto* image = icon->AddComponent<engine::Image>();
    auto* animator = icon->AddComponent<engine::Animator>();
    auto* ability = slot->AddComponent<ozla::AbilitiesController>();
    ability->m_image = image;
    ability->m_animator = animator;
    auto* panel = slot->AddComponent<ozla::AbilitiesPanelController>();
    // The panel is handed only the slot; the image and animator it affects are those set on the
    // slot's AbilitiesController.
    panel->m_ClimbImage = slot;
    Frame();
    EXPECT_FALSE(animator->enabled()) << "icons start still";
    panel->ActiveClimb(false);
    EXPECT_FALSE(icon->activeSelf());

    // With scaled time stopped, the two seconds can only pass if the ability counts unscaled time.
    engine::Time::SetTimeScale(0.f);  // the pause screen
    panel->ShowClimbAbility(false);
    EXPECT_TRUE(icon->activeSelf()) << "a lost ability shows its icon for the animation";
    EXPECT_TRUE(animator->enabled());
    // 1.9 s and then 0.2 s more bracket the two-second limit: still enabled at 1.9 s, stopped by
    // 2.1 s.
    Seconds(1.9f);
    EXPECT_TRUE(animator->enabled());
    Seconds(0.2f);
    EXPECT_FALSE(animator->enabled()) << "frozen on its last frame after 2 s of real time";
    EXPECT_FLOAT_EQ(ability->m_timer, 0.f);
}
