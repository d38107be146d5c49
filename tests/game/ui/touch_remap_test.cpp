// A phone with a keyboard or pad attached: the touch controls page leads to the same remapping as the desktop's.
#include <gtest/gtest.h>

#include "engine/input/key_code.hpp"
#include "game/ui/assist/remap_entry.hpp"
#include "menu_fixture.hpp"

namespace menu_test {
namespace {

// Button centres of docs/screens.md.
constexpr float kOptions[2] = {960, 240};
constexpr float kTouchControls[2] = {690, 405};
constexpr float kKeysAndPad[2] = {960, 288};

// Walks from the main menu through the options to the touch controls page, then checks whether the
// extra button is there and where it leads.
TEST(TouchControls, KeysAndPadAppearOnceAKeyboardOrPadIsInUseAndOpenTheRemapping) {
    struct Case {
        const char* what;
        engine::KeyCode key;  // None: no key
        const char* pad;      // null: none connected
        bool shown;
    };
    const Case cases[] = {
        {"touch only", engine::KeyCode::None, nullptr, false},
        {"the phone's back key", engine::KeyCode::Escape, nullptr, false},
        {"a pad slot without a name", engine::KeyCode::None, "", false},
        {"a key", engine::KeyCode::J, nullptr, true},
        {"a pad", engine::KeyCode::None, "Test Pad", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What RemapEntry remembers is not tied to one MenuGame, so it is cleared for each case; a
        // key seen earlier would otherwise show the button for touch only.
        ozla::RemapEntry::ForgetForTesting();
        MenuGame game(true);
        // Only null skips the connection. The empty name still connects a pad, which must not
        // count as one in use.
        if (c.pad) game.input().InjectGamepadConnected(0, c.pad);
        game.OpenMenu();
        if (c.key != engine::KeyCode::None) game.Key(c.key);
        game.Tap(kOptions[0], kOptions[1]);
        ASSERT_TRUE(game.Until([&] { return game.Shown("TouchControlsButton"); }));
        // The tap goes to fixed coordinates, so further frames pass after the button first shows.
        game.Run(60);
        game.Tap(kTouchControls[0], kTouchControls[1]);
        ASSERT_TRUE(game.Until([&] { return game.Shown("TouchControlsBack"); }));
        game.Run(60);
        EXPECT_EQ(game.Shown("TouchControlsKeys"), c.shown);
        if (!c.shown) continue;
        game.Tap(kKeysAndPad[0], kKeysAndPad[1]);
        EXPECT_TRUE(game.Until([&] { return game.Shown("KeyboardPage") || game.Shown("GamepadPage"); })) << "the remapping pages";
    }
    // Leaves nothing remembered for later tests in the same process.
    ozla::RemapEntry::ForgetForTesting();
}

}  // namespace
}  // namespace menu_test
