#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/outline.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::Place;
using ui_test::UiFixture;

namespace {

class PointerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        m_events = MakeEventSystem();
        m_canvas = MakeCanvas();
        // A 200 x 100 button centred at (960, 540) with its label as a child.
        Entity* b = MakeUi("Button", m_canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        b->AddComponent<Image>();
        m_button = b->AddComponent<Button>();
        m_button->onClick().AddListener([this] { ++m_clicks; });
        Entity* label = MakeUi("Label", b, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        label->AddComponent<Image>();
    }
    EventSystem* m_events = nullptr;
    Entity* m_canvas = nullptr;
    Button* m_button = nullptr;
    int m_clicks = 0;
};

}  // namespace

TEST_F(PointerTest, ATapOnAButtonClicksItOnceAndATapBesideItDoesNot) {
    Tap({960, 540});
    EXPECT_EQ(m_clicks, 1) << "the label child catches the ray; the click bubbles to the button";
    Frame(3);
    EXPECT_EQ(m_clicks, 1) << "no repeat";
    Tap({960 + 101, 540});
    Tap({960, 540 + 51});
    EXPECT_EQ(m_clicks, 1) << "just outside the edges";

    // Press on the button, release beside it: no click. Press beside, release on it: no click either.
    m_input->InjectTouch(0, TouchAction::Down, {960, 540});
    Frame();
    m_input->InjectTouch(0, TouchAction::Move, {1300, 540});
    Frame();
    m_input->InjectTouch(0, TouchAction::Up, {1300, 540});
    Frame();
    m_input->InjectTouch(0, TouchAction::Down, {1300, 540});
    Frame();
    m_input->InjectTouch(0, TouchAction::Up, {960, 540});
    Frame();
    EXPECT_EQ(m_clicks, 1);

    m_input->InjectMouseButton(0, true, {900, 520});
    Frame();
    m_input->InjectMouseButton(0, false, {900, 520});
    Frame();
    EXPECT_EQ(m_clicks, 2) << "the mouse clicks through finger 0";

    m_button->SetInteractable(false);
    Tap({960, 540});
    EXPECT_EQ(m_clicks, 2) << "not interactable";
    m_button->SetInteractable(true);
    m_canvas->SetActive(false);
    Tap({960, 540});
    EXPECT_EQ(m_clicks, 2) << "a switched-off canvas hides its buttons";
}

TEST_F(PointerTest, PressingTintsTheButtonAndReleasingFadesItBack) {
    auto* image = m_button->entity().GetComponent<Image>();
    m_button->SetColors({1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.8f, 0.8f, 1, 1}, {0.3f, 0.3f, 0.3f, 0.5f});
    m_button->SetFadeDuration(0.1f);
    m_input->InjectTouch(0, TouchAction::Down, {960, 540});
    Frame(10);
    EXPECT_NEAR(image->drawColor().r, 0.5f, 0.01f) << "pressed";
    m_input->InjectTouch(0, TouchAction::Up, {960, 540});
    Frame(3);  // released in the first, two frames of fading
    const float mid = image->drawColor().r;
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 0.8f) << "fading, not jumping";
    Frame(10);
    EXPECT_NEAR(image->drawColor().b, 1.f, 0.01f) << "the tap selected it";
    EXPECT_NEAR(image->drawColor().r, 0.8f, 0.01f);
    m_button->SetInteractable(false);
    Frame(10);
    EXPECT_NEAR(image->drawColor().a, 0.5f, 0.01f) << "disabled tint";
    EXPECT_NEAR(image->color().a, 1.f, 1e-6f) << "the tint never changes the colour itself";
}

