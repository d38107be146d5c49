// Keeping the 16:9 design whole: bars, widened cameras and canvas matches, on every screen shape and on resize.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fitters.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_types.hpp"
#include "game/player/input_gate.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/level_properties.hpp"
#include "game/ui/screen/aspect_ratio_controller_canvas.hpp"
#include "game/ui/screen/canvas_aspect_ratio_fitter.hpp"
#include "game/ui/screen/canvas_controller.hpp"
#include "game/ui/screen/grid_layout_cell_size_controller.hpp"
#include "game/ui/screen/orientation_panel_controller.hpp"
#include "game/ui/screen/orientation_switcher.hpp"
#include "game/ui/screen/stage_column_canvas.hpp"
#include "support/temp_dir.hpp"

namespace {

using ozla::AspectRatioControllerCanvas;

// MeasureScreen is called as a static function on plain numbers, so these cases need no engine,
// screen or controller.
TEST(AspectRatioMeasureTest, BarsForEachScreenShape) {
    struct Case {
        int w, h;
        // relation is the screen's aspect divided by 16:9, so 1 means a match, above 1 too wide
        // and below 1 too tall. For 2560 x 1080 that is 2.3704 / 1.7778 = 1.3333; the design then
        // keeps the full height, 1080 * 16 / 9 = 1920 wide, and each side bar takes half the rest,
        // (2560 - 1920) / 2 = 320. For 1080 x 1920 it keeps the full width, 1080 * 9 / 16 = 607.5
        // high, and each bar is (1920 - 607.5) / 2 = 656.25.
        float relation, desiredW, desiredH, bar;
        bool side, top;
    } cases[] = {
        {2560, 1080, 4.f / 3.f, 1920.f, 1080.f, 320.f, true, false},
        {1920, 1440, 0.75f, 1920.f, 1080.f, 180.f, false, true},
        {1920, 1080, 1.f, 1920.f, 1080.f, 0.f, false, false},
        {1080, 1920, 0.31640625f, 1080.f, 607.5f, 656.25f, false, true},
        // A screen with no size would divide by zero: it counts as the design, without bars.
        {0, 1080, 1.f, 0.f, 0.f, 0.f, false, false},
        {1920, 0, 1.f, 0.f, 0.f, 0.f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto m = AspectRatioControllerCanvas::MeasureScreen(c.w, c.h);
        EXPECT_NEAR(m.relation, c.relation, 1e-5f);
        // The aspect itself has no expected value in the table; it only has to stay finite, which
        // matters for the rows where the width or height is 0.
        EXPECT_TRUE(std::isfinite(m.currentAspectRatio));
        EXPECT_NEAR(m.desiredWidth, c.desiredW, 1e-3f);
        EXPECT_NEAR(m.desiredHeight, c.desiredH, 1e-3f);
        EXPECT_NEAR(m.barSize, c.bar, 1e-3f);
        EXPECT_EQ(m.sideBars, c.side);
        EXPECT_EQ(m.topBars, c.top);
    }
}

// A centred piece of the 16:9 design placed in the 1080 x 1920 column (margin 30): the top and bottom thirds
// stay at their edge, what is too wide shrinks, and everything slides inside.
TEST(StageColumnPlaceTest, PiecesKeepTheirEdgeFitAndStayInside) {
    struct Case {
        const char* what;
        glm::vec2 position, size, pivot;
        // Positions are offsets of the pivot from the centre, with y pointing up. Half the column
        // is 960 high against 540 for the design, so a piece held to the top moves up by 420 (350
        // becomes 770) and one held to the bottom moves down by 420 (-330 becomes -750).
        glm::vec2 wantPosition;
        float wantScale;
        // 1 means the piece is held to the top edge, -1 to the bottom edge, and 0 means that its
        // height in the middle is kept.
        int wantEdge;
    };
    // The usable half width is 540 - 30 = 510. A button 140 wide with a centred pivot therefore
    // stops at -510 + 70 = -440, and a card 460 wide at 510 - 230 = 280. With the pivot at the
    // lower left the whole width lies to the right of the position, so a piece 200 wide stops at
    // 510 - 200 = 310.
    const Case cases[] = {
        {"a centred panel stays", {0, 0}, {800, 600}, {0.5f, 0.5f}, {0, 0}, 1.f, 0},
        {"a top prompt keeps its distance from the top", {0, 350}, {900, 200}, {0.5f, 0.5f}, {0, 770}, 1.f, 1},
        {"a bottom prompt keeps its distance from the bottom", {0, -330}, {900, 120}, {0.5f, 0.5f}, {0, -750}, 1.f, -1},
        {"a piece across the middle line stays put", {0, 100}, {400, 300}, {0.5f, 0.5f}, {0, 100}, 1.f, 0},
        {"too wide: fitted to the column less its margins", {0, 0}, {1240, 1000}, {0.5f, 0.5f}, {0, 0}, 1020.f / 1240.f, 0},
        {"a corner button slides in", {-850, 430}, {140, 140}, {0.5f, 0.5f}, {-440, 850}, 1.f, 1},
        {"a side card slides in", {480, 20}, {460, 420}, {0.5f, 0.5f}, {280, 20}, 1.f, 0},
        {"pivot at the lower left", {600, -500}, {200, 100}, {0.f, 0.f}, {310, -920}, 1.f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = ozla::StageColumnCanvas::PlaceInColumn(c.position, c.size, c.pivot, {1920, 1080}, {1080, 1920}, 30.f);
        EXPECT_NEAR(p.position.x, c.wantPosition.x, 0.01f);
        EXPECT_NEAR(p.position.y, c.wantPosition.y, 0.01f);
        EXPECT_NEAR(p.scale, c.wantScale, 1e-5f);
        EXPECT_EQ(p.edge, c.wantEdge);
    }
}

// A fitted cell keeps its shape. Filling the row, four columns have three gaps of 20, so a cell is
// 235 wide and 235 * 100 / 200 = 117.5 high; filling the height, it is 300 high and 300 * 200 /
// 100 = 600 wide. Input that leaves nothing to divide by gives the cell back unchanged.
TEST(GridCellFitTest, CellsFillTheRowOrTheHeightAndNeverTurnNaN) {
    struct Case {
        glm::vec2 cell, area;
        float spacing;
        int columns;
        bool height;
        glm::vec2 expected;
    } cases[] = {
        {{200, 100}, {1000, 300}, 20, 4, false, {235, 117.5f}},  // (1000 - 60) / 4 = 235 wide cells
        {{200, 100}, {1000, 300}, 20, 4, true, {600, 300}},
        {{200, 100}, {0, 0}, 20, 4, false, {200, 100}},          // zero rectangle: the grid is left alone
        {{200, 100}, {0, 0}, 20, 4, true, {200, 100}},
        {{200, 100}, {1000, 300}, 20, 0, false, {200, 100}},     // zero columns
        {{0, 0}, {1000, 300}, 20, 4, false, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = ozla::GridLayoutCellSizeController::FitCell(c.cell, c.area, c.spacing, c.columns, c.height);
        // EXPECT_NEAR fails when either side is NaN, so these two checks also catch a division of
        // zero by zero, as a 0 x 0 cell could cause.
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    }
}

// The match starts at 0.5 because the tests expect 0 or 1 after an adaptation: a canvas that still
// reads 0.5 was not touched. The camera's size of 5 is the base for the widened values expected
// below.
const char* kStageScene = R"({"entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"m_OrthographicSize": 5}}]},
  {"id": 2, "name": "Canvas", "tag": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"m_MatchWidthOrHeight": 0.5}}]}
]})";
// There is no camera here, so the scene serves both as one shown through another scene's camera
// and as a menu that has none at all.
const char* kCanvasOnly = R"({"entities": [
  {"id": 1, "name": "Menu", "tag": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"m_MatchWidthOrHeight": 0.5}}]}
]})";

