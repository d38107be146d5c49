/*
 * Starts the game for tests with null audio and rendering, then plays it by injecting input and
 * running frames by hand. The constructor returns once the persistent managers have loaded, or
 * after its wait runs out with a recorded failure. Scene changes, taps and keys each run their own
 * frames, and the lookups read whatever state the last frame left.
 */
#include "menu_fixture.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animation_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/game_types.hpp"
#include "game/localization/localization_manager.hpp"

namespace menu_test {

MenuGame::MenuGame(bool _touch) {
    // The types, screen size, touch flag and language are global settings, put in place before the
    // engine exists and before the first scene loads.
    ozla::RegisterAllTypes();
    engine::Screen::SetSize(1920, 1080);
    engine::Application::SetTouchUi(_touch);
    engine::Application::SetSystemLanguage("en");
    m_engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = m_data.path(), .lockstep = true, .headless = true});
    // With devices off, input comes from InjectTouch and InjectKey alone. The engine owns the
    // system; m_input merely points at it.
    m_input = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));
    m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>())->LoadSettingsFromAssets();
    m_engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    m_engine->AddSystem(engine::AudioSystem::Create({.sink = engine::AudioSettings::Null}));
    m_engine->AddSystem(engine::RenderSystem::Create({.mode = engine::RenderSettings::Null}));
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(m_engine->scenes().LoadScene("ThingsToLoad"));
    EXPECT_TRUE(Until([] {
        return ozla::LocalizationManager::sharedInstance && ozla::LocalizationManager::sharedInstance->m_IsReady &&
               ozla::SoundManager::SharedInstance && ozla::SoundManager::SharedInstance->m_Loaded;
    }));
}

MenuGame::~MenuGame() {
    // The engine goes first, while the touch flag still has this test's value; the flag is global
    // and would otherwise outlast the fixture.
    m_engine.reset();
    engine::Application::SetTouchUi(false);
}

void MenuGame::OpenMenu() {
    ASSERT_TRUE(m_engine->scenes().LoadScene("MainMenu"));
    Run(45);
}

void MenuGame::Tap(float _x, float _y) {
    const glm::vec2 at{_x, _y};
    // Down and up fall in separate frames, so the game gets a frame with the finger held before
    // the release.
    m_input->InjectTouch(0, engine::TouchAction::Down, at);
    Run(1);
    m_input->InjectTouch(0, engine::TouchAction::Up, at);
    Run(1);
}

void MenuGame::Key(engine::KeyCode _key) {
    m_input->InjectKey(_key, true);
    Run(1);
    m_input->InjectKey(_key, false);
    Run(1);
}

std::vector<std::string> MenuGame::Loaded() const {
    std::vector<std::string> out;
    for (int i = 0; i < m_engine->scenes().sceneCount(); ++i) out.push_back(m_engine->scenes().GetSceneAt(i)->name());
    return out;
}

bool MenuGame::IsLoaded(const std::string& _scene) const {
    for (const std::string& s : Loaded())
        if (s == _scene) return true;
    return false;
}

engine::Entity* MenuGame::Find(const std::string& _name) const {
    engine::Entity* found = nullptr;
    m_engine->ForEachEntity([&](engine::Entity& _e) {
        // When several entities share a name, the first one walked wins, even if it is hidden and
        // a later one is shown.
        if (!found && _e.name() == _name) found = &_e;
    });
    return found;
}

bool MenuGame::Shown(const std::string& _name) const {
    engine::Entity* e = Find(_name);
    // A missing entity and a hidden one both give false.
    return e && e->activeInHierarchy();
}

std::string MenuGame::LabelOf(const std::string& _name) const {
    engine::Entity* e = Find(_name);
    // The placeholder text makes a failed comparison say what was absent, for example "<no
    // PopUpPlay>".
    if (!e) return "<no " + _name + ">";
    engine::Text* t = e->GetComponentInChildren<engine::Text>(true);
    return t ? t->text() : "<no label>";
}

}  // namespace menu_test