TEST_F(PointerTest, ADisabledEventSystemIgnoresClicksAndATouchThatBeganThen) {
    m_events->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap({960, 540});
    EXPECT_EQ(m_clicks, 0);
    // Down while off, up after it came back: the press was never seen, so no click.
    m_input->InjectTouch(0, TouchAction::Down, {960, 540});
    Frame();
    m_events->SetEnabled(true);
    Frame();
    m_input->InjectTouch(0, TouchAction::Up, {960, 540});
    Frame();
    EXPECT_EQ(m_clicks, 0);
    Tap({960, 540});
    EXPECT_EQ(m_clicks, 1);
    // Switched off in the middle of a press: the press is dropped.
    m_input->InjectTouch(0, TouchAction::Down, {960, 540});
    Frame();
    m_events->SetEnabled(false);
    m_input->InjectTouch(0, TouchAction::Up, {960, 540});
    Frame();
    m_events->SetEnabled(true);
    Frame();
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(PointerTest, OverUiAnswersPerFinger) {
    m_input->InjectTouch(0, TouchAction::Down, {960, 540});
    m_input->InjectTouch(1, TouchAction::Down, {100, 100});
    Frame();
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    EXPECT_FALSE(Input::IsPointerOverUi(1));
    EXPECT_FALSE(Input::IsPointerOverUi(2)) << "no such finger";
    EXPECT_TRUE(m_events->IsPointerOverGameObject(0));
    m_input->InjectTouch(0, TouchAction::Move, {10, 10});
    m_input->InjectTouch(1, TouchAction::Move, {1000, 560});
    Frame();
    EXPECT_FALSE(Input::IsPointerOverUi(0));
    EXPECT_TRUE(Input::IsPointerOverUi(1)) << "where the finger is now, not where it began";
    // Graphics that do not catch rays are see-through.
    for (Image* i : m_canvas->GetComponentsInChildren<Image>()) i->SetRaycastTarget(false);
    EXPECT_FALSE(Input::IsPointerOverUi(1));
}

TEST_F(PointerTest, ATopmostGraphicTakesThePressFromTheOneBelow) {
    // A later sibling covering the button blocks it; a second canvas with a higher order blocks both.
    Entity* cover = MakeUi("Cover", m_canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
    cover->AddComponent<Image>();
    Tap({960, 540});
    EXPECT_EQ(m_clicks, 0);
    Tap({1040, 540});
    EXPECT_EQ(m_clicks, 1);
    Entity* overlay = MakeCanvas(0.f, "Overlay");
    overlay->GetComponent<Canvas>()->SetSortingOrder(5);
    MakeUi("Veil", overlay, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->AddComponent<Image>();
    m_canvas->GetComponent<Canvas>()->SetSortingOrder(10);
    Tap({1040, 540});
    EXPECT_EQ(m_clicks, 2) << "the higher sorting order is on top";
    m_canvas->GetComponent<Canvas>()->SetSortingOrder(0);
    Tap({1040, 540});
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(PointerTest, SliderFollowsTheFingerAndPassesItsValueToSceneCallbacks) {
    const char* scene = R"({"entities": [
      {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}]},
      {"id": 2, "name": "Volume", "parent": 1, "components": [
        {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
                                              "m_AnchoredPosition": [100, 100], "m_SizeDelta": [400, 40]}},
        {"type": "Image"},
        {"type": "Slider", "fields": {"m_MinValue": 0, "m_MaxValue": 10, "m_Value": 5, "m_WholeNumbers": true,
           "m_FillRect": {"component": [4, "RectTransform"]},
           "m_OnValueChanged": [{"target": {"component": [3, "Image"]}, "op": "SetAlpha", "dynamic": true}]}}]},
      {"id": 3, "name": "Probe", "parent": 1, "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"m_RaycastTarget": false}}]},
      {"id": 5, "name": "Fill Area", "parent": 2, "components": [{"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}}]},
      {"id": 4, "name": "Fill", "parent": 5, "components": [{"type": "RectTransform", "fields": {"m_SizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"m_RaycastTarget": false}}]}
    ]})";
    m_engine->scenes().LoadSceneFromText("SliderScene", scene);
    auto* slider = m_engine->Find("Volume")->GetComponent<Slider>();
    auto* probe = m_engine->Find("Probe")->GetComponent<Image>();
    ASSERT_NE(slider, nullptr);
    std::vector<float> seen;
    slider->onValueChanged().AddListener([&](const Value& _v) { seen.push_back(ValueAsFloat(_v).value_or(-1.f)); });
    EXPECT_EQ(slider->value(), 5.f);
    // The fill follows the value.
    EXPECT_NEAR(m_engine->Find("Canvas/Volume/Fill Area/Fill")->GetComponent<RectTransform>()->screenRect().width, 200.f, 0.01f);

    m_input->InjectTouch(0, TouchAction::Down, {100 + 0.21f * 400, 120});
    Frame();
    EXPECT_EQ(slider->value(), 2.f) << "the press sets the value, rounded to a whole number";
    m_input->InjectTouch(0, TouchAction::Move, {100 + 0.79f * 400, 150});
    Frame();
    EXPECT_EQ(slider->value(), 8.f) << "dragging follows the finger, even off the bar vertically";
    m_input->InjectTouch(0, TouchAction::Move, {1000, 150});
    Frame();
    EXPECT_EQ(slider->value(), 10.f) << "clamped at the end";
    m_input->InjectTouch(0, TouchAction::Up, {1000, 150});
    Frame();
    EXPECT_EQ(seen, (std::vector<float>{2.f, 8.f, 10.f}));
    EXPECT_FLOAT_EQ(probe->alpha(), 10.f) << "the scene entry received the value";
    EXPECT_NEAR(m_engine->Find("Canvas/Volume/Fill Area/Fill")->GetComponent<RectTransform>()->screenRect().width, 400.f, 0.01f);
    slider->SetValueWithoutNotify(3.f);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PointerTest, ScrollViewNormalisedPositionRoundTripsAndDragsAreBounded) {
    // A 400 x 300 viewport at the lower left holding a 1000 x 900 content anchored at its top-left.
    Entity* view = MakeUi("Scroll View", m_canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300}});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    Entity* content = MakeUi("Content", view, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 900}});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->GetComponent<RectTransform>());
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetInertia(false);
    Frame();
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.f, 1e-4f) << "left edge shown";
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.f, 1e-4f) << "top edge shown";
    for (glm::vec2 p : {glm::vec2(0.3f, 0.7f), glm::vec2(1.f, 0.f), glm::vec2(0.5f, 0.5f)}) {
        scroll->SetNormalizedPosition(p);
        EXPECT_NEAR(scroll->normalizedPosition().x, p.x, 1e-4f);
        EXPECT_NEAR(scroll->normalizedPosition().y, p.y, 1e-4f);
    }
    scroll->SetNormalizedPosition({0.f, 1.f});
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().x, 0.f, 1e-3f);
    scroll->SetHorizontalNormalizedPosition(1.f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().x, -600.f, 1e-3f) << "hidden width 600";

    // Drag up by 200 pixels: the content follows; far beyond the end it stops there.
    scroll->SetNormalizedPosition({0.f, 1.f});
    m_input->InjectTouch(0, TouchAction::Down, {200, 150});
    Frame();
    m_input->InjectTouch(0, TouchAction::Move, {200, 250});
    Frame();
    m_input->InjectTouch(0, TouchAction::Move, {200, 350});
    Frame();
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().y, 200.f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f - 200.f / 600.f, 1e-4f);
    m_input->InjectTouch(0, TouchAction::Move, {200, 5000});
    Frame();
    m_input->InjectTouch(0, TouchAction::Up, {200, 5000});
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f) << "clamped at the bottom end";

    // Elastic: pulled past the top, it springs back after release.
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    scroll->SetNormalizedPosition({0.f, 1.f});
    m_input->InjectTouch(0, TouchAction::Down, {200, 150});
    Frame();
    m_input->InjectTouch(0, TouchAction::Move, {200, 100});
    Frame();
    m_input->InjectTouch(0, TouchAction::Move, {200, 0});
    Frame();
    const float pulled = content->GetComponent<RectTransform>()->anchoredPosition().y;
    EXPECT_LT(pulled, 0.f) << "over the edge";
    EXPECT_GT(pulled, -150.f) << "but less than the finger moved";
    m_input->InjectTouch(0, TouchAction::Up, {200, 0});
    Frame(90);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().y, 0.f, 0.5f);
}

