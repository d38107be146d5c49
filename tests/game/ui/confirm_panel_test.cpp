// The confirm dialog a stage's pause screen opens, in a stage of the shipped catalogue.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/time.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/scenes.hpp"
#include "game/support/time_scale_holds.hpp"
#include "game/ui/main_menu/confirm_panel_controller.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"
#include "menu_fixture.hpp"

namespace menu_test {
namespace {

using ozla::ConfirmPanelController;

// A pause GUI that takes the feather-unlock panel request and keeps its accept action.
class FeatherPanelProbe : public ozla::PauseMenuGUIController {
public:
    void StartDissolveHud() override {}
    bool ShowFeatherUnlockPanel(bool _value, std::function<void()> _onAccept) override {
        if (!hasPanel) return false;
        shown = _value;
        accept = std::move(_onAccept);
        return true;
    }
    bool hasPanel = true;
    bool shown = false;
    std::function<void()> accept;
};

struct Stage {
    MenuGame game;
    ConfirmPanelController* dialog = nullptr;

    explicit Stage(int _world) {
        EXPECT_TRUE(ozla::Scenes::sharedInstance->LoadWorld(_world, 0));
        game.Run(5);
        engine::Entity* e = game.engine().CreateEntity("ConfirmDialog");
        dialog = e->AddComponent<ConfirmPanelController>();
        dialog->ShowConfirmPanel(true);
        ozla::LevelProperties::RecolectableFlag = true;
    }
};

TEST(ConfirmPanel, LeavingAStageGoesToItsWorldsScreen) {
    struct Case {
        const char* name;
        int world;
        const char* scene;
    };
    const Case cases[] = {{"story stage", 1, "Mapa"}, {"extra stage", 14, "CajonSastre"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(c.world);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        stage.dialog->ReturnToMap();
        EXPECT_TRUE(stage.game.Until([&] { return stage.game.IsLoaded(c.scene); }, 240));
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_FALSE(ozla::LevelProperties::RecolectableFlag);
    }
}

// A photo just unlocked is shown before the sweep when the pause GUI has the panel for it; without one the
// dialog would close on a paused game with nothing on screen, so the way to the map goes on at once.
TEST(ConfirmPanel, APendingPhotoIsShownFirstOnlyWhenAPanelCanTakeIt) {
    for (const bool withPanel : {true, false}) {
        SCOPED_TRACE(withPanel ? "with the feather panel" : "without a panel");
        Stage stage(1);
        // The probe stands in for the stage's own GUI, which has the panel.
        FeatherPanelProbe* gui = stage.game.engine().CreateEntity("PauseGui")->AddComponent<FeatherPanelProbe>();
        gui->hasPanel = withPanel;
        ozla::Scenes::sharedInstance->SetPhotoUnlock(true);
        stage.dialog->ReturnToMap();
        EXPECT_FALSE(ozla::Scenes::sharedInstance->PhotoUnlock());
        if (withPanel) {
            EXPECT_TRUE(gui->shown);
            stage.game.Run(30);
            EXPECT_FALSE(stage.game.IsLoaded("Mapa")) << "the sweep waits for the panel's accept";
            ASSERT_TRUE(gui->accept);
            gui->accept();
        }
        EXPECT_TRUE(stage.game.Until([&] { return stage.game.IsLoaded("Mapa"); }, 240));
    }
}

// Cancel lets go of the dialog's own pause only: under the pause screen the game stays stopped.
TEST(ConfirmPanel, CancelResumesTheGameOnlyWhenNothingElseHoldsAPause) {
    for (const bool pauseScreen : {true, false}) {
        SCOPED_TRACE(pauseScreen ? "under a pause screen" : "alone");
        Stage stage(1);
        ozla::TimeScaleHolds::Hold pause;
        if (pauseScreen) pause.Set(0.f);
        stage.dialog->ShowConfirmPanel(true);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        stage.dialog->Cancel();
        EXPECT_FALSE(stage.dialog->entity().activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), pauseScreen ? 0.f : 1.f);
        pause.Release();
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
    }
    // Hidden without Cancel (its entity switched off), the dialog does not leave the game paused.
    Stage stage(1);
    stage.dialog->entity().SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace menu_test
