/*
 * Tests the photo album in two settings. The page and photo slot tests build the album's pieces in
 * code on a bare engine, while the scene tests play the AlbumFotos scene with taps and keys. Both
 * take their state from the AutoSaveController singleton, so Seed writes the feathers, the 100 %
 * flag and the photos before the pieces first run or the scene loads. A slot unlocks from that
 * record, marks its photo there and hands its picture to a zoom view, so the tests check both the
 * screen and the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../menu_fixture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/trace_log.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/ui/album/illustration_panel_controller.hpp"
#include "game/ui/album/page_manager.hpp"
#include "game/ui/album/picture_text_controller.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using namespace ozla;

namespace {

// Replaces the save's record with one holding `_feathers` story feathers, the 100 % flag and `_photos` (id order).
void Seed(int _feathers, bool _complete, std::vector<Photo> _photos = {}) {
    // Works on a copy and changes three fields, so the rest of the record carries over. Leaving
    // out the photos empties the stored list, so a slot test begins with no photo unblocked.
    AutoSaveController& save = AutoSaveController::SharedInstance();
    GameManager record = save.gameManager();
    record.total_feathers = _feathers;
    record.game_100x100_complete = _complete;
    record.m_photos = std::move(_photos);
    save.ReplaceRecord(record);
}

// A bare headless engine with a fresh save on a temporary data folder; the album's pieces are built in code.
class Bare {
public:
    // The save is a singleton that outlives a Bare, so it is set up and loaded again for each
    // engine; otherwise a case would begin with what the previous one left.
    Bare() {
        RegisterAllTypes();
        m_engine = std::make_unique<Engine>(EngineConfig{.dataPath = m_data.path(), .lockstep = true, .headless = true});
        AutoSaveController& save = AutoSaveController::SharedInstance();
        save.SetDataFolder({});
        save.AuxLoadInfo({});
    }
    Engine& engine() { return *m_engine; }
    // The entity has no components yet when it is switched off, so what is added to an inactive
    // one wakes only at SetActive(true), after its fields are set.
    Entity* Make(const std::string& _name, Entity* _parent = nullptr, bool _active = true) {
        Entity* e = m_engine->CreateEntity(_name);
        if (_parent) e->transform().SetParent(&_parent->transform(), false);
        e->SetActive(_active);
        return e;
    }
    void Run(int _n = 1) { m_engine->RunFrames(_n); }

private:
    // Declared before the engine, so it is destroyed after it and the folder is still there while
    // the engine shuts down.
    ozla_test::TempDir m_data;
    std::unique_ptr<Engine> m_engine;
};

// One photo slot with every part the controller drives, and a zoom view.
struct Slot {
    // Plain pointers that own nothing. The controller can destroy the sparkle, so a test that
    // looks at it later must take a Ref first.
    Entity *root, *thumb, *name, *lock, *sparkle, *zoom;
    Text *actual, *max;
    IllustrationPanelController* controller;
    PictureTextController* view;
};

// Passing the zoom entity of an earlier slot makes both slots share one view. That entity must
// already hold a PictureTextController; only a view made here gets its own photo image.
Slot MakeSlot(Bare& _g, int _need, Entity* _zoom = nullptr) {
    Slot s{};
    s.root = _g.Make("Slot");
    s.thumb = _g.Make("Thumbnail", s.root);
    s.thumb->AddComponent<Image>()->SetSprite(SpriteRef::Parse("sprites/ui.json#photo_1"));
    s.name = _g.Make("Name", s.root);
    s.name->AddComponent<Text>();
    s.lock = _g.Make("Lock", s.root, false);
    s.sparkle = _g.Make("Sparkle", s.thumb);
    ParticleSystem* particles = s.sparkle->AddComponent<ParticleSystem>();
    s.actual = _g.Make("Actual", s.root)->AddComponent<Text>();
    s.max = _g.Make("Max", s.root)->AddComponent<Text>();
    s.zoom = _zoom ? _zoom : _g.Make("Zoom", nullptr, false);
    s.view = _zoom ? _zoom->GetComponent<PictureTextController>() : s.zoom->AddComponent<PictureTextController>();
    if (!_zoom) s.view->m_photoImage = _g.Make("ZoomPhoto", s.zoom)->AddComponent<Image>();
    // Fields first, then the controller wakes (as a scene load does).
    Entity* holder = _g.Make("Controller", s.root, false);
    s.controller = holder->AddComponent<IllustrationPanelController>();
    s.controller->m_totalFeathers = _need;
    s.controller->m_namePicture = "kite";
    s.controller->m_nameText = s.name;
    s.controller->m_lockImage = s.lock;
    s.controller->m_illustrationImage = s.thumb;
    s.controller->m_actualFeathersText = s.actual;
    s.controller->m_maxFeathersText = s.max;
    s.controller->m_pictureTextPanel = s.view;
    s.controller->m_particle = particles;
    holder->SetActive(true);
    return s;
}

// The text of the label on the child of `_parent` named `_child`.
std::string LabelIn(Entity* _parent, const std::string& _child) {
    // Searches inactive children too, since a locked slot hides its name. When nothing matches,
    // the returned text names the missing child, so the failed comparison explains itself.
    for (Text* t : _parent->GetComponentsInChildren<Text>(true))
        if (t->entity().name() == _child) return t->text();
    return "<no " + _child + ">";
}

}  // namespace

// ---- Pages ----------------------------------------------------------------------------------------------------

TEST(AlbumPages, NextAndPreviousWrapAmongTheOpenPagesAndStayInertWithoutEnough) {
    struct Case {
        const char* name;
        int pages;
        bool complete;
        int open;                // m_LengthOpen
        // Follows the 100 % flag in each row, not the number of open pages: with two pages open
        // before 100 % the button stays hidden, though IncrementPage still turns the page when
        // called.
        bool nextShown;
        std::vector<int> next;   // the page on screen after each IncrementPage
        int afterPrevious;       // the page on screen after one DecrementPage from the last of those
    };
    // In the first row two of three pages are open, so next goes 0, 1, 0, 1 and previous returns
    // to 0. At 100 % the third opens as well: 0, 1, 2, 0, and previous wraps from 0 back to 2. A
    // single page before 100 % counts as none open, yet it is still shown. The value -1 stands for
    // no page on screen.
    const Case cases[] = {
        {"three pages before 100 %: the last stays closed", 3, false, 2, false, {1, 0, 1}, 0},
        {"three pages at 100 %: all of them", 3, true, 3, true, {1, 2, 0}, 2},
        {"one page at 100 %", 1, true, 1, true, {0, 0}, 0},
        {"one page before 100 %: nothing to visit", 1, false, 0, false, {0, 0}, 0},
        {"no pages at all", 0, false, 0, false, {-1, -1}, -1},
        {"no pages at all, 100 %", 0, true, 0, true, {-1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bare g;
        Seed(0, c.complete);
        Entity* next = g.Make("NextButton");
        std::vector<Entity*> pages;
        for (int i = 0; i < c.pages; ++i) pages.push_back(g.Make("Page" + std::to_string(i)));
        Entity* holder = g.Make("Pages", nullptr, false);
        PageManager* manager = holder->AddComponent<PageManager>();
        for (Entity* p : pages) manager->m_pages.emplace_back(p);
        manager->m_nextPageButton = next;
        holder->SetActive(true);
        g.Run();
        EXPECT_EQ(manager->m_LengthOpen, c.open);
        EXPECT_EQ(next->activeSelf(), c.nextShown);
        auto shown = [&] {
            int on = -1, count = 0;
            for (int i = 0; i < c.pages; ++i)
                if (pages[static_cast<std::size_t>(i)]->activeSelf()) on = i, ++count;
            EXPECT_LE(count, 1) << "one page on screen at most";
            return on;
        };
        EXPECT_EQ(shown(), c.pages ? 0 : -1) << "the first page opens";
        for (std::size_t i = 0; i < c.next.size(); ++i) {
            manager->IncrementPage();
            EXPECT_EQ(shown(), c.next[i]) << "after next #" << i + 1;
        }
        manager->DecrementPage();
        EXPECT_EQ(shown(), c.afterPrevious);
    }
}

// ---- Photo slots ------------------------------------------------------------------------------------------------

TEST(AlbumPhotos, ASlotOpensAtItsNeedAndCountsTheFeathersUpToIt) {
    struct Case {
        const char* name;
        int need, feathers;
        bool complete;
        bool unlocked;
        const char *actual, *max;  // counter texts ("" when a slot has no counter)
        int id;
    };
    // The counter shows the smaller of feathers and need: 13 feathers give 10 of 10 but 13 of 20.
    // The expected ids fit need / 10 - 1 in whole numbers, so 10 gives 0, 20 gives 1 and 5 gives
    // -1, which stands for no photo and stays locked even with 30 feathers. A need of 0 marks the
    // completion photo, id 5, which goes by the 100 % flag alone.
    const Case cases[] = {
        {"exactly the need", 10, 10, false, true, "10", "/10", 0},
        {"more than the need: capped", 10, 13, false, true, "10", "/10", 0},
        {"short of the need", 20, 13, false, false, "13", "/20", 1},
        {"one short", 20, 19, false, false, "19", "/20", 1},
        {"the completion photo before 100 %", 0, 50, false, false, "", "", 5},
        {"the completion photo at 100 %", 0, 50, true, true, "", "", 5},
        {"a need below ten names no photo", 5, 30, false, false, "5", "/5", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bare g;
        Seed(c.feathers, c.complete);
        Slot s = MakeSlot(g, c.need);
        // Cleared after the controller woke and before its first frame. Whatever is read below was
        // therefore written during that frame, and a slot without a counter reads as an empty
        // text.
        s.actual->SetText("");
        s.max->SetText("");
        g.Run();
        EXPECT_EQ(s.controller->m_id, c.id);
        EXPECT_EQ(s.controller->IsUnlocked(), c.unlocked);
        EXPECT_EQ(s.actual->text(), c.actual);
        EXPECT_EQ(s.max->text(), c.max);
        if (c.need != 0) {
            EXPECT_EQ(s.thumb->activeSelf(), c.unlocked);
            EXPECT_EQ(s.name->activeSelf(), c.unlocked);
            EXPECT_EQ(s.lock->activeSelf(), !c.unlocked);
        }
        // Only an unlocked photo touches the save, and then only its own record.
        const std::vector<Photo>& photos = AutoSaveController::SharedInstance().gameManager().m_photos;
        int unblocked = 0;
        for (const Photo& p : photos) {
            unblocked += p.unblock;
            if (p.unblock) {
                EXPECT_EQ(p.id, c.id);
            }
        }
        EXPECT_EQ(unblocked, c.unlocked ? 1 : 0);
        if (c.id < 0) {
            EXPECT_TRUE(photos.empty()) << "no record is made for a slot without an id";
        }
    }
}

TEST(AlbumPhotos, TheSparkleStaysUntilTheFirstZoomAndAZoomNeedsAnUnlockedPhotoAndAClosedView) {
    Bare g;
    // 25 feathers lie between the two needs: kite at 20 is open, snow at 30 is locked. Both slots
    // share one view, so a zoom wrongly started by snow would show up in kite.view.
    Seed(25, false);
    Slot kite = MakeSlot(g, 20);
    Slot snow = MakeSlot(g, 30, kite.zoom);
    g.Run();
    Ref<Entity> kiteSparkle = kite.sparkle, snowSparkle = snow.sparkle;
    EXPECT_TRUE(kiteSparkle) << "unlocked, never opened";

    snow.controller->LoadPictureText();
    EXPECT_FALSE(kite.view->IsOpen()) << "a locked photo does not zoom";

    kite.controller->LoadPictureText();
    g.Run();
    EXPECT_TRUE(kite.view->IsOpen());
    EXPECT_EQ(kite.view->m_photoImage->sprite().region, "photo_1");
    EXPECT_FALSE(kiteSparkle) << "the first zoom takes the sparkle away";
    EXPECT_TRUE(AutoSaveController::SharedInstance().GetPhotoSeen(1));

    // A second zoom while the view is up changes nothing.
    kite.thumb->GetComponent<Image>()->SetSprite(SpriteRef::Parse("sprites/ui.json#photo_4"));
    // The thumbnail now carries photo_4, so a second load would be visible as a change from
    // photo_1.
    kite.controller->LoadPictureText();
    EXPECT_EQ(kite.view->m_photoImage->sprite().region, "photo_1");
    kite.view->Close();
    EXPECT_FALSE(kite.view->IsOpen());

    // The next visit finds the photo seen: no sparkle from the start.
    Slot again = MakeSlot(g, 20);
    // The save is not seeded again, so this new slot for the same photo, id 1, finds the seen mark
    // left by the zoom above.
    Ref<Entity> againSparkle = again.sparkle;
    g.Run();
    EXPECT_FALSE(againSparkle);
}

// ---- The album scene --------------------------------------------------------------------------------------------

TEST(AlbumScene, CountersNamesAndTheZoomReadTheTableInEveryLanguage) {
    menu_test::MenuGame game;
    const Language languages[] = {Language::ca, Language::en, Language::es, Language::fr, Language::ge, Language::it};
    for (Language language : languages) {
        SCOPED_TRACE(static_cast<int>(language));
        LocalizationManager* texts = LocalizationManager::sharedInstance;
        ASSERT_NE(texts, nullptr);
        texts->LoadLocalizedTextFromOptions(language);
        // The ready flag alone does not tell which language was loaded, so the wait also asks for
        // the language.
        ASSERT_TRUE(game.Until([&] { return texts->m_IsReady && texts->GetActualLanguage() == language; }));
        // Seeding in each pass empties the photo records that the previous language's zoom left
        // behind. With 13 feathers the house is open and the kite, which needs 20, is locked.
        Seed(13, false);
        ASSERT_TRUE(game.engine().scenes().LoadScene("AlbumFotos"));
        game.Run(60);

        const int album = 9;  // the table group of the album's texts
        Entity* kite = game.Find("PhotoKite");
        ASSERT_NE(kite, nullptr);
        std::vector<Text*> labels = kite->GetComponentsInChildren<Text>(true);
        std::vector<std::string> seen;
        for (Text* t : labels) seen.push_back(t->text());
        EXPECT_NE(std::find(seen.begin(), seen.end(), "13"), seen.end());
        EXPECT_NE(std::find(seen.begin(), seen.end(), "/20"), seen.end());

        const std::string homeName = texts->GetLocalizedValueByKey(album, "photoalbum_house_name");
        // Without this check the label and the table could agree on the same unresolved text and
        // the comparison below would still pass.
        EXPECT_EQ(homeName.find("$$"), std::string::npos);
        Entity* house = game.Find("PhotoHouse");
        ASSERT_NE(house, nullptr);
        EXPECT_EQ(LabelIn(house, "Name"), homeName) << "the localized name, not the key";

        // A tap on the unlocked photo zooms it with its title, and plays "ViewPhoto".
        Button* photo = house->GetComponentInChildren<Button>();
        ASSERT_NE(photo, nullptr);
        // Opened just before the tap so that only sounds from the tap onwards count, and closed
        // before the fatal check below, which could otherwise leave the log open.
        TraceLog::Open();
        const glm::vec2 at = photo->entity().GetComponent<RectTransform>()->screenRect().center();
        game.Tap(at.x, at.y);
        game.Run(2);
        bool viewPhoto = false;
        for (const auto& e : TraceLog::Entries()) viewPhoto = viewPhoto || (e.kind == TraceEvent::Sound && e.name == "ViewPhoto");
        TraceLog::Close();
        EXPECT_TRUE(viewPhoto);
        ASSERT_TRUE(game.Shown("ZoomView"));
        const std::string title = game.LabelOf("PhotoTitle");
        EXPECT_EQ(title, texts->GetLocalizedValueByKey(album, "photoalbum_house_title"));
        EXPECT_EQ(title.find("$$"), std::string::npos);
        EXPECT_EQ(game.LabelOf("PhotoBody").find("$$"), std::string::npos);
        EXPECT_TRUE(AutoSaveController::SharedInstance().GetPhotoSeen(0));

        // Escape closes the zoom first and leaves the album only the second time.
        game.Key(KeyCode::Escape);
        EXPECT_FALSE(game.Shown("ZoomView"));
        EXPECT_TRUE(game.IsLoaded("AlbumFotos"));
    }
    game.Key(KeyCode::Escape);
    EXPECT_TRUE(game.Until([&] { return game.IsLoaded("MainMenu"); }, 120));
}

// With keys the selected photo shows it: its frame wears the button's selected colour (the frame, not the button's
// own image, which is only a clear hit area), locked photos included, and the gold follows the arrows and comes
// back to the album when the zoom closes.
TEST(AlbumScene, TheSelectedPhotoWearsTheSelectionColourOnItsFrame) {
    menu_test::MenuGame game;
    Seed(13, false);  // the first photo open, the next two locked
    ASSERT_TRUE(game.engine().scenes().LoadScene("AlbumFotos"));
    game.Run(60);
    // Gives null when the slot or its button is missing; the checks below rule that out for all
    // three before gold uses the result unchecked.
    auto button = [&](const char* _slot) {
        Entity* slot = game.Find(_slot);
        return slot ? slot->GetComponentInChildren<Button>() : nullptr;
    };
    Button* house = button("PhotoHouse");
    ASSERT_NE(house, nullptr);
    ASSERT_NE(button("PhotoKite"), nullptr);
    ASSERT_NE(button("PhotoSnow"), nullptr);
    Graphic* frame = house->targetGraphic();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->entity().name(), "Frame");
    EXPECT_GT(frame->color().a, 0.f) << "the graphic that shows the selection can be seen";
    // Which slots wear the selected colour on their frame, in page order.
    auto gold = [&] {
        // One digit per slot, 1 for a frame in the button's selected colour, so "010" means that
        // only the second photo is selected. Alpha is left out of the comparison.
        std::string worn;
        for (const char* slot : {"PhotoHouse", "PhotoKite", "PhotoSnow"}) {
            Button* b = button(slot);
            const Color tint = b->targetGraphic()->currentTint(), want = b->selectedColor();
            const bool selected = std::abs(tint.r - want.r) < 1e-3f && std::abs(tint.g - want.g) < 1e-3f && std::abs(tint.b - want.b) < 1e-3f;
            worn += selected ? "1" : "0";
        }
        return worn;
    };
    EXPECT_EQ(gold(), "100") << "the first photo is selected when the album opens";
    game.Key(KeyCode::RightArrow);
    game.Run(10);
    EXPECT_EQ(gold(), "010") << "a locked photo shows the selection too";
    game.Key(KeyCode::RightArrow);
    game.Run(10);
    EXPECT_EQ(gold(), "001");
    // Two presses lead back from the third photo to the first, the only open one, which Return
    // below needs because a locked photo does not zoom.
    game.Key(KeyCode::LeftArrow);
    game.Key(KeyCode::LeftArrow);
    game.Run(10);
    EXPECT_EQ(gold(), "100");

    game.Key(KeyCode::Return);
    ASSERT_TRUE(game.Shown("ZoomView"));
    game.Key(KeyCode::Escape);
    game.Run(10);
    EXPECT_FALSE(game.Shown("ZoomView"));
    EXPECT_EQ(gold(), "100") << "the selection is back on the album after the zoom";
}