// Each test gets its own headless engine, and frames advance only through RunFrames. A test
// therefore decides exactly when starts, layout and resize handling happen, and a check placed
// before a RunFrames call sees the state from before that frame.
class ScreenAdaptationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ozla::RegisterAllTypes();
        m_engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = m_data.path(), .lockstep = true, .headless = true});
    }
    // The screen size, the touch flag and m_Relation are static and outlive the engine, so a test
    // that left them changed would alter the next one. The engine goes first, so that no live
    // controller is there to react when the size is put back.
    void TearDown() override {
        m_engine.reset();
        engine::Screen::SetSize(1920, 1080);
        engine::Application::SetTouchUi(true);
        AspectRatioControllerCanvas::m_Relation = 1.f;
    }
    // Set the screen size before calling this, as the tests do, so that the controller measures
    // the intended shape from the beginning. The engine owns the entity, and the returned
    // reference is valid only until the engine is reset or the entity destroyed.
    AspectRatioControllerCanvas& MakeController() {
        engine::Entity* e = m_engine->CreateEntity("AspectRatioControllerCanvas");
        e->AddComponent<engine::RectTransform>();
        e->AddComponent<engine::Canvas>();
        return *e->AddComponent<AspectRatioControllerCanvas>();
    }
    engine::Scene* Load(const std::string& _name, const char* _json) {
        // Additive loading keeps the scenes already loaded, so a test can load a second scene and
        // still inspect the first one's camera and canvases.
        return m_engine->scenes().LoadSceneFromText(_name, _json, engine::LoadSceneMode::Additive);
    }
    // Looks at root entities only, and an entity with the given name must have a CanvasScaler. An
    // unknown name gives -1, which lies outside the 0 to 1 range of a match and so fails the
    // caller's comparison.
    static float Match(engine::Scene& _s, const std::string& _name) {
        for (engine::Entity* e : _s.GetRootGameObjects())
            if (e->name() == _name) return e->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight();
        return -1.f;
    }
    // Answers the first camera found on a root entity, or null when there is none. The tests
    // dereference the result directly, so call it only for a scene that has a camera.
    static engine::Camera* CameraOf(engine::Scene& _s) {
        for (engine::Entity* e : _s.GetRootGameObjects())
            if (auto* c = e->GetComponent<engine::Camera>()) return c;
        return nullptr;
    }
    // Each bar's screen rectangle (x, y from the bottom-left, width, height) once laid out.
    std::vector<engine::UiRect> BarRects(AspectRatioControllerCanvas& _c) {
        // The frame comes first because new bars need a layout pass before their rectangles mean
        // anything, and because a size set just before the call is taken up during it. Callers
        // that resize rely on this frame for the camera and canvas checks that follow.
        m_engine->RunFrames(1);
        std::vector<engine::UiRect> out;
        for (const auto& bar : _c.bars()) {
            // A bar that has been destroyed is reported and then skipped, so the test fails
            // without dereferencing it; the returned list is then shorter than the controller's.
            EXPECT_TRUE(bar);
            if (!bar) continue;
            auto* rt = bar->GetComponent<engine::RectTransform>();
            const auto* image = bar->GetComponent<engine::Image>();
            // The bars are only a cover: as raycast targets they would catch pointer hits.
            EXPECT_FALSE(image->raycastTarget());
            // Only the corner is converted to screen coordinates. Width and height are taken in
            // the rectangle's own units, so they equal pixels only while the canvas has a scale of
            // 1.
            const glm::vec2 lo = rt->LocalToScreen({rt->rect().x, rt->rect().y});
            out.push_back({lo.x, lo.y, rt->rect().width, rt->rect().height});
        }
        return out;
    }

    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
};

