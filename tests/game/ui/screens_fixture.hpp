#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input_system.hpp"
#include "support/temp_dir.hpp"

namespace engine {
class EventSystem;
class Image;
}  // namespace engine

namespace ozla {
class DissolvePanelController;
class MainMenuPanelsController_StandAlone;
class OwnInputManager;
class PanelsAnimation;
}  // namespace ozla

namespace screens_test {

/// Counts the clicks bound to it.
class ClickProbe : public engine::Behaviour {
public:
    static int s_clicks;
    void Count() { ++s_clicks; }
};

/// A headless lockstep game (60 frames a second) with one menu scene, "Menu", written by the fixture:
/// an event system, the input manager, the panel stack, a canvas with the panels below and a dissolve overlay,
/// and an empty scene "Other" to go to.
///   Main (active, bottom):  "Accept" button (accept shortcut, counts clicks, first selected), "Open" button (opens
///                           Options).
///   Options (hidden):       image designed at alpha 0.5, a bare "Back" button with the back shortcut.
///   Third (hidden):         a plain panel.
/// The fixture pushes Main and lets its fade-in end.
class ScreensFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    void Frame(int _n = 1) { m_engine->RunFrames(_n); }
    void Seconds(float _s) { Frame(static_cast<int>(_s * 60.f + 0.5f)); }
    void Press(engine::KeyCode _key);

    engine::Entity* Find(const std::string& _name) const;
    ozla::PanelsAnimation* Panel(const std::string& _name) const;
    engine::Image* ImageOf(const std::string& _name) const;
    ozla::MainMenuPanelsController_StandAlone& Stack() const;
    ozla::OwnInputManager& Input() const;
    engine::EventSystem& Events() const;
    ozla::DissolvePanelController* Overlay() const;
    /// Whether the game takes input: the gate is open, the event system on and the manager unblocked.
    bool InputOpen() const;
    std::string ActiveSceneName() const;

    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
};

}  // namespace screens_test