TEST_F(PointerTest, DraggingAButtonInsideAScrollViewScrollsAndDoesNotClick) {
    Entity* view = MakeUi("Scroll View", m_canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300}});
    view->AddComponent<Image>();
    Entity* content = MakeUi("Content", view, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 900}});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->GetComponent<RectTransform>());
    scroll->SetHorizontal(false);
    Entity* item = MakeUi("Item", content, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100}});
    item->AddComponent<Image>();
    int itemClicks = 0;
    item->AddComponent<Button>()->onClick().AddListener([&] { ++itemClicks; });
    Frame();
    Tap({200, 250});
    EXPECT_EQ(itemClicks, 1);
    m_input->InjectTouch(0, TouchAction::Down, {200, 250});
    Frame();
    for (int y = 260; y <= 320; y += 20) {
        m_input->InjectTouch(0, TouchAction::Move, {200, float(y)});
        Frame();
    }
    m_input->InjectTouch(0, TouchAction::Up, {200, 320});
    Frame();
    EXPECT_EQ(itemClicks, 1) << "the drag took the press";
    EXPECT_GT(content->GetComponent<RectTransform>()->anchoredPosition().y, 50.f);
}

TEST_F(PointerTest, CopiesOfAUiHierarchyClickThemselves) {
    const char* scene = R"({"entities": [
      {"id": 1, "name": "Menu", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"m_SortingOrder": 3}}, {"type": "CanvasScaler"}]},
      {"id": 2, "name": "Entry", "parent": 1, "components": [
        {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0], "m_SizeDelta": [200, 80]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"m_TargetGraphic": {"entity": 2},
           "m_OnClick": [{"target": {"component": [3, "Text"]}, "op": "SetText", "arg": "pressed"}]}}]},
      {"id": 3, "name": "Label", "parent": 2, "components": [
        {"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"m_Text": "idle", "m_RaycastTarget": false}}]}
    ]})";
    LogCapture log;
    m_engine->scenes().LoadSceneFromText("Menu", scene);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Entity* entry = m_engine->Find("Menu/Entry");
    ASSERT_NE(entry, nullptr);
    Entity* copy = m_engine->Instantiate(*entry, &m_engine->Find("Menu")->transform());
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
    Tap({400, 40});
    EXPECT_EQ(copy->GetComponentInChildren<Text>()->text(), "pressed") << "the copy's callback targets the copy's label";
    EXPECT_EQ(entry->GetComponentInChildren<Text>()->text(), "idle");
    EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic(), copy->GetComponent<Image>());
    Tap({100, 40});
    EXPECT_EQ(entry->GetComponentInChildren<Text>()->text(), "pressed");
}
