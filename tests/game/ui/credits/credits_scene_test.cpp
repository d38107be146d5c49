/*
 * Plays the shipped credits scene in a whole menu game and checks which scene follows it. Each
 * case sets the two completion flags in the save, loads the scene, then either taps or watches the
 * pages to the end. The menu follows unless the game is complete and the congratulations have not
 * been shown yet.
 */
#include <gtest/gtest.h>

#include <string>

#include "../menu_fixture.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/trace_log.hpp"
#include "game/progress/auto_save_controller.hpp"

namespace {

// Gives an empty name while no scene is active, so a comparison made in the middle of a change
// fails instead of reading a null scene.
std::string Active(menu_test::MenuGame& _game) {
    engine::Scene* s = _game.engine().scenes().GetActiveScene();
    return s ? s->name() : "";
}

}  // namespace

// The shipped credits screen: its theme, its pages in turn, and where it leads.
TEST(CreditsScene, ThePagesPlayToTheirEndOrAPressAndLeadToTheMenuOrTheCongratulations) {
    struct Case {
        const char* name;
        bool complete, shown;
        bool tap;  // after two seconds; else watched to the end
        const char* next;
    };
    const Case cases[] = {
        {"watched to the end", false, false, false, "MainMenu"},
        {"a tap", false, false, true, "MainMenu"},
        {"100 % already congratulated, a tap", true, true, true, "MainMenu"},
        {"100 % not yet congratulated, a tap", true, false, true, "Congrats"},
        {"100 % not yet congratulated, to the end", true, false, false, "Congrats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu_test::MenuGame game;
        ozla::AutoSaveController& save = ozla::AutoSaveController::SharedInstance();
        save.UpdateComplete100x100(c.complete, false);
        save.UpdateComplete100x100Show(c.shown, false);
        // Opened before the load so that a theme started by the scene's first frames is recorded.
        engine::TraceLog::Open();
        ASSERT_TRUE(game.engine().scenes().LoadScene("Credits"));
        game.Run(120);
        bool theme = false;
        for (const auto& e : engine::TraceLog::Entries()) theme = theme || (e.kind == engine::TraceEvent::Theme && e.name == "Credits");
        engine::TraceLog::Close();
        EXPECT_TRUE(theme);
        EXPECT_TRUE(game.Shown("Page1"));
        if (c.tap) {
            game.Tap(960, 540);
        } else {
            // The pages follow one another; the last is up before the credits end.
            ASSERT_TRUE(game.Until([&] { return game.Shown("Page5"); }, 60 * 30));
            EXPECT_FALSE(game.Shown("Page1"));
            EXPECT_EQ(Active(game), "Credits");
        }
        EXPECT_TRUE(game.Until([&] { return Active(game) == c.next; }, 60 * 30)) << Active(game);
    }
}
