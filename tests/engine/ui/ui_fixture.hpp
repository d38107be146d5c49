#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/core/engine.hpp"
#include "engine/input/input_system.hpp"
#include "support/temp_dir.hpp"

namespace engine {
class Canvas;
class CanvasScaler;
class EventSystem;
class RectTransform;
}  // namespace engine

namespace ui_test {

/// Placement of a test element: anchors, pivot, anchored position, size delta.
struct Place {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.f}, size{100.f};
};

/// A lockstep headless engine with an injected-input system, UI types registered and a 1920 x 1080 screen.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frame(int _n = 1) { m_engine->RunFrames(_n); }
    /// A root canvas with a 1920 x 1080 match-width-or-height scaler.
    engine::Entity* MakeCanvas(float _match = 0.f, const std::string& _name = "Canvas");
    /// An entity with a RectTransform placed under `_parent`.
    engine::Entity* MakeUi(const std::string& _name, engine::Entity* _parent, const Place& _p);
    /// An event system entity tagged "EventSystem".
    engine::EventSystem* MakeEventSystem();
    /// Presses finger `_finger` at `_pos` (pixels, y up), runs a frame, lifts it, runs a frame.
    void Tap(glm::vec2 _pos, int _finger = 0);
    void Key(engine::KeyCode _key);

    ozla_test::TempDir m_dir;
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_input = nullptr;
};

}  // namespace ui_test
