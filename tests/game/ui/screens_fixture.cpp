/*
 * Writes a small menu scene and a build list into a temporary asset folder, boots a headless
 * lockstep engine on them and leaves the tests with a menu whose first panel is already up. The
 * scene is JSON glued from string pieces whose buttons reach their targets by entity id, so ids,
 * names and component types have to agree across the pieces. SetUp has to run before the lookups,
 * which walk the live engine's entities or read the controllers' shared instances. Time passes
 * only through the frame helpers, and TearDown destroys the engine before it looks at the input
 * gate.
 */
#include "screens_fixture.hpp"

#include "engine/core/entity.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/io/file_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "game/game_types.hpp"
#include "game/player/input_gate.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/ui/framework/dissolve_panel_controller.hpp"
#include "game/ui/framework/main_menu_panels_controller_stand_alone.hpp"
#include "game/ui/framework/panels_animation.hpp"

namespace screens_test {

// Static, so the count outlives the engine of one test; SetUp zeroes it for the next.
int ClickProbe::s_clicks = 0;

namespace {

// Anchored to the parent's opposite corners with no size of its own, so a panel fills the canvas.
const char* kRect = R"({"type": "RectTransform", "fields": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}})";

// `_click` goes as it is into the m_OnClick array, so an empty string gives a button without
// listeners. `_extra` follows the Button component and has to bring its own leading comma. Nothing
// is escaped.
std::string Button(int _id, const std::string& _name, int _parent, const std::string& _click, const std::string& _extra, float _y) {
    return R"({"id": )" + std::to_string(_id) + R"(, "name": ")" + _name + R"(", "parent": )" + std::to_string(_parent) +
           R"(, "components": [{"type": "RectTransform", "fields": {"m_AnchoredPosition": [0, )" + std::to_string(_y) +
           R"(], "m_SizeDelta": [400, 100]}}, {"type": "Image"}, {"type": "Button", "fields": {"m_OnClick": [)" + _click + "]}}" +
           _extra + "]}";
}

// The cross-references go by id: the first selection is 11, Accept calls Count on 3 and Open calls
// ShowPanel with true on 20. Renumber an entity and these have to follow. Overlay covers the whole
// canvas, so its image is no raycast target and leaves the pointer to the buttons.
std::string MenuScene() {
    std::string s = R"({"entities": [
  {"id": 1, "name": "EventSystem", "tag": "EventSystem", "components": [{"type": "EventSystem", "fields": {"m_FirstSelected": {"entity": 11}}}]},
  {"id": 2, "name": "Input", "components": [{"type": "OwnInputManager"}]},
  {"id": 3, "name": "Stack", "components": [{"type": "MainMenuPanelsController_StandAlone"}, {"type": "ClickProbe"}]},
  {"id": 4, "name": "Canvas", "tag": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1920, 1080]}}]},
  {"id": 10, "name": "Main", "parent": 4, "components": [)" + std::string(kRect) + R"(, {"type": "Image", "fields": {"m_Color": "#203040ff"}}, {"type": "PanelsAnimation"}]},
  )" + Button(11, "Accept", 10, R"({"target": {"component": [3, "ClickProbe"]}, "op": "Count"})", R"(, {"type": "MainMenuAcceptButtonController"})", 100) + R"(,
  )" + Button(12, "Open", 10, R"({"target": {"component": [20, "PanelsAnimation"]}, "op": "ShowPanel", "arg": true})", "", -100) + R"(,
  {"id": 20, "name": "Options", "parent": 4, "active": false, "components": [)" + std::string(kRect) + R"(, {"type": "Image", "fields": {"m_Color": "#ffffff80"}}, {"type": "PanelsAnimation"}]},
  )" + Button(21, "Back", 20, "", R"(, {"type": "MainMenuBackButtonController"})", 0) + R"(,
  {"id": 30, "name": "Third", "parent": 4, "active": false, "components": [)" + std::string(kRect) + R"(, {"type": "Image"}, {"type": "PanelsAnimation"}]},
  {"id": 40, "name": "Overlay", "parent": 4, "components": [)" + std::string(kRect) + R"(, {"type": "Image", "fields": {"m_RaycastTarget": false}}, {"type": "DissolvePanelController"}]}
]})";
    return s;
}

}  // namespace