void ExpectRect(const engine::UiRect& _r, float _x, float _y, float _w, float _h) {
    EXPECT_NEAR(_r.x, _x, 0.5f);
    EXPECT_NEAR(_r.y, _y, 0.5f);
    EXPECT_NEAR(_r.width, _w, 0.5f);
    EXPECT_NEAR(_r.height, _h, 0.5f);
}

TEST_F(ScreenAdaptationTest, TallScreenBarsTopAndBottomWidensTheCameraOnceAndCanvasesFollowTheWidth) {
    engine::Screen::SetSize(1920, 1440);
    AspectRatioControllerCanvas& c = MakeController();
    const auto bars = BarRects(c);
    ASSERT_EQ(bars.size(), 2u);
    // The bottom bar comes first in the list and the top one second, starting at 1440 - 180 =
    // 1260. On wide screens the order is left, then right.
    ExpectRect(bars[0], 0, 0, 1920, 180);
    ExpectRect(bars[1], 0, 1260, 1920, 180);

    engine::Scene* stage = Load("Stage", kStageScene);
    ASSERT_TRUE(stage);
    // Dividing by the relation keeps the design's view inside the band between the bars: the
    // camera shows 2 * 6.667 = 13.33 units over 1440 pixels, so the 1080 pixels in the middle
    // still show the original 10.
    EXPECT_NEAR(CameraOf(*stage)->orthographicSize(), 5.f / 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(Match(*stage, "Canvas"), 0.f);

    // A later scene that shows through the same camera changes neither the camera nor the canvases.
    for (engine::Entity* e : stage->GetRootGameObjects())
        if (auto* s = e->GetComponent<engine::CanvasScaler>()) s->SetMatchWidthOrHeight(0.5f);
    engine::Scene* more = Load("More", kCanvasOnly);
    ASSERT_TRUE(more);
    // Widening the already widened size again would give 5 / 0.75 / 0.75 = 8.89, so this value
    // proves that the second load left the camera alone.
    EXPECT_NEAR(CameraOf(*stage)->orthographicSize(), 5.f / 0.75f, 1e-4f);
    // The 0.5 set by hand above is the marker here: a second pass over the stage's canvases would
    // have turned it back to 0.
    EXPECT_FLOAT_EQ(Match(*stage, "Canvas"), 0.5f);
}

TEST_F(ScreenAdaptationTest, WideScreenSideBarsAndResizeRecomputesFromTheCamerasOwnSize) {
    engine::Screen::SetSize(2560, 1080);
    AspectRatioControllerCanvas& c = MakeController();
    auto bars = BarRects(c);
    ASSERT_EQ(bars.size(), 2u);
    ExpectRect(bars[0], 0, 0, 320, 1080);
    ExpectRect(bars[1], 2240, 0, 320, 1080);
    engine::Scene* stage = Load("Stage", kStageScene);
    // An orthographic size measures height, and a screen that is too wide still shows the design's
    // full height, so the camera keeps its own size and the canvases follow the height with a
    // match of 1.
    EXPECT_FLOAT_EQ(CameraOf(*stage)->orthographicSize(), 5.f);
    EXPECT_FLOAT_EQ(Match(*stage, "Canvas"), 1.f);

    // The window turns 4:3 (a resize or a fullscreen switch): new bars, camera widened, canvases follow the width.
    engine::Screen::SetSize(1920, 1440);
    bars = BarRects(c);
    ASSERT_EQ(bars.size(), 2u);
    ExpectRect(bars[1], 0, 1260, 1920, 180);
    EXPECT_NEAR(CameraOf(*stage)->orthographicSize(), 5.f / 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(Match(*stage, "Canvas"), 0.f);
    // And back to 16:9: no bars, the camera at its own size again (not widened twice).
    engine::Screen::SetSize(1920, 1080);
    EXPECT_TRUE(BarRects(c).empty());
    // The size must be worked out from the camera's original 5 every time. Multiplying or dividing
    // the current value at each resize would let errors build up, and skipping the 16:9 case would
    // leave it at 6.67.
    EXPECT_FLOAT_EQ(CameraOf(*stage)->orthographicSize(), 5.f);
    // The bars have already left the controller's list; one more frame gives their entities time
    // to be destroyed before the children are counted.
    m_engine->RunFrames(1);
    EXPECT_EQ(c.entity().transform().childCount(), 0u);  // the old bars are gone, not hidden
}

// A vertical stage fits its own upright column: the bars step aside while it runs, also when a resize makes new
// ones, and come back for a horizontal stage. A switcher of the stage's own scene wakes after the stage's broadcast
// and takes its orientation at its start.
TEST_F(ScreenAdaptationTest, AVerticalStageSetsTheBarsAsideAndItsSwitchersUpright) {
    engine::Screen::SetSize(1080, 1920);
    AspectRatioControllerCanvas& c = MakeController();
    m_engine->RunFrames(1);
    ASSERT_EQ(c.bars().size(), 2u);
    // Asks the controller for its bars at every call, so the count stays right after a resize has
    // replaced them. A destroyed bar counts as not shown.
    auto shown = [&c] {
        int n = 0;
        for (const auto& bar : c.bars()) n += bar && bar->activeSelf();
        return n;
    };
    engine::Entity* stage = m_engine->CreateEntity("Stage");
    // The entity stays inactive until m_IsVertical is set, because the stage broadcasts its
    // orientation as it wakes and would otherwise announce the default.
    stage->SetActive(false);
    stage->AddComponent<ozla::LevelProperties>()->m_IsVertical = true;
    stage->SetActive(true);  // wakes: broadcasts "ToVertical"
    EXPECT_EQ(shown(), 0);
    // A different height forces a new measurement and with it new bars, now (2400 - 607.5) / 2 =
    // 896.25 high. They must be hidden from the start, since the stage's broadcast is already
    // over.
    engine::Screen::SetSize(1080, 2400);
    m_engine->RunFrames(1);
    ASSERT_EQ(c.bars().size(), 2u);
    EXPECT_EQ(shown(), 0) << "bars made while a vertical stage runs";

    engine::Entity* h = m_engine->CreateEntity("Horizontal");
    engine::Entity* v = m_engine->CreateEntity("Vertical");
    v->SetActive(false);
    engine::Entity* later = m_engine->CreateEntity("Switcher");
    later->SetActive(false);
    auto* s = later->AddComponent<ozla::OrientationSwitcher>();
    s->m_Horizontal = h;
    s->m_Vertical = v;
    later->SetActive(true);
    m_engine->RunFrames(1);
    EXPECT_FALSE(h->activeSelf());
    EXPECT_TRUE(v->activeSelf());

    c.ToHorizontal();
    EXPECT_EQ(shown(), 2);
    m_engine->DestroyImmediate(stage);
    // This flag is static and TearDown does not touch it, so it is put back here; otherwise later
    // tests would start as if a vertical stage were running.
    ozla::LevelProperties::isVerticalLevel = false;
}

TEST_F(ScreenAdaptationTest, SceneWithoutCameraStillSetsItsCanvases) {
    engine::Screen::SetSize(1920, 1440);
    // No frame runs between this and the load, so the controller has to be measuring and listening
    // for scenes as soon as it is added.
    MakeController();
    engine::Scene* menu = Load("Menu", kCanvasOnly);
    ASSERT_TRUE(menu);
    EXPECT_FLOAT_EQ(Match(*menu, "Menu"), 0.f);
}

TEST_F(ScreenAdaptationTest, SecondControllerRemovesItself) {
    engine::Screen::SetSize(2560, 1080);
    AspectRatioControllerCanvas& first = MakeController();
    engine::Entity* e = m_engine->CreateEntity("Copy");
    e->SetActive(false);
    e->AddComponent<AspectRatioControllerCanvas>();
    // The reference turns false once the entity is destroyed, where the raw pointer would dangle.
    // It is taken before activation because the duplicate may go as soon as it wakes.
    engine::Ref<engine::Entity> second(e);
    e->SetActive(true);
    m_engine->RunFrames(1);
    EXPECT_EQ(AspectRatioControllerCanvas::sharedInstance, &first);
    EXPECT_FALSE(second);
    // The duplicate must neither add bars of its own nor take the first controller's bars with it.
    EXPECT_EQ(first.bars().size(), 2u);
}

TEST_F(ScreenAdaptationTest, FitterKeepsTheDesignShapeOnlyOffSixteenByNine) {
    struct Case {
        int w, h;
        bool inverse, justUnder;
        bool fitted;
        engine::AspectRatioFitter::AspectMode mode;
        float ratio;
    } cases[] = {
        {1920, 1080, false, false, false, {}, 0},
        {2560, 1080, false, false, true, engine::AspectRatioFitter::AspectMode::HeightControlsWidth, 16.f / 9.f},
        {1920, 1440, false, false, true, engine::AspectRatioFitter::AspectMode::WidthControlsHeight, 16.f / 9.f},
        {2560, 1080, false, true, false, {}, 0},
        {1920, 1440, true, true, true, engine::AspectRatioFitter::AspectMode::HeightControlsWidth, 9.f / 16.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // No controller exists in this test, so the relation it would publish is set by hand,
        // before the element wakes and reads it.
        AspectRatioControllerCanvas::m_Relation = AspectRatioControllerCanvas::MeasureScreen(c.w, c.h).relation;
        engine::Screen::SetSize(c.w, c.h);
        engine::Entity* e = m_engine->CreateEntity("Element");
        e->SetActive(false);
        auto* rt = e->AddComponent<engine::RectTransform>();
        auto* f = e->AddComponent<ozla::CanvasAspectRatioFitter>();
        f->m_Inverse = c.inverse;
        f->m_JustUnderRelation = c.justUnder;
        e->SetActive(true);
        auto* fitter = e->GetComponent<engine::AspectRatioFitter>();
        ASSERT_EQ(fitter != nullptr, c.fitted);
        if (!fitter) continue;
        EXPECT_EQ(fitter->aspectMode(), c.mode);
        EXPECT_NEAR(fitter->aspectRatio(), c.ratio, 1e-5f);
        if (c.inverse) {
            EXPECT_NEAR(rt->sizeDelta().x, 1440.f, 1e-3f);  // the screen turned a quarter, in 1920-wide units
        }
    }
}

TEST_F(ScreenAdaptationTest, CanvasControllerKeepsTheFlavourInUse) {
    for (const bool touch : {true, false}) {
        engine::Application::SetTouchUi(touch);
        // References rather than pointers, because the canvas of the flavour not in use is
        // destroyed, not just hidden, and the check afterwards must be able to see that.
        engine::Ref<engine::Entity> kept, dropped;
        for (const bool standAlone : {true, false}) {
            engine::Entity* e = m_engine->CreateEntity(standAlone ? "StandAloneCanvas" : "TouchCanvas");
            e->SetActive(false);
            e->AddComponent<ozla::CanvasController>()->m_isStandAlone = standAlone;
            (standAlone == !touch ? kept : dropped) = e;
            e->SetActive(true);
        }
        m_engine->RunFrames(1);
        EXPECT_TRUE(kept && kept->activeSelf()) << "touch " << touch;
        EXPECT_FALSE(dropped) << "touch " << touch;
        // Removed before the next round, so that the other flavour starts without a canvas left
        // from this one.
        if (kept) m_engine->DestroyImmediate(kept.get());
    }
}

TEST_F(ScreenAdaptationTest, SwitcherShowsOneOfItsTwoEntities) {
    engine::Entity* h = m_engine->CreateEntity("Horizontal");
    engine::Entity* v = m_engine->CreateEntity("Vertical");
    auto* s = m_engine->CreateEntity("Switcher")->AddComponent<ozla::OrientationSwitcher>();
    s->m_Horizontal = h;
    s->m_Vertical = v;
    s->ToVertical();
    EXPECT_FALSE(h->activeSelf());
    EXPECT_TRUE(v->activeSelf());
    s->ToHorizontal();
    EXPECT_TRUE(h->activeSelf());
    EXPECT_FALSE(v->activeSelf());
    s->m_Vertical = engine::Ref<engine::Entity>();
    s->ToVertical();  // a missing entity is skipped
    EXPECT_FALSE(h->activeSelf());
}

TEST_F(ScreenAdaptationTest, SwitcherSwitchedOnAfterTheStagesBroadcastFollowsTheStage) {
    auto* level = m_engine->CreateEntity("Stage")->AddComponent<ozla::LevelProperties>();
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical);
        level->m_IsVertical = vertical;
        engine::Entity* h = m_engine->CreateEntity("Horizontal");
        engine::Entity* v = m_engine->CreateEntity("Vertical");
        v->SetActive(false);  // as a scene has them: the horizontal one on
        engine::Entity* holder = m_engine->CreateEntity("Switcher");
        holder->SetActive(false);
        auto* s = holder->AddComponent<ozla::OrientationSwitcher>();
        s->m_Horizontal = h;
        s->m_Vertical = v;
        // The switcher has to choose while it wakes: no frame runs before the checks, and the
        // stage's broadcast came before the switcher existed.
        holder->SetActive(true);
        EXPECT_EQ(v->activeSelf(), vertical);
        EXPECT_EQ(h->activeSelf(), !vertical);
    }
}

}  // namespace

