/*
 * Drives the selection of buttons and sliders the way a player would: keys and pad buttons are
 * injected, frames run, and the tests then look at which entity the event system holds. Every test
 * starts with two buttons side by side, Left and Right, and most add further controls whose
 * positions decide where an arrow should lead. Clicks and select notifications are collected in
 * strings, so their order is checked along with their number.
 */
#include "engine/core/entity.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::Place;
using ui_test::UiFixture;

namespace {

// Records select and deselect notifications, as a game component on a button would.
class SelectProbe : public Behaviour, public ISelectHandler, public IDeselectHandler {
public:
    void OnSelect(BaseEventData* _e) override { log += "+" + entity().name() + (_e ? "" : "(no data)"); }
    void OnDeselect(BaseEventData*) override { log += "-" + entity().name(); }
    // Shared by all probes, so the string shows the order of notifications across different
    // buttons. It outlives a test, which is why SetUp clears it.
    static inline std::string log;
};

class NavigationTest : public UiFixture {
protected:
    // The base set-up has to run first, as everything made here uses the engine it prepares.
    void SetUp() override {
        UiFixture::SetUp();
        SelectProbe::log.clear();
        m_events = MakeEventSystem();
        m_canvas = MakeCanvas();
        m_left = MakeButton("Left", {-300, 0});
        m_right = MakeButton("Right", {300, 0});
    }
    // Positions count from the centre of the canvas, and each button is 200 x 100. The listener
    // keeps its own copy of the name, because the reference may be gone by the time a click
    // arrives.
    Button* MakeButton(const std::string& _name, glm::vec2 _pos) {
        Entity* e = MakeUi(_name, m_canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, _pos, {200, 100}});
        e->AddComponent<Image>();
        e->AddComponent<SelectProbe>();
        auto* b = e->AddComponent<Button>();
        b->onClick().AddListener([this, _name] { m_clicked += _name; });
        return b;
    }
    EventSystem* m_events = nullptr;
    Entity* m_canvas = nullptr;
    Button* m_left = nullptr;
    Button* m_right = nullptr;
    std::string m_clicked;
};

}  // namespace

TEST_F(NavigationTest, ArrowsMoveTheSelectionBetweenButtonsAndReturnClicks) {
    m_events->SetFirstSelectedGameObject(&m_left->entity());
    m_events->SetEnabled(false);
    m_events->SetEnabled(true);  // coming back on selects the first selected entity
    Frame();
    ASSERT_EQ(m_events->currentSelectedGameObject(), &m_left->entity());
    EXPECT_EQ(m_left->currentSelectionState(), Selectable::SelectionState::Selected);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_right->entity());
    // The old selection is told before the new one, and each exactly once.
    EXPECT_EQ(SelectProbe::log, "+Left-Left+Right");
    Key(KeyCode::RightArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_right->entity()) << "nothing further right";
    Key(KeyCode::UpArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_right->entity()) << "nothing above";
    Key(KeyCode::Return);
    EXPECT_EQ(m_clicked, "Right");
    // A press has to be held through a Frame to be seen. The next step releases the pad direction
    // and presses A together, so the submit must reach the button that the direction has just
    // selected.
    m_input->InjectGamepadButton(GamepadButton::DPadLeft, true);
    Frame();
    m_input->InjectGamepadButton(GamepadButton::DPadLeft, false);
    m_input->InjectGamepadButton(GamepadButton::A, true);
    Frame();
    m_input->InjectGamepadButton(GamepadButton::A, false);
    Frame();
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_left->entity());
    EXPECT_EQ(m_clicked, "RightLeft") << "the pad navigates and submits too";

    // A disabled button is skipped; a switched-off event system navigates nowhere.
    Button* far = MakeButton("Far", {800, 0});
    // Far lies beyond Right on the same line, so skipping the disabled button leads on to it. It
    // is made only now, since the earlier check needed nothing further right.
    m_right->SetInteractable(false);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &far->entity());
    m_events->SetEnabled(false);
    EXPECT_EQ(m_events->currentSelectedGameObject(), nullptr) << "switching off lets go of the selection";
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(m_clicked, "RightLeft");
}

TEST_F(NavigationTest, WasdNavigatesAndHeldKeysRepeat) {
    Button* far = MakeButton("Far", {800, 0});
    m_events->SetSelectedGameObject(&m_left->entity());
    Key(KeyCode::D);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_right->entity());
    Key(KeyCode::A);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_left->entity());
    // Held: one step at once, the next after 0.5 s, then one every 0.1 s.
    m_input->InjectKey(KeyCode::D, true);
    Frame();
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_right->entity());
    // At 60 frames a second, 28 frames after the first step are 0.467 s, just short of the pause;
    // 3 more make 0.517 s, past the first repeat but before a second one at 0.6 s.
    Frame(28);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_right->entity()) << "no repeat before half a second";
    Frame(3);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &far->entity());
    m_input->InjectKey(KeyCode::D, false);
    Frame();
}

TEST_F(NavigationTest, ExplicitLinksAndDirectSelection) {
    Button* below = MakeButton("Below", {100, -300});
    // The order is up, down, left, right, so Below becomes the right neighbour although it lies
    // lower down. Only Left gets links; Below still finds its neighbours by position.
    m_left->SetExplicitNavigation(nullptr, nullptr, nullptr, below);
    m_left->Select();
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_left->entity());
    Key(KeyCode::RightArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &below->entity()) << "the explicit right link, not the geometry";
    // From (100, -300), Right is 200 to the side and Left 400, both 300 higher, so Right is the
    // closer one.
    Key(KeyCode::UpArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &m_right->entity()) << "automatic: the nearest above in that direction";

    // Code may notify a control directly without event data, then select it, as menus do for their first button.
    SelectProbe::log.clear();
    // A direct call goes past the event system, which still holds Right. That is why the selection
    // that follows logs -Right before +Left.
    m_left->entity().GetComponent<SelectProbe>()->OnSelect(nullptr);
    m_events->SetSelectedGameObject(&m_left->entity());
    EXPECT_EQ(SelectProbe::log, "+Left(no data)-Right+Left");
    m_events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(m_events->currentSelectedGameObject(), nullptr);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), nullptr) << "without a selection or a first selected entity nothing happens";
}