void ScreensFixture::SetUp() {
    // The type registry is shared by the whole process while each test has its own engine, so the
    // types are registered once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        ozla::RegisterAllTypes();
        engine::TypeRegistry::Get().AddComponent<ClickProbe>("ClickProbe").Op("Count", &ClickProbe::Count);
    }
    ClickProbe::s_clicks = 0;
    // The same size as the scaler's reference resolution, so one canvas unit is one pixel.
    engine::Screen::SetSize(1920, 1080);
    engine::FileSystem::CreateDirectories(m_assets.File("scenes"));
    engine::FileSystem::WriteFile(m_assets.File("scenes/build.json"), R"({"scenes": ["Menu", "Other"]})");
    engine::FileSystem::WriteFile(m_assets.File("scenes/Menu.scene.json"), MenuScene());
    engine::FileSystem::WriteFile(m_assets.File("scenes/Other.scene.json"), R"({"entities": [{"id": 1, "name": "OtherMarker"}]})");
    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    // With devices off, keys come from InjectKey alone and a real keyboard cannot disturb a test.
    m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    ASSERT_TRUE(m_engine->scenes().LoadScene("Menu"));
    Frame();
    ASSERT_NE(Find("Main"), nullptr) << "the menu scene loads";
    Panel("Main")->FadeInAnimation(true);
    // Frame takes 0.6 * 60 + 0.5 = 36.5, cut to 36 frames.
    Seconds(0.6f);
}

void ScreensFixture::TearDown() {
    // The engine goes first: its entities give back their input holds as they are destroyed, and
    // the check below counts on that.
    m_engine.reset();
    // The time scale is global, so a test that paused would otherwise leave the next one paused.
    engine::Time::SetTimeScale(1.f);
    EXPECT_FALSE(ozla::InputGate::Held()) << "every hold went with its owner";
}

// Down and up get a frame each, so the game sees the key held in one frame and released in the
// next. A call therefore moves the game on by two frames.
void ScreensFixture::Press(engine::KeyCode _key) {
    m_input->InjectKey(_key, true);
    Frame();
    m_input->InjectKey(_key, false);
    Frame();
}

engine::Entity* ScreensFixture::Find(const std::string& _name) const {
    engine::Entity* found = nullptr;
    m_engine->ForEachEntity([&](engine::Entity& _e) {
        // The walk visits every entity, so the test on `found` keeps the first match when a name
        // occurs twice.
        if (!found && _e.IsAlive() && _e.name() == _name) found = &_e;
    });
    return found;
}

ozla::PanelsAnimation* ScreensFixture::Panel(const std::string& _name) const {
    engine::Entity* e = Find(_name);
    return e ? e->GetComponent<ozla::PanelsAnimation>() : nullptr;
}

engine::Image* ScreensFixture::ImageOf(const std::string& _name) const {
    engine::Entity* e = Find(_name);
    return e ? e->GetComponent<engine::Image>() : nullptr;
}

// Stack, Input and Events dereference at once and need the menu scene's objects alive; Overlay
// hands out the pointer itself.
ozla::MainMenuPanelsController_StandAlone& ScreensFixture::Stack() const { return *ozla::MainMenuPanelsController_StandAlone::sharedInstance; }
ozla::OwnInputManager& ScreensFixture::Input() const { return *ozla::OwnInputManager::sharedInstance; }
engine::EventSystem& ScreensFixture::Events() const { return *Find("EventSystem")->GetComponent<engine::EventSystem>(); }
ozla::DissolvePanelController* ScreensFixture::Overlay() const { return ozla::DissolvePanelController::sharedInstance; }

bool ScreensFixture::InputOpen() const { return !ozla::InputGate::Held() && Events().enabled() && !Input().m_block; }

std::string ScreensFixture::ActiveSceneName() const {
    engine::Scene* s = m_engine->scenes().GetActiveScene();
    return s ? s->name() : "";
}

}  // namespace screens_test
