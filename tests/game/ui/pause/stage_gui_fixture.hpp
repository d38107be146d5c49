#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input_system.hpp"
#include "support/temp_dir.hpp"

namespace ozla {
class PauseMenuGUIController;
class SentenceDissolve;
}  // namespace ozla

namespace engine {
class Text;
}

namespace pause_test {

/// A headless lockstep game on the shipped assets, entered in a stage through the scene flow as `ozla --stage`
/// does, in the touch or the desktop flavour. Positions are screen pixels of 1920 x 1080, y up from the bottom.
class StageGui {
public:
    StageGui(int _world, int _stage, bool _touch);
    ~StageGui();

    void Frame(int _n = 1) { m_engine->RunFrames(_n); }
    void Seconds(float _s) { Frame(static_cast<int>(_s * 60.f + 0.5f)); }
    void Tap(glm::vec2 _at);
    void Key(engine::KeyCode _key);
    void PadButton(engine::GamepadButton _button);
    void LoseFocus();

    engine::Entity* Find(const std::string& _name) const { return m_engine->Find(_name); }
    /// Whether the entity is active in the hierarchy.
    bool Shown(const std::string& _name) const;
    ozla::PauseMenuGUIController& Gui() const;
    engine::Text& SentenceText() const;
    ozla::SentenceDissolve& Dissolve() const;
    std::string ActiveScene() const;
    /// Centre of a UI element on the screen (its rectangle as laid out).
    glm::vec2 Centre(const std::string& _name) const;
    /// Taps (touch) or clicks (desktop) the centre of a button.
    void Press(const std::string& _name);
    /// Taps (touch) or clicks (desktop) a screen point.
    void PressAt(glm::vec2 _at);

    /// The statistics events written so far, one JSON object a line.
    std::string Statistics() const;

    engine::Engine& engine() { return *m_engine; }
    bool touch() const { return m_touch; }

private:
    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
    bool m_touch;
    int m_finger = 1;
};

}  // namespace pause_test
