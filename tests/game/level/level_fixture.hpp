#pragma once
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "support/temp_dir.hpp"

namespace level_test {

/// A headless lockstep engine with physics and an asset folder holding one sprite atlas:
/// "sprites/props.json#plank" (2 × 0.5 units, origin bottom-left), "#wall" (0.5 × 2, origin bottom-left),
/// "#trap" (1 × 1, origin at the centre) and "#edge" (0.25 × 0.25, origin bottom-left).
class LevelWorld {
public:
    LevelWorld();
    ~LevelWorld();
    engine::Engine& engine() { return *m_engine; }
    /// An entity with a sprite renderer showing `_sprite` (region of the atlas) at `_position`.
    engine::Entity* SpriteEntity(const std::string& _name, const std::string& _sprite, glm::vec3 _position = glm::vec3(0.f));
    /// Runs lockstep frames (one physics step each).
    void Frames(int _n) { m_engine->RunFrames(_n); }

private:
    ozla_test::TempDir m_assets;
    ozla_test::TempDir m_data;
    std::unique_ptr<engine::Engine> m_engine;
};

/// The fixed step of the lockstep engine.
inline constexpr float kStep = 1.f / 60.f;

}  // namespace level_test