namespace {

TEST_F(ScreenAdaptationTest, OrientationHintOutsideAStageHidesItselfWithoutAGameLogic) {
    // A menu scene has no LogicGame to ask about the death effect: the hint only hides itself.
    engine::Entity* e = m_engine->CreateEntity("OrientationPanel");
    e->AddComponent<engine::RectTransform>();
    e->AddComponent<ozla::OrientationPanelController>();
    m_engine->RunFrames(1);
    EXPECT_FALSE(e->activeSelf());
}

}  // namespace


namespace {

TEST_F(ScreenAdaptationTest, OrientationHintEndsAtOnceWithNothingToTellAndOtherwiseTurnsWithTheScreen) {
    struct Case {
        int deaths;
        int width, height;
        engine::ScreenOrientation orientation;
        // Ending means that the event fires once and the entity is destroyed. turn is the expected
        // size of the hint's rotation about z in degrees and is read only for the rows that do not
        // end.
        bool ends;
        float turn;
    } cases[] = {
        {1, 540, 960, engine::ScreenOrientation::LandscapeLeft, true, 0.f},     // died here: known
        {0, 1920, 1080, engine::ScreenOrientation::LandscapeLeft, true, 0.f},   // already the right way
        {0, 960, 960, engine::ScreenOrientation::LandscapeLeft, true, 0.f},     // square suits both
        {0, 540, 960, engine::ScreenOrientation::LandscapeLeft, false, 0.f},
        {0, 540, 960, engine::ScreenOrientation::LandscapeRight, false, 180.f},
        {0, 540, 960, engine::ScreenOrientation::AutoRotation, false, 0.f},     // a request, not a turned device
    };
    auto* analytics = m_engine->CreateEntity("Analytics")->AddComponent<ozla::AnalyticsManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deaths) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     std::to_string(int(c.orientation)));
        analytics->SetDeads(c.deaths);
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetOrientation(c.orientation);
        engine::Entity* e = m_engine->CreateEntity("OrientationPanel");
        e->AddComponent<engine::RectTransform>();
        auto* hint = e->AddComponent<ozla::OrientationPanelController>();
        int ended = 0;
        hint->m_OnEndEvent.AddListener([&](const auto&) { ++ended; });
        m_engine->RunFrames(1);
        // The hint first hides itself, as it does in a menu. The test must stop if it has not,
        // since activating it below would then change nothing.
        ASSERT_FALSE(e->activeSelf());
        EXPECT_FALSE(hint->holdsStage());  // no stage to hold
        // The pause GUI shows it when the stage starts.
        e->SetActive(true);
        m_engine->RunFrames(1);
        EXPECT_EQ(ended, c.ends ? 1 : 0);
        EXPECT_EQ(m_engine->Find("OrientationPanel") == nullptr, c.ends);
        // The entity has been destroyed in these cases, so e and hint must not be used past this
        // point.
        if (c.ends) continue;
        // Only the size of the angle is compared, because 180 and -180 degrees are the same turn.
        EXPECT_NEAR(std::fabs(e->transform().localEulerAngles().z), c.turn, 1e-3f);
        // While up it holds the input gate; hidden, it lets go, as nobody can end it then.
        EXPECT_TRUE(ozla::InputGate::Held());
        e->SetActive(false);
        EXPECT_FALSE(ozla::InputGate::Held());
        e->SetActive(true);
        // Turned the right way, it ends by itself.
        engine::Screen::SetSize(c.height, c.width);
        m_engine->RunFrames(1);
        EXPECT_EQ(ended, 1);
        // It must be gone for the next round as well, which looks up a new panel under the same
        // name.
        EXPECT_EQ(m_engine->Find("OrientationPanel"), nullptr);
    }
    // TearDown restores the screen's size but not its orientation, so that is done here.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

