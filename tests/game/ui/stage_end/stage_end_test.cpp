// The stage-complete panel and the photo panel it opens, in the real scene flow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../progress_flow/flow_fixture.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/io/file_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/localization/localization_text.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/ui/framework/panels_animation.hpp"
#include "game/ui/main_menu/confirm_panel_controller.hpp"
#include "game/ui/stage_end/feather_unlock_panel.hpp"
#include "game/ui/stage_end/photo_unlock_panel_controller.hpp"
#include "game/ui/stage_end/stage_complete_panel_controller.hpp"

namespace flow_test {
namespace {

using namespace ozla;
using Names = std::vector<std::string>;

// 0 tutorial (2), 1 story (3), 2 last story (1), 3 extra (2).
const std::vector<WorldSpec> kWorlds = {
    {WorldType::Tutorial, 2}, {WorldType::History, 3}, {WorldType::History, 1}, {WorldType::DeruzeBox, 2}};

AutoSaveController& Store() { return AutoSaveController::SharedInstance(); }

// A two-group table: world names, then stage titles.
std::string Table(const std::string& _lang) {
    std::string worlds, stages;
    for (std::size_t w = 0; w < kWorlds.size(); ++w) {
        const std::string ws = std::to_string(w);
        // Keys carry the world's index, so world 1 under "en" becomes world_1_name with the value
        // "en world 1". The comma goes in front of each item but the first, which keeps the JSON
        // list valid.
        worlds += std::string(w ? "," : "") + R"({"key": "world_)" + ws + R"(_name", "value": ")" + _lang + " world " + ws + R"("})";
        for (int s = 0; s < kWorlds[w].stages; ++s) {
            const std::string key = "stage_" + ws + "_" + std::to_string(s) + "_title";
            // The separator depends on the whole list being empty, not on s: s starts again at 0
            // in each world, so testing it would lose the comma between the last title of one
            // world and the first of the next.
            stages += std::string(stages.empty() ? "" : ",") + R"({"key": ")" + key + R"(", "value": ")" + _lang + " " + key + R"("})";
        }
    }
    // The order of the two groups matters, because Rig binds its texts by position: group 0 to the
    // title and group 1 to the stage name.
    return R"({"data": [{"name": "World names", "items": [)" + worlds + R"(]}, {"name": "Stage titles", "items": [)" + stages + "]}]}";
}

engine::Entity* Child(engine::Engine& _e, engine::Entity& _parent, const std::string& _name) {
    engine::Entity* c = _e.CreateEntity(_name);
    c->transform().SetParent(&_parent.transform(), false);
    return c;
}

// The stage-end GUI of a stage: the complete panel (title, name, return icon), the photo panel and the confirm
// dialog, with a table-backed localization manager.
struct Rig {
    // Declared first, so it is built before everything below and destroyed last. The raw pointers
    // refer to objects made through its engine; Rig never deletes them.
    FlowGame game{kWorlds};
    ozla_test::TempDir tables;
    LocalizationManager* localization = nullptr;
    engine::Entity* panel = nullptr;
    StageCompletePanelController* controller = nullptr;
    engine::Text* title = nullptr;
    engine::Text* name = nullptr;
    engine::Image* icon = nullptr;
    engine::Entity* photo = nullptr;
    PhotoUnlockPanelController* photoController = nullptr;
    ConfirmPanelController* confirm = nullptr;