TEST_F(NavigationTest, ASelectedSliderStepsWithLeftAndRight) {
    Entity* e = MakeUi("Slider", m_canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {400, 40}});
    e->AddComponent<Image>();
    auto* s = e->AddComponent<Slider>();
    s->SetValue(0.5f);
    int calls = 0;
    // Added after the starting value is set, so the count covers just the three key presses.
    s->onValueChanged().AddListener([&](const Value&) { ++calls; });
    s->Select();
    Key(KeyCode::RightArrow);
    EXPECT_NEAR(s->value(), 0.6f, 1e-5f) << "a tenth of the range";
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_NEAR(s->value(), 0.4f, 1e-5f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(m_events->currentSelectedGameObject(), e) << "left and right stay on the slider";
    Key(KeyCode::DownArrow);
    EXPECT_NE(m_events->currentSelectedGameObject(), e) << "down leaves it";
    // Holding a direction repeats after a pause.
    s->Select();
    s->SetWholeNumbers(true);
    // The upper limit is raised first, because 10 lies outside the range of 0 to 1 the slider had
    // until now.
    s->SetMaxValue(100.f);
    s->SetValue(10.f);
    m_input->InjectKey(KeyCode::RightArrow, true);
    Frame(60);  // one second
    m_input->InjectKey(KeyCode::RightArrow, false);
    Frame();
    // With whole numbers a step is 1, not a tenth of 100. One step comes at once, the next after
    // 0.5 s and then one every 0.1 s, which makes about six in a second and takes 10 to around 16;
    // the bounds allow for frame timing.
    EXPECT_GE(s->value(), 14.f);
    EXPECT_LE(s->value(), 17.f);
}

// Two panels in the same place, one in front: the arrows stay on the front one, down into its scroll view too
// (a row scrolled out of sight is reached, as its view follows the selection), and a pop-up above keeps the
// selection on itself.
TEST_F(NavigationTest, CoveredControlsAreSkippedAndAScrolledOutRowOfTheFrontPanelIsReached) {
    // The fixture's buttons sit at the height of the panel buttons and would be further candidates
    // for the arrows.
    m_left->entity().SetActive(false);
    m_right->entity().SetActive(false);
    auto panel = [&](const std::string& _name) {
        Entity* p = MakeUi(_name, m_canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 800}});
        p->AddComponent<Image>();
        // The view covers y from -350 to -150 on the canvas. A row at -200 inside it has its
        // centre at -450 and reaches up to -400, so the mask hides all of it.
        Entity* view = MakeUi(_name + "View", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {1000, 200}});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        return std::pair{p, view};
    };
    auto button = [&](const std::string& _name, Entity* _parent, glm::vec2 _pos) {
        Entity* e = MakeUi(_name, _parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, _pos, {200, 100}});
        e->AddComponent<Image>();
        return e->AddComponent<Button>();
    };
    // Made first, so on a tie in distance the back panel's controls would come first.
    auto [back, backView] = panel("Back");
    // Halfway between the two front buttons, so it is the nearest one to the right of FrontA and
    // would win if being covered did not matter.
    button("BackMiddle", back, {0, 0});
    button("BackRow", backView, {-300, -200});
    auto [front, frontView] = panel("Front");
    Button* a = button("FrontA", front, {-300, 0});
    Button* b = button("FrontB", front, {300, 0});
    Button* row = button("FrontRow", frontView, {-300, -200});
    // A bar over the place the rows scroll out to; it covers the row's centre but not its view.
    MakeUi("Footer", m_canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -450}, {1920, 180}})->AddComponent<Image>();
    Frame();

    // Footer covers y from -540 to -360: the row's centre at -450 is under it, while the view's
    // lower edge at -350 stays clear.
    a->Select();
    Key(KeyCode::RightArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &b->entity()) << "past the nearer button of the panel behind";
    Key(KeyCode::LeftArrow);
    Key(KeyCode::DownArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &row->entity()) << "the front view's row, not the one behind it";
    Key(KeyCode::UpArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &a->entity());

    // The higher sorting order puts this canvas in front, and Dim stretches over the whole of it,
    // so every control of the panels is covered while Play is not.
    Entity* top = MakeCanvas(0.f, "PopUpCanvas");
    top->GetComponent<Canvas>()->SetSortingOrder(10);
    MakeUi("Dim", top, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->AddComponent<Image>();
    Button* play = button("Play", top, {0, 300});
    Frame();
    play->Select();
    for (KeyCode k : {KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) {
        Key(k);
        EXPECT_EQ(m_events->currentSelectedGameObject(), &play->entity()) << "nothing under the pop-up is reached";
    }
    // Hiding the pop-up has to uncover the panels again; the same move from FrontA to FrontB as at
    // the start shows that nothing of it is left behind.
    top->SetActive(false);
    a->Select();
    Key(KeyCode::RightArrow);
    EXPECT_EQ(m_events->currentSelectedGameObject(), &b->entity()) << "the pop-up gone, the panel navigates again";
}