TEST_F(ScreenAdaptationTest, TheWrongWayDependsOnTheKindOfStage) {
    struct Case {
        bool vertical;
        int width, height;
        bool wrong;
    } cases[] = {
        {false, 540, 960, true}, {false, 1920, 1080, false}, {false, 960, 960, false},
        {true, 1920, 1080, true}, {true, 540, 960, false}, {true, 960, 960, false},
        {true, 0, 0, false},  // a screen of no size has no shape to complain about
    };
    engine::Application::SetTouchUi(true);
    auto* level = m_engine->CreateEntity("Stage")->AddComponent<ozla::LevelProperties>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        level->m_IsVertical = c.vertical;
        engine::Screen::SetSize(c.width, c.height);
        // The rule is checked on its own first, before any panel exists: a horizontal stage
        // objects to a screen higher than wide, a vertical one to a screen wider than high, and
        // equal sides suit both.
        EXPECT_EQ(ozla::OrientationPanelController::HeldTheWrongWay(), c.wrong);
        // In a stage the notice shows itself exactly then; the pause GUI only shows it on an upright screen.
        engine::Entity* e = m_engine->CreateEntity("OrientationPanel");
        e->AddComponent<engine::RectTransform>();
        e->AddComponent<ozla::OrientationPanelController>();
        m_engine->RunFrames(1);
        // The lookup has to come first: when the screen is held correctly the panel may already be
        // destroyed, and the short circuit then keeps e from being dereferenced.
        EXPECT_EQ(m_engine->Find("OrientationPanel") != nullptr && e->activeSelf(), c.wrong);
        if (m_engine->Find("OrientationPanel")) engine::DestroyImmediate(e);
    }
}

TEST_F(ScreenAdaptationTest, StartPromptGoesAtTheFirstTapOfPlay) {
    // With devices off, the injected touches are the only input, so nothing on the machine running
    // the test can dismiss the prompt.
    auto* input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    m_engine->CreateEntity("Input")->AddComponent<ozla::OwnInputManager>();
    engine::Entity* prompt = m_engine->CreateEntity("TapToStart");
    prompt->AddComponent<ozla::DeativeOnTouchScreen>();
    // A few frames without input show that the prompt waits for a tap and does not go by itself.
    m_engine->RunFrames(3);
    EXPECT_TRUE(prompt->activeSelf());
    input->InjectTouch(0, engine::TouchAction::Down, {1500.f, 500.f});
    // Press and release get a frame each, so that the game sees a touch that begins and later
    // ends, not both in one update.
    m_engine->RunFrames(1);
    input->InjectTouch(0, engine::TouchAction::Up, {1500.f, 500.f});
    m_engine->RunFrames(1);
    EXPECT_FALSE(prompt->activeSelf());
}

}  // namespace
