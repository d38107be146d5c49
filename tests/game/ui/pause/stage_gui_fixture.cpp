/*
 * Boots a headless engine with null audio and rendering, enters a stage and turns test calls into
 * injected input. An input call runs at least one frame after each event it injects, so its effect
 * can be read as soon as it returns. Press finds an element by name, takes the centre of its
 * laid-out rectangle and passes it to PressAt, which taps or clicks by flavour. The state of the
 * game is read back through the live singletons and the statistics file.
 */
#include "stage_gui_fixture.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/statistics.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/game_types.hpp"
#include "game/progress/scenes.hpp"
#include "game/ui/pause/pause_menu_gui_controller.hpp"
#include "game/ui/pause/sentence_dissolve.hpp"

namespace pause_test {

// Builds the systems, loads ThingsToLoad to bring up ozla::Scenes, then enters the stage through
// it. A failed load is recorded with ADD_FAILURE, since a constructor cannot use the ASSERT
// macros; the test body still runs after it.
StageGui::StageGui(int _world, int _stage, bool _touch) : m_touch(_touch) {
    // Types are registered once per process, while each test builds its own StageGui.
    static bool registered = false;
    if (!registered) {
        registered = true;
        ozla::RegisterAllTypes();
    }
    engine::Screen::SetSize(1920, 1080);
    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    engine::Application::SetTouchUi(_touch);
    engine::Statistics::Set(std::make_unique<engine::JsonLinesStatistics>(m_data.File("statistics.jsonl")));
    // Real devices are switched off, so input comes from the Inject calls alone and a run does not
    // depend on the machine.
    m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    m_input->InjectGamepadConnected(0, "Xbox 360 Controller");
    m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    m_engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    m_engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
    m_engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Null}));
    if (!m_engine->scenes().LoadScene("ThingsToLoad") || !ozla::Scenes::sharedInstance) {
        ADD_FAILURE() << "ThingsToLoad cannot be loaded from " << ozla_test::AssetDir();
        return;
    }
    if (!ozla::Scenes::sharedInstance->LoadWorld(_world, _stage)) ADD_FAILURE() << "stage " << _world << ' ' << _stage << " cannot be loaded";
    Frame(2);
}

// The engine goes first, so that events sent while it shuts down still have a statistics target.
// The temporary folder is the first member and is therefore removed last.
StageGui::~StageGui() {
    m_engine.reset();
    engine::Statistics::Set(nullptr);
}

// Each tap takes a new finger id, so it cannot be mistaken for an earlier touch. The frame between
// down and up lets the game see the finger held.
void StageGui::Tap(glm::vec2 _at) {
    const int f = m_finger++;
    m_input->InjectTouch(f, engine::TouchAction::Down, _at);
    Frame();
    m_input->InjectTouch(f, engine::TouchAction::Up, _at);
    Frame();
}

void StageGui::Key(engine::KeyCode _key) {
    m_input->InjectKey(_key, true);
    Frame();
    m_input->InjectKey(_key, false);
    Frame();
}

void StageGui::PadButton(engine::GamepadButton _button) {
    m_input->InjectGamepadButton(_button, true);
    Frame();
    m_input->InjectGamepadButton(_button, false);
    Frame();
}

void StageGui::LoseFocus() {
    m_input->InjectFocusLost();
    Frame();
}

// Reads the whole file anew on each call; a file that cannot be opened gives an empty string.
std::string StageGui::Statistics() const {
    std::ifstream in(m_data.File("statistics.jsonl"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool StageGui::Shown(const std::string& _name) const {
    const engine::Entity* e = Find(_name);
    return e && e->activeInHierarchy();
}

// Throws when no controller is live, so the test fails with a message instead of reading through a
// null pointer. SentenceText and Dissolve go through here too.
ozla::PauseMenuGUIController& StageGui::Gui() const {
    if (!ozla::PauseMenuGUIController::sharedInstance) throw std::runtime_error("the stage has no GUI controller");
    return *ozla::PauseMenuGUIController::sharedInstance;
}

engine::Text& StageGui::SentenceText() const { return *Gui().m_OzlaSentenceText.get(); }

ozla::SentenceDissolve& StageGui::Dissolve() const { return *Gui().GetSentenceDissolve(); }

std::string StageGui::ActiveScene() const {
    const engine::Scene* s = m_engine->scenes().GetActiveScene();
    return s ? s->name() : std::string();
}

// Throws for a missing name or an entity without a RectTransform, so a misspelt button fails at
// once instead of being pressed at the origin.
glm::vec2 StageGui::Centre(const std::string& _name) const {
    const engine::Entity* e = Find(_name);
    const engine::RectTransform* rt = e ? e->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) throw std::runtime_error("no UI element '" + _name + "'");
    return rt->screenRect().center();
}

void StageGui::Press(const std::string& _name) { PressAt(Centre(_name)); }

void StageGui::PressAt(glm::vec2 at) {
    if (m_touch) {
        Tap(at);
        return;
    }
    // The pointer gets a frame to arrive over the element before the button goes down.
    m_input->InjectMouseMove(at);
    Frame();
    m_input->InjectMouseButton(0, true, at);
    Frame();
    m_input->InjectMouseButton(0, false, at);
    Frame();
}

}  // namespace pause_test