    // Builds the whole panel while it is inactive, so that the fields, texts and sub-panels are
    // wired before Pass() or a test activates it for the first time.
    explicit Rig(bool _pausePanel = false) {
        engine::Engine& e = game.engine();
        engine::Entity* loc = e.CreateEntity("Localization");
        // Pass() loads a stage after the rig is built, so the manager, like the panel below, has
        // to outlive scene changes.
        engine::DontDestroyOnLoad(*loc);
        localization = loc->AddComponent<LocalizationManager>();
        LoadTable("en");

        panel = e.CreateEntity("CompletePanel");
        panel->SetActive(false);
        engine::DontDestroyOnLoad(*panel);
        controller = panel->AddComponent<StageCompletePanelController>();
        controller->m_isPausePanel = _pausePanel;
        // The loop ties each text to its table group. "as made" is a marker: it matches no
        // expected title or name, so a text that was never filled fails the comparison.
        for (auto [label, group] : {std::pair{&title, 0}, std::pair{&name, 1}}) {
            engine::Entity* c = Child(e, *panel, group == 0 ? "Title" : "Name");
            *label = c->AddComponent<engine::Text>();
            (*label)->SetText("as made");
            c->AddComponent<LocalizationText>()->SetGroup(group);
        }
        controller->m_titleText = title;
        controller->m_nameText = name;
        icon = Child(e, *panel, "MapButtonIcon")->AddComponent<engine::Image>();
        controller->m_mapButtonSprite = icon;
        // The part after # is what sprite().region returns, which lets the tests tell the two
        // icons apart by name.
        controller->m_worldSprite = engine::SpriteRef::Parse("sprites/ui.json#icon_map");
        controller->m_deruzeSprite = engine::SpriteRef::Parse("sprites/ui.json#icon_extra");

        // A child of the complete panel, so activeInHierarchy() on it holds only while both panels
        // are active.
        photo = Child(e, *panel, "PhotoPanel");
        photo->SetActive(false);
        controller->m_photoUnlockPanel = photo->AddComponent<PanelsAnimation>();
        photoController = photo->AddComponent<PhotoUnlockPanelController>();
        photoController->m_stagePanel = controller;

        engine::Entity* dialog = Child(e, *panel, "Confirm");
        dialog->SetActive(false);
        // One dialog serves both controllers, which are pointed at it below.
        confirm = dialog->AddComponent<ConfirmPanelController>();
        confirm->SetStageComplete(true);
        controller->m_confirmPanel = confirm;
        photoController->m_confirmPanel = confirm;
    }
    // Writes the table for the language, loads it and tells the observers. A failed ASSERT leaves
    // only this function, before the observers are notified; the calling constructor or test runs
    // on.
    void LoadTable(const std::string& _lang) {
        const std::string file = tables.File("localization_" + _lang + ".json");
        engine::FileSystem::WriteFile(file, Table(_lang));
        localization->m_file = file;
        ASSERT_TRUE(localization->LoadFile());
        localization->NotifyObservers();  // as a language change does
    }
    // Plays stage (w, s) to its exit and brings up the panel, as the exit's completion does.
    void Pass(int _world, int _stage, bool _feather = false) {
        ASSERT_TRUE(game.scenes().LoadWorld(_world, _stage));
        game.Run(2);
        // The flag is static, so it is written on each call; otherwise a value set earlier in the
        // same process would leak into this pass.
        LevelProperties::RecolectableFlag = _feather;
        game.scenes().UpdateStagesInfo();
        panel->SetActive(true);
        game.Run(1);
    }
};

TEST(StageCompletePanel, NamesTheStageJustPassedOrTheOneBeingPlayedAndHoldsThePause) {
    struct Case {
        const char* name;
        bool pausePanel;
        int world, stage;
        const char* title;
        const char* stageName;
        const char* icon;
    };
    // Stage indices start at 0 but the title counts from 1: world 1, stage 2 reads "en world 1 3".
    // The tutorial title is the world name alone. The stage name is looked up by the raw indices
    // and shown in quotes.
    const Case cases[] = {
        {"third stage of a story world", false, 1, 2, "en world 1 3", "\"en stage_1_2_title\"", "icon_map"},
        {"a tutorial stage carries no number", false, 0, 1, "en world 0", "\"en stage_0_1_title\"", "icon_map"},
        // The next stage is an extra one; the panel and its icon still belong to the story stage just played.
        {"the last story stage", false, 2, 0, "en world 2 1", "\"en stage_2_0_title\"", "icon_map"},
        {"an extra stage", false, 3, 1, "en world 3 2", "\"en stage_3_1_title\"", "icon_extra"},
        {"on the pause screen: the stage being played", true, 1, 1, "en world 1 2", "\"en stage_1_1_title\"", "icon_map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.pausePanel);
        // The pause variant skips Pass(), since no stage has been finished: the panel opens over
        // the running stage without any progress being recorded.
        if (c.pausePanel) {
            ASSERT_TRUE(rig.game.scenes().LoadWorld(c.world, c.stage));
            rig.game.Run(2);
            rig.panel->SetActive(true);
            rig.game.Run(1);
        } else {
            rig.Pass(c.world, c.stage);
        }
        EXPECT_EQ(rig.title->text(), c.title);
        EXPECT_EQ(rig.name->text(), c.stageName);
        EXPECT_EQ(rig.icon->sprite().region, c.icon);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        // Deactivating the panel has to lift the pause by itself; no button is pressed and no
        // further frame is run before the check.
        rig.panel->SetActive(false);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
    }
}

TEST(StageCompletePanel, ALanguageChangeRefillsBothTextsAndLeavingAnyWayRestoresTime) {
    Rig rig;
    rig.Pass(1, 0);
    // No frame runs between the reload and the checks, so the texts have to be refilled during
    // NotifyObservers() itself, while the panel stays open and the pause stays on.
    rig.LoadTable("ca");
    EXPECT_EQ(rig.title->text(), "ca world 1 1");
    EXPECT_EQ(rig.name->text(), "\"ca stage_1_0_title\"");
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // Removes the panel while it is still active, so the time scale must be restored by its
    // teardown. The rig's pointers to the panel and its children must not be used afterwards.
    engine::DestroyImmediate(rig.panel);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

enum class Action { Next, Retry, Map };

TEST(StageCompletePanel, APendingPhotoComesFirstAndTheActionThenRunsOnce) {
    struct Case {
        const char* name;
        Action action;
        int option;
        Names loaded;      // after the photo panel's continue
        int historyDelta;  // of the map selector, against its value before the stage was passed
    };
    // The option is the number the photo panel keeps for the postponed action. From Stage_1_1,
    // next leads to Stage_1_2 and raises the selector by one, retry reloads the same stage, and
    // the map replaces both scenes.
    const Case cases[] = {
        {"next", Action::Next, 0, {"FondoB", "Stage_1_2"}, 1},
        {"retry", Action::Retry, 1, {"FondoB", "Stage_1_1"}, 0},
        {"map", Action::Map, 2, {"Mapa"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Read before Pass(), so the deltas below also cover anything that passing the stage does
        // to the selector.
        const int before = rig.game.scenes().m_LastHistoryLevel;
        rig.Pass(1, 1);
        rig.game.scenes().SetPhotoUnlock(true);
        const auto act = [&] {
            if (c.action == Action::Next) rig.controller->LoadNextScene();
            if (c.action == Action::Retry) rig.controller->Retry();
            // ReturnToMap() is called without ReturnMapButton(), the call that moves the selector
            // in the retry test below, which is why the map case expects a delta of 0.
            if (c.action == Action::Map) rig.controller->ReturnToMap();
        };
        // With a photo pending, the action only opens the photo panel, stores its option and
        // clears the pending flag. The scenes and the selector must wait for Continue().
        act();
        rig.game.Run(2);
        EXPECT_TRUE(rig.photo->activeInHierarchy());
        EXPECT_EQ(rig.photoController->Option(), c.option);
        EXPECT_FALSE(rig.game.scenes().PhotoUnlock());
        EXPECT_EQ(rig.game.Loaded(), (Names{"FondoB", "Stage_1_1"})) << "nothing moves behind the photo";
        EXPECT_EQ(rig.game.scenes().m_LastHistoryLevel, before);

        rig.photoController->Continue();
        // The postponed action changes scenes over several frames, so the result is read only
        // after a few of them.
        rig.game.Run(4);
        EXPECT_EQ(rig.game.Loaded(), c.loaded);
        EXPECT_EQ(rig.game.scenes().m_LastHistoryLevel - before, c.historyDelta);
    }
}

TEST(StageCompletePanel, NextRefusedWhileAStageUnloadsLeavesTheSelectorsAlone) {
    Rig rig;
    rig.Pass(1, 0);
    // Taken after Pass(), so the differences at the end come from the two presses alone.
    const int history = rig.game.scenes().m_LastHistoryLevel, deruze = rig.game.scenes().m_LastDeruzeLevel;
    rig.controller->LoadNextScene();
    // Makes sure that the first press has really begun the unload; without that the second press
    // would not exercise the refusal.
    ASSERT_TRUE(rig.game.scenes().m_Unloading);
    rig.controller->LoadNextScene();  // a second press in the same frame
    rig.game.Run(3);
    EXPECT_EQ(rig.game.Loaded(), (Names{"FondoB", "Stage_1_1"}));
    // Two presses, one step: a refused second press that still moved the selectors would give 2
    // here. Passing on from a story stage moves both selectors.
    EXPECT_EQ(rig.game.scenes().m_LastHistoryLevel - history, 1);
    EXPECT_EQ(rig.game.scenes().m_LastDeruzeLevel - deruze, 1);
}

TEST(StageCompletePanel, RetryAndTheMapButtonSetTheSelectorFromItsValueAtTheStart) {
    Rig rig;
    rig.game.scenes().m_LastHistoryLevel = 4;
    rig.Pass(1, 0);
    // The panel took its base value, 4, when it came up. The map button writes 4 + 1 = 5 and retry
    // writes 4 again; working from the current value would give 10 instead of 5.
    rig.game.scenes().m_LastHistoryLevel = 9;  // moved meanwhile
    rig.controller->ReturnMapButton();
    EXPECT_EQ(rig.game.scenes().m_LastHistoryLevel, 5);
    rig.controller->Retry();
    EXPECT_EQ(rig.game.scenes().m_LastHistoryLevel, 4);
    rig.game.Run(3);
    EXPECT_EQ(rig.game.Loaded(), (Names{"FondoB", "Stage_1_0"}));
}

TEST(StageCompletePanel, TheMapGoesByTheStageJustPlayedAndTheLastStoryStageFinishesTheStory) {
    struct Case {
        const char* name;
        int world, stage;
        Names loaded;
        bool storyComplete;
    };
    // World 2 holds the last story stage, so only that case completes the story. The third case
    // expects false straight after one that made it true on the shared store, so each new rig has
    // to begin with fresh progress.
    const Case cases[] = {
        {"a story stage", 1, 0, {"Mapa"}, false},
        {"the last story stage", 2, 0, {"Mapa"}, true},
        {"the catalogue's last stage, an extra one", 3, 1, {"CajonSastre"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Pass(c.world, c.stage);
        rig.controller->ReturnMapButton();
        rig.controller->ReturnToMap();
        rig.game.Run(3);
        EXPECT_EQ(rig.game.Loaded(), c.loaded);
        EXPECT_EQ(Store().GetHistoryComplete(), c.storyComplete);
    }
}

TEST(PhotoUnlockPanel, ShowsTheAlbumPhotoTheStoryFeathersJustOpened) {
    struct Case {
        int feathers;
        const char* photo;
    };
    // The cases fit a photo index of feathers / 10 - 1: 10 gives 0 and 20 gives 1. Nine feathers
    // open nothing, and 70 would give 6, past the five sprites, so the image keeps its marker.
    const Case cases[] = {{10, "photo_0"}, {20, "photo_1"}, {9, "as made"}, {70, "as made"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feathers);
        // The story world has 70 stages so that even the largest case can put each feather in a
        // stage of its own.
        FlowGame g({{WorldType::Tutorial, 1}, {WorldType::History, 70}});
        for (int s = 0; s < c.feathers; ++s) Store().UpdateStageCollectableInfo(1, s, true, false);
        engine::Entity* e = g.engine().CreateEntity("PhotoPanel");
        e->SetActive(false);
        auto* panel = e->AddComponent<PhotoUnlockPanelController>();
        auto* image = e->AddComponent<engine::Image>();
        image->SetSprite(engine::SpriteRef::Parse("sprites/ui.json#as made"));
        panel->m_photoImage = image;
        for (int i = 0; i < 5; ++i) panel->m_photoSprites.push_back(engine::SpriteRef::Parse("sprites/ui.json#photo_" + std::to_string(i)));
        // The photo is chosen during activation: the sprites are in place beforehand and no frame
        // runs before the check.
        e->SetActive(true);
        EXPECT_EQ(image->sprite().region, c.photo);
        EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the panel keeps the game paused";
        e->SetActive(false);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
    }
}

TEST(FeatherUnlockPanel, AcceptRunsTheHandedActionOnceAndNothingWithoutOne) {
    FlowGame g(kWorlds);
    engine::Entity* e = g.engine().CreateEntity("FeatherPanel");
    e->SetActive(false);
    auto* panel = e->AddComponent<FeatherUnlockPanel>();
    // Accepting before any action was handed over must do nothing.
    panel->AcceptButton();
    int runs = 0;
    panel->ShowPanel(true, [&runs] { ++runs; });
    EXPECT_TRUE(e->activeSelf());
    panel->AcceptButton();
    // The first accept uses the action up, so this second one finds none and the count stays at 1.
    panel->AcceptButton();
    EXPECT_EQ(runs, 1);
    panel->ShowPanel(false, nullptr);
    EXPECT_FALSE(e->activeSelf());
}

}  // namespace
}  // namespace flow_test
