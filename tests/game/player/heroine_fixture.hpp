#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "support/temp_dir.hpp"

namespace engine {
class Animator;
class InputSystem;
class Rigidbody2D;
}  // namespace engine

namespace ozla {
enum class DissolveDirection : std::int32_t;
class Player;
class OwnInputManager;
class LogicGame;
class AnalyticsManager;
}  // namespace ozla

namespace player_test {

/// Units and tuning of the heroine built by HeroineWorld (see heroine_fixture.cpp).
inline constexpr float kStep = 1.f / 60.f;
inline constexpr float kRunSpeed = 2.f;
inline constexpr float kJumpForce = 5.f;  // mass 1: a jump starts at 5 units/s upwards
inline constexpr float kSlideSpeed = 1.f;
inline constexpr float kClimbSpeed = 1.5f;
inline constexpr float kDuckSpeed = 3.f;
inline constexpr float kFallLimitY = -6.f;

/// A headless lockstep engine with physics, animation and injected input; the input manager, LogicGame and
/// AnalyticsManager on one persistent entity; and a way to build a small stage and drop the heroine in it.
/// The heroine is a template read from text: two body colliders (upper, lower), four trigger volumes as
/// children, a body and an animator with a small controller carrying the jump, contact, power-slide and run hooks.
/// Her body is 0.4 wide and 1 tall, origin at her feet; her side triggers reach 0.1 beyond it.
class HeroineWorld {
public:
    HeroineWorld();
    ~HeroineWorld();

    engine::Engine& engine() { return *m_engine; }

    /// A static solid box given by its centre and size.
    engine::Entity* Box(const std::string& _name, glm::vec2 _center, glm::vec2 _size, const std::string& _tag = "Untagged");
    /// The ground: a box whose top is at y = 0 from x `_left` to `_right`.
    engine::Entity* Ground(float _left, float _right, const std::string& _name = "ground");
    /// A wall whose face towards her is at x `_face` (she comes from the left), from y 0 up to `_height`.
    engine::Entity* Wall(float _face, float _height, bool _climbable, const std::string& _name = "wall");
    /// A platform tagged "Platform" with a DissolveEffectTriggerNew, its top at y = 0 (2 × 0.5 units).
    engine::Entity* Platform(float _left, const std::string& _name = "platform");
    /// A climbable wall tagged "Platform" (0.5 × 2 units, its face towards her at `_face`) that dissolves.
    engine::Entity* DissolvingWall(float _face, ozla::DissolveDirection _direction, float _speed);
    /// The entity tagged "FallLimit" at kFallLimitY.
    engine::Entity* FallLimit();

    /// Drops the heroine with her feet at `_at`, facing right unless told; answers her Player.
    ozla::Player* Spawn(glm::vec2 _at, bool _startRight = true);

    /// A tap on the jump half: the touch begins in the next frame, which is run; it lifts in the one after.
    void Tap();
    /// A quick swipe on the other half, up or down; runs the two frames it takes (the swipe fires in the second).
    void Swipe(bool _up);
    void Frames(int _n) { m_engine->RunFrames(_n); }
    /// Runs frames until `_done` holds (checked after each frame) or `_limit` frames; answers the frames run.
    int FramesUntil(const std::function<bool()>& _done, int _limit = 600);

    ozla::Player* player() const { return m_player; }
    engine::Rigidbody2D& body() const;
    engine::Animator& animator() const;
    glm::vec2 position() const;
    float vy() const;
    /// Whether the animator is in state `_name` now.
    bool InState(const std::string& _name) const;
    int Deaths() const;
    ozla::OwnInputManager* input() const { return m_input; }

private:
    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<engine::Engine> m_engine;
    engine::InputSystem* m_inputSystem = nullptr;
    ozla::OwnInputManager* m_input = nullptr;
    ozla::Player* m_player = nullptr;
    int m_finger = 0;
};

}  // namespace player_test
