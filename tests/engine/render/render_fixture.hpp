#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "support/temp_dir.hpp"

namespace render_test {

struct Rgba {
    int r, g, b, a;
};

/// Writes a PNG filled by `_fill(x, y)` (top-left origin); answers its path.
std::string WritePng(const std::string& _path, int _w, int _h, Rgba (*_fill)(int, int));
/// A solid-colour PNG.
std::string WriteSolidPng(const std::string& _path, int _w, int _h, Rgba _c);
void WriteText(const std::string& _path, const std::string& _text);

/// A lockstep headless engine with an offscreen renderer and one camera (size 5, black, at z -10).
/// Skips the test, saying why, when no GL context can be made here.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs one frame and reads it back.
    void Frame();
    /// Pixel at screen coordinates (x right, y up from the bottom), from the last Frame().
    Rgba PixelAt(int _x, int _y) const;
    /// Pixel where a world point lands.
    Rgba PixelAtWorld(const glm::vec2& _world) const;
    /// Share of pixels inside a world rectangle whose colour is not the background (black).
    float CoveredFraction(const glm::vec2& _min, const glm::vec2& _max) const;
    engine::SpriteRenderer* AddSprite(const std::string& _name, const std::string& _sprite, const glm::vec3& _position);

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    ozla_test::TempDir m_dir;
    std::unique_ptr<engine::Engine> m_engine;
    engine::RenderSystem* m_render = nullptr;
    engine::Camera* m_camera = nullptr;
    std::vector<std::uint8_t> m_pixels;
    int m_w = 0, m_h = 0;
};

}  // namespace render_test
