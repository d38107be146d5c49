/*
 * Checks the screen rectangles that canvases, anchors, layout groups and fitters produce. A test
 * builds a small tree of elements through the fixture, changes a property and compares screenRect
 * with a value worked out by hand; many read it straight after the change, with no frame between,
 * so the read itself has to bring the layout up to date. Others run frames and watch layoutPasses,
 * to show that quiet trees cost nothing and that changes are still noticed. Rectangles are in
 * screen pixels with the origin at the lower left and y pointing up, while placements are in
 * canvas units, which the canvas scale factor turns into pixels.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.hpp"

#include "engine/core/entity.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fitters.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::Place;
using ui_test::UiFixture;

namespace {

// Compares the four numbers separately and without stopping the test, so a table loop goes on to
// its other cases and _what tells which one failed. A NaN in _got fails as well, because no
// difference with it is within the tolerance.
void ExpectRect(const UiRect& _got, const UiRect& _want, const std::string& _what) {
    EXPECT_NEAR(_got.x, _want.x, 0.01f) << _what;
    EXPECT_NEAR(_got.y, _want.y, 0.01f) << _what;
    EXPECT_NEAR(_got.width, _want.width, 0.01f) << _what;
    EXPECT_NEAR(_got.height, _want.height, 0.01f) << _what;
}

// One screen size with the scale factor it must lead to. A match of 0 follows the width and 1 the
// height: 2560 x 1080 gives 2560 / 1920 = 1.333 at match 0, but 1080 / 1080 = 1 at match 1.
struct ScreenCase {
    int w, h;
    float match;
    float scale;  // what a 1920 x 1080 reference gives
};

// One placement with a formula for its rectangle, so the same case can be checked on every screen.
// The values in place are, in order, the lower and upper anchor, the pivot, the position relative
// to the anchors and the size delta, which is added to the distance between the anchors.
struct AnchorCase {
    const char* name;
    Place place;
    bool useOffsets;  // stretch by offsets instead of size delta
    // Read only when useOffsets is set. They move the lower-left and upper-right corners away from
    // their anchors, so insets at the top and right are negative.
    glm::vec2 offsetMin, offsetMax;
    // Expected screen rectangle for screen size (w, h) and scale s.
    std::function<UiRect(float, float, float)> expect;
};

}  // namespace

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsAndPivotsPlaceRectsOnEveryScreen) {
    // The last four entries differ from the reference shape, so width and height ask for different
    // scales and a mixed-up match shows; the first two must give 1 either way.
    const ScreenCase screens[] = {
        {1920, 1080, 0.f, 1.f},       {1920, 1080, 1.f, 1.f},       {2560, 1080, 0.f, 2560.f / 1920.f},
        {2560, 1080, 1.f, 1.f},       {1920, 1440, 0.f, 1.f},       {1920, 1440, 1.f, 1440.f / 1080.f},
    };
    // The upper-right corner case on 1920 x 1080 at scale 1: the pivot lands at (1920 - 50, 1080 -
    // 60) = (1870, 1020), and as it is the element's own upper-right corner, the rectangle starts
    // 200 further left and 100 lower, at (1670, 920). The top bar takes its width from the
    // anchors, 1920 - 100 = 1820, but its height from the size delta alone, since both its anchors
    // are at the top.
    const AnchorCase cases[] = {
        {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, false, {}, {}, [](float w, float h, float) { return UiRect{0, 0, w, h}; }},
        {"stretch with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, true, {10, 20}, {-30, -40},
         [](float w, float h, float s) { return UiRect{10 * s, 20 * s, w - 40 * s, h - 60 * s}; }},
        {"lower-left corner", {{0, 0}, {0, 0}, {0, 0}, {50, 60}, {200, 100}}, false, {}, {},
         [](float, float, float s) { return UiRect{50 * s, 60 * s, 200 * s, 100 * s}; }},
        {"upper-right corner", {{1, 1}, {1, 1}, {1, 1}, {-50, -60}, {200, 100}}, false, {}, {},
         [](float w, float h, float s) { return UiRect{w - 250 * s, h - 160 * s, 200 * s, 100 * s}; }},
        {"centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}}, false, {}, {},
         [](float w, float h, float s) { return UiRect{w / 2 - 200 * s, h / 2 - 100 * s, 400 * s, 200 * s}; }},
        {"centre, pivot at the top, moved", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.f}, {100, -20}, {400, 200}}, false, {}, {},
         [](float w, float h, float s) { return UiRect{w / 2 + 100 * s - 200 * s, h / 2 - 20 * s - 200 * s, 400 * s, 200 * s}; }},
        {"top bar stretched across", {{0, 1}, {1, 1}, {0.5f, 1.f}, {0, 0}, {-100, 80}}, false, {}, {},
         [](float w, float h, float s) { return UiRect{50 * s, h - 80 * s, w - 100 * s, 80 * s}; }},
    };
    for (const ScreenCase& sc : screens) {
        engine::Screen::SetSize(sc.w, sc.h);
        Entity* canvas = MakeCanvas(sc.match, "Canvas " + std::to_string(sc.w));
        for (const AnchorCase& c : cases) {
            Entity* e = MakeUi(c.name, canvas, c.place);
            auto* rt = e->GetComponent<RectTransform>();
            // The offsets replace the position and size that the placement gave, so they must be
            // set after MakeUi.
            if (c.useOffsets) {
                rt->SetOffsetMin(c.offsetMin);
                rt->SetOffsetMax(c.offsetMax);
            }
            const std::string what = std::string(c.name) + " at " + std::to_string(sc.w) + "x" + std::to_string(sc.h) + " match " + std::to_string(sc.match);
            ExpectRect(rt->screenRect(), c.expect(float(sc.w), float(sc.h), sc.scale), what);
            EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), sc.scale, 1e-4f) << what;
            if (c.useOffsets) {
                // Offsets read back in canvas units as they were set, whatever the scale factor of
                // the screen.
                EXPECT_NEAR(rt->offsetMin().x, c.offsetMin.x, 1e-4f);
                EXPECT_NEAR(rt->offsetMax().y, c.offsetMax.y, 1e-4f);
            }
        }
        m_engine->DestroyImmediate(canvas);
    }
}

TEST_F(LayoutTest, CanvasSizeFollowsTheMatchedSide) {
    // The size of a canvas is the screen divided by its scale. Following the height the scale is
    // 1, so the canvas is as wide as the screen, not 1920.
    engine::Screen::SetSize(2560, 1080);
    Entity* canvas = MakeCanvas(1.f);
    Canvas* c = canvas->GetComponent<Canvas>();
    c->ForceLayout();
    EXPECT_NEAR(c->size().x, 2560.f, 0.01f) << "following the height, a wider screen shows more canvas";
    EXPECT_NEAR(c->size().y, 1080.f, 0.01f);
    // The width asks for 1.333 and the height for 1. Halfway between their logarithms is the
    // square root of 1.333 * 1, about 1.155; a plain average would give 1.167 and fail the
    // tolerance.
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    c->ForceLayout();
    EXPECT_NEAR(c->scaleFactor(), std::sqrt(2560.f / 1920.f), 1e-4f) << "halfway in log space";
    // Both sides are now two thirds of the reference, 1280 / 1920 and 720 / 1080, so the match of
    // 0.5 set above does not affect the result.
    engine::Screen::SetSize(1280, 720);
    MakeUi("probe", canvas, {});
    c->EnsureLayout(false);
    EXPECT_NEAR(c->scaleFactor(), 2.f / 3.f, 1e-4f) << "a screen change re-lays out";
}

// A canvas laid over a column of the screen: the scaler measures the column, corners and hit tests follow it,
// and a resize keeps the same part of the screen.
TEST_F(LayoutTest, ACanvasOverPartOfTheScreenLaysOutInThatPart) {
    engine::Screen::SetSize(1920, 1080);
    Entity* canvas = MakeCanvas(1.f);
    canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({1080.f, 1920.f});
    Canvas* c = canvas->GetComponent<Canvas>();
    // A 9:16 column as high as the screen: 607.5 pixels wide, which leaves 656.25 on either side.
    const float columnW = 1080.f * 9.f / 16.f;
    // The area is given in fractions of the screen, as x, y, width and height, here about (0.342,
    // 0, 0.316, 1). That is why it still fits after the resize further down.
    c->SetScreenArea({(1.f - columnW / 1920.f) * 0.5f, 0.f, columnW / 1920.f, 1.f});
    Entity* corner = MakeUi("top right", canvas, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}});
    Entity* middle = MakeUi("middle", canvas, {});
    // The column has the shape of the reference, so 607.5 / 1080 and 1080 / 1920 both give 0.5625.
    // Measuring the whole screen's width instead would make the canvas 1920 / 0.5625 units wide,
    // not 1080.
    const float s = 1080.f / 1920.f, left = (1920.f - columnW) * 0.5f;
    c->ForceLayout();
    EXPECT_NEAR(c->scaleFactor(), s, 1e-4f);
    EXPECT_NEAR(c->size().x, 1080.f, 0.05f);
    EXPECT_NEAR(c->size().y, 1920.f, 0.05f);
    ExpectRect(RectTransform::Of(*canvas)->screenRect(), {left, 0, columnW, 1080}, "the root covers the column");
    // The offset of 20 and the size of 100 together put the lower-left corner 120 units, or 67.5
    // pixels, in from the column's upper-right corner.
    ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), {left + columnW - 120 * s, 1080 - 120 * s, 100 * s, 100 * s},
               "a corner of the column, not of the screen");
    // An empty placement gives a centred 100 x 100 element, so half of it is 50 units, or 28.125
    // pixels, still around (960, 540).
    middle->GetComponent<RectTransform>()->SetLayoutScale(0.5f);
    ExpectRect(middle->GetComponent<RectTransform>()->screenRect(), {960 - 25 * s, 540 - 25 * s, 50 * s, 50 * s},
               "the layout scale shrinks about the pivot");
    // The two scales multiply: 0.5 * 2 = 1 brings the element back to its full 100 units.
    middle->transform().SetLocalScale({2.f, 2.f, 1.f});
    c->ForceLayout();
    ExpectRect(middle->GetComponent<RectTransform>()->screenRect(), {960 - 50 * s, 540 - 50 * s, 100 * s, 100 * s},
               "on top of the transform's own scale");
    // The fractions now apply to a width of 1080, so the area starts at about 369.1, is about
    // 341.7 wide and takes the full height of 1920.
    engine::Screen::SetSize(1080, 1920);
    c->EnsureLayout(false);
    ExpectRect(RectTransform::Of(*canvas)->screenRect(), {1080 * (1.f - columnW / 1920.f) * 0.5f, 0, 1080 * columnW / 1920.f, 1920},
               "the same part of a resized screen");
    c->ClearScreenArea();
    c->EnsureLayout(false);
    ExpectRect(RectTransform::Of(*canvas)->screenRect(), {0, 0, 1080, 1920}, "the whole screen again");
    const LogCapture log;
    // The area was cleared above, so hasScreenArea can turn true here only if this one is
    // accepted. It has a width of zero and a height that is not a number.
    c->SetScreenArea({0.f, 0.f, 0.f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_FALSE(c->hasScreenArea()) << "an area of no size is refused";
    EXPECT_TRUE(log.Contains("screen area of no size"));
}

TEST_F(LayoutTest, StaticMenusAreNotLaidOutAgain) {
    Entity* canvas = MakeCanvas();
    Entity* panel = MakeUi("panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Entity* box = MakeUi("box", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    Canvas* c = canvas->GetComponent<Canvas>();
    // Lets the new elements settle, so that passes counted from here on come only from the changes
    // the test makes.
    Frame(2);
    const auto passes = c->layoutPasses();
    Frame(5);
    EXPECT_EQ(c->layoutPasses(), passes) << "nothing changed";
    box->transform().SetLocalScale({2.f, 2.f, 1.f});
    Frame();
    // Exactly one more: the change must be noticed, and must not cause a second pass in the same
    // frame.
    EXPECT_EQ(c->layoutPasses(), passes + 1) << "a transform scale change re-lays out";
    ExpectRect(box->GetComponent<RectTransform>()->screenRect(), {960 - 100, 540 - 100, 200, 200}, "scaled about its pivot");
    // No rectangle or scale changes here, so the pass can come only from the switch of the active
    // state.
    panel->SetActive(false);
    Frame();
    EXPECT_EQ(c->layoutPasses(), passes + 2) << "activation changes re-lay out";
}

// A layout check skips branches where nothing changed: a change deep in a branch already found unchanged, a
// copy placed under it and a move made while hidden must all still be laid out.
TEST_F(LayoutTest, ChangesInBranchesFoundUnchangedAreStillLaidOut) {
    Entity* canvas = MakeCanvas();
    // The tree is canvas > panel > row > box, with hidden and plain as further children of the
    // panel, so each change below happens at a different depth or in a different kind of branch.
    Entity* panel = MakeUi("panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Entity* row = MakeUi("row", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
    Entity* box = MakeUi("box", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    Entity* hidden = MakeUi("hidden", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
    Entity* plain = m_engine->CreateEntity("plain");  // no rectangle of its own: passes the panel's on
    plain->transform().SetParent(&panel->transform(), false);
    MakeUi("rider", plain, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    Canvas* c = canvas->GetComponent<Canvas>();
    const auto rectOf = [](Entity* _e) { return _e->GetComponent<RectTransform>()->screenRect(); };
    // Several quiet frames first: the checks below mean something only once the branches have
    // already been found unchanged.
    Frame(3);

    auto passes = c->layoutPasses();
    box->transform().SetLocalScale({2.f, 2.f, 1.f});
    Frame();
    EXPECT_EQ(c->layoutPasses(), passes + 1) << "a change deep in a quiet branch";
    ExpectRect(rectOf(box), {960 - 100, 540 - 100, 200, 200}, "the scaled box");

    // Settles again and takes a new count, so the next check does not include the pass caused by
    // the box.
    Frame(2);
    passes = c->layoutPasses();
    // The entity has no rectangle, so a check that looked only at elements would miss this move,
    // although the rider below it depends on it.
    plain->transform().SetLocalPosition({5.f, 0.f, 0.f});
    Frame();
    EXPECT_EQ(c->layoutPasses(), passes + 1) << "a change of a plain entity above an element";

    Frame(2);
    // The copy brings along the placement and the scale of 2 from the box, and it has the same
    // parent, so it must land on the very same rectangle.
    Entity* copy = m_engine->Instantiate(*box, &row->transform());
    Frame();
    ExpectRect(rectOf(copy), {960 - 100, 540 - 100, 200, 200}, "a copy placed in a quiet branch");

    // The frames between the steps matter: hiding, scaling and showing are each seen by a layout
    // check of their own. A change dropped while the element was inactive would leave it 50 wide
    // when shown, not 100.
    hidden->SetActive(false);
    Frame(2);
    hidden->transform().SetLocalScale({2.f, 2.f, 1.f});
    Frame(2);
    hidden->SetActive(true);
    Frame();
    ExpectRect(rectOf(hidden), {960 - 50, 540 - 50, 100, 100}, "scaled while hidden, then shown");
    Frame(2);
    passes = c->layoutPasses();
    Frame(3);
    EXPECT_EQ(c->layoutPasses(), passes) << "and quiet again afterwards";
}

TEST_F(LayoutTest, HorizontalAndVerticalGroupsLineChildrenUp) {
    Entity* canvas = MakeCanvas();
    // A 600 x 300 row at the lower left.
    Entity* row = MakeUi("row", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 300}});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. Since y points up, the bottom value of 40 is where
    // the inner box starts and the top value of 30 is taken off its upper end.
    h->SetPadding({10, 20, 30, 40});
    h->SetSpacing(5);
    // With control and expansion off, the children keep their own sizes and the group only
    // positions them, which is what the first two checks need.
    h->SetChildControlWidth(false);
    h->SetChildControlHeight(false);
    h->SetChildForceExpandWidth(false);
    h->SetChildForceExpandHeight(false);
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    Entity* a = MakeUi("a", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}});
    // The pivot differs from that of the first child on purpose: the group has to place the
    // rectangle, not the pivot point, or this one would be shifted.
    Entity* b = MakeUi("b", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}});
    // Inner box x 10..580, y 40..270 (top padding 30). Content 305 wide, centred: starts at 10 + (570 - 305) / 2.
    const float x0 = 10.f + (570.f - 305.f) / 2.f;
    ExpectRect(a->GetComponent<RectTransform>()->screenRect(), {x0, 40.f + (230.f - 50.f) / 2.f, 100, 50}, "first child");
    // x0 is 142.5, and the first child's 100 plus the spacing of 5 puts this one at 247.5. Each
    // child is centred in the height of 230 by itself, so their lower edges differ: 130 and 105.
    ExpectRect(b->GetComponent<RectTransform>()->screenRect(), {x0 + 105.f, 40.f + (230.f - 100.f) / 2.f, 200, 100}, "second child, any pivot");

    // Controlled and expanded: children share the row.
    h->SetChildControlWidth(true);
    h->SetChildControlHeight(true);
    h->SetChildForceExpandWidth(true);
    h->SetChildForceExpandHeight(true);
    // The spacing comes off before the row is shared: 570 - 5 = 565, so each child gets 282.5, and
    // the second starts at 10 + 282.5 + 5 = 297.5. Their own widths of 100 and 200 no longer
    // count.
    ExpectRect(a->GetComponent<RectTransform>()->screenRect(), {10, 40, 282.5f, 230}, "half of 565");
    ExpectRect(b->GetComponent<RectTransform>()->screenRect(), {297.5f, 40, 282.5f, 230}, "the other half");

    Entity* col = MakeUi("column", canvas, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 400}});
    auto* v = col->AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(10);
    v->SetChildControlHeight(false);
    v->SetChildForceExpandHeight(false);
    v->SetChildControlWidth(true);
    v->SetChildForceExpandWidth(true);
    Entity* c1 = MakeUi("c1", col, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 60}});
    Entity* hidden = MakeUi("hidden", col, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 60}});
    Entity* c2 = MakeUi("c2", col, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 80}});
    // It sits between the two visible children, so if it still took room, c2 would end up 70
    // lower: its height of 60 and one more spacing of 10.
    hidden->SetActive(false);
    ExpectRect(c1->GetComponent<RectTransform>()->screenRect(), {1620, 1080 - 60, 300, 60}, "top of the column, full width");
    ExpectRect(c2->GetComponent<RectTransform>()->screenRect(), {1620, 1080 - 60 - 10 - 80, 300, 80}, "inactive children take no room");
}

TEST_F(LayoutTest, GridCellsFillRowsFromTheUpperLeft) {
    Entity* canvas = MakeCanvas();
    Entity* grid = MakeUi("grid", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 400}});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 5});
    g->SetPadding({20, 0, 30, 0});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(3);
    std::vector<Entity*> cells;
    // Seven cells in three columns leave the last row with a single cell. Their own placement is
    // the default one; position and size come from the grid.
    for (int i = 0; i < 7; ++i) cells.push_back(MakeUi("cell" + std::to_string(i), grid, {}));
    // Top edge of the grid at y 500; first row's top at 500 - 30.
    for (int i = 0; i < 7; ++i) {
        const int col = i % 3, row = i / 3;
        // A rectangle starts at its lower edge, so the cell height is taken off as well. Cell 5 is
        // in column 2 and row 1: x = 120 + 220 = 340 and y = 470 - 55 - 50 = 365.
        const UiRect want{100.f + 20.f + col * 110.f, 500.f - 30.f - row * 55.f - 50.f, 100, 50};
        ExpectRect(cells[std::size_t(i)]->GetComponent<RectTransform>()->screenRect(), want, "cell " + std::to_string(i));
    }
    // The preferred size follows from the cells and not from the grid's own 500 x 400. Axis 0 is
    // the width, 20 + 300 + 20 = 340; axis 1 is the height, where seven cells need three rows: 30
    // + 150 + 10 = 190.
    EXPECT_NEAR(GetLayoutSizes(*grid->GetComponent<RectTransform>(), 0, 0.f).preferred, 20 + 3 * 100 + 2 * 10, 1e-3f);
    EXPECT_NEAR(GetLayoutSizes(*grid->GetComponent<RectTransform>(), 1, 0.f).preferred, 30 + 3 * 50 + 2 * 5, 1e-3f);

    g->SetChildAlignment(TextAnchor::UpperCenter);
    // Three columns take 320 of the 480 inner width: 80 on each side.
    EXPECT_NEAR(cells[0]->GetComponent<RectTransform>()->screenRect().x, 100.f + 20.f + 80.f, 0.01f);
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
    Entity* canvas = MakeCanvas();
    Entity* parent = MakeUi("parent", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {800, 400}});
    // The expected size of a 300 x 200 element in the 800 x 400 parent, with the ratio as width
    // over height. WidthControlsHeight keeps 300 and gives 300 / 2 = 150. For a ratio of 4,
    // fitting inside is limited by the width, 800 / 4 = 200, while enveloping has to cover the
    // height as well, 400 * 4 = 1600.
    struct Case {
        AspectRatioFitter::AspectMode mode;
        float ratio;
        glm::vec2 size;
    } cases[] = {
        {AspectRatioFitter::AspectMode::WidthControlsHeight, 2.f, {300, 150}},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, 0.5f, {100, 200}},
        {AspectRatioFitter::AspectMode::FitInParent, 16.f / 9.f, {400 * 16.f / 9.f, 400}},
        {AspectRatioFitter::AspectMode::FitInParent, 4.f, {800, 200}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 1.f, {800, 800}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 4.f, {1600, 400}},
    };
    for (const Case& c : cases) {
        // A new element for each case, because the first two modes start from the element's own
        // width or height, which an earlier mode would have changed.
        Entity* e = MakeUi("fitted", parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}});
        auto* f = e->AddComponent<AspectRatioFitter>();
        f->SetAspectRatio(c.ratio);
        f->SetAspectMode(c.mode);
        const UiRect r = e->GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.width, c.size.x, 0.01f) << int(c.mode) << " ratio " << c.ratio;
        EXPECT_NEAR(r.height, c.size.y, 0.01f) << int(c.mode) << " ratio " << c.ratio;
        EXPECT_NEAR(r.center().x, 400.f, 0.01f) << "stays centred";
        m_engine->DestroyImmediate(e);
    }
    Entity* e = MakeUi("bad", parent, {});
    auto* f = e->AddComponent<AspectRatioFitter>();
    // The ratio is a divisor when the width controls the height, so zero must never be stored.
    f->SetAspectRatio(0.f);
    EXPECT_EQ(f->aspectRatio(), 1.f) << "a zero ratio is refused";
}

TEST_F(LayoutTest, ContentSizeFitterWrapsATextAndAVerticalGroup) {
    Entity* canvas = MakeCanvas();
    Entity* label = MakeUi("label", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(40);
    // Without this the text could wrap to the label's starting width of 10, and the preferred
    // width would not be that of one line.
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text->SetText("Feather");
    auto* fit = label->AddComponent<ContentSizeFitter>();
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    const UiRect r1 = label->GetComponent<RectTransform>()->screenRect();
    ASSERT_GT(r1.width, 50.f) << "the font must be in the asset folder";
    // Screen pixels can be compared with preferredWidth directly only because the canvas scale is
    // 1 here.
    EXPECT_NEAR(r1.width, text->preferredWidth(), 0.5f);
    text->SetText("Feather Feather");
    // The text changed with no frame in between, so this read has to notice it. Two words and a
    // space are more than twice one word; 1.8 leaves some margin.
    EXPECT_GT(label->GetComponent<RectTransform>()->screenRect().width, r1.width * 1.8f) << "a longer text widens it";

    Entity* list = MakeUi("list", canvas, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 10}});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->SetPadding({0, 0, 5, 5});
    v->SetSpacing(10);
    // The rows keep their own height of 30, which gives the list 5 + 120 + 30 + 5 = 160 in place
    // of the 10 it was made with.
    v->SetChildControlHeight(false);
    v->SetChildForceExpandHeight(false);
    list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) MakeUi("row", list, {{0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {200, 30}});
    EXPECT_NEAR(list->GetComponent<RectTransform>()->screenRect().height, 5 + 4 * 30 + 3 * 10 + 5, 0.01f);
}

TEST_F(LayoutTest, BadPlacementValuesAreReportedAndContained) {
    Entity* canvas = MakeCanvas();
    Entity* bad = MakeUi("bad", canvas, {});
    // Stretched over the bad element, so its rectangle is derived entirely from the parent's and
    // would take over a value that is not finite.
    Entity* child = MakeUi("child", bad, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Entity* good = MakeUi("good", canvas, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}});
    LogCapture log;
    bad->GetComponent<RectTransform>()->SetAnchoredPosition({std::numeric_limits<float>::quiet_NaN(), 0.f});
    // Read before the log is checked, so the layout has met the bad position by then, whether it
    // is reported when set or when laid out.
    const UiRect r = child->GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(log.Contains("not finite"));
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.width)) << "the subtree stays finite";
    ExpectRect(good->GetComponent<RectTransform>()->screenRect(), {10, 10, 50, 50}, "siblings unaffected");
}
