/*
 * Gives render tests their image files, an offscreen engine and a way to read pixels back. SetUp
 * builds the engine, renderer and camera; Frame runs one step and copies the picture into
 * m_pixels, which PixelAt, PixelAtWorld and CoveredFraction then read. Those three therefore show
 * the last Frame, not changes made since.
 */
#include "render_fixture.hpp"

#include <fstream>

#include <stb_image_write.h>

#include "engine/core/transform.hpp"
#include "engine/render/render_types.hpp"

namespace render_test {

// The target folder must already exist, as it is not created here.
std::string WritePng(const std::string& _path, int _w, int _h, Rgba (*_fill)(int, int)) {
    std::vector<std::uint8_t> px(std::size_t(_w) * std::size_t(_h) * 4);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            const Rgba c = _fill(x, y);
            // Rows are packed from the top without padding: in a 128-wide image, pixel (64, 1)
            // starts at byte (128 + 64) * 4 = 768.
            std::uint8_t* p = &px[(std::size_t(y) * std::size_t(_w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(c.r);
            p[1] = std::uint8_t(c.g);
            p[2] = std::uint8_t(c.b);
            p[3] = std::uint8_t(c.a);
        }
    stbi_write_png(_path.c_str(), _w, _h, 4, px.data(), _w * 4);
    return _path;
}

std::string WriteSolidPng(const std::string& _path, int _w, int _h, Rgba _c) {
    std::vector<std::uint8_t> px(std::size_t(_w) * std::size_t(_h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = std::uint8_t(_c.r);
        px[i + 1] = std::uint8_t(_c.g);
        px[i + 2] = std::uint8_t(_c.b);
        px[i + 3] = std::uint8_t(_c.a);
    }
    stbi_write_png(_path.c_str(), _w, _h, 4, px.data(), _w * 4);
    return _path;
}

// Binary mode keeps line endings as given; the temporary stream closes at the end of the
// statement, so the file is complete on return.
void WriteText(const std::string& _path, const std::string& _text) { std::ofstream(_path, std::ios::binary) << _text; }

void RenderFixture::SetUp() {
    engine::EngineConfig cfg;
    cfg.assetPath = ozla_test::AssetDir();
    cfg.dataPath = m_dir.File("data");
    cfg.lockstep = true;
    cfg.headless = true;
    m_engine = std::make_unique<engine::Engine>(cfg);
    engine::RegisterRenderTypes();
    engine::RenderSettings rs;
    rs.mode = engine::RenderSettings::Offscreen;
    rs.width = kWidth;
    rs.height = kHeight;
    auto system = engine::RenderSystem::Create(rs);
    // Create can hand back a system in another mode than asked for. Skipping here also keeps the
    // test body from running with a null m_render and m_camera.
    if (system->mode() != engine::RenderSettings::Offscreen) {
        m_render = nullptr;
        GTEST_SKIP() << "no offscreen GL context here (SDL_VIDEODRIVER=offscreen on Mesa is needed); see the log above";
    }
    // The engine takes ownership; m_render is only a borrowed pointer, and TearDown ends its life
    // with the engine.
    m_render = m_engine->AddSystem(std::move(system));
    engine::Entity* cam = m_engine->CreateEntity("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 0.f, -10.f});
    m_camera = cam->AddComponent<engine::Camera>();
    // Half the view height: 10 units over 360 rows make 36 pixels per unit.
    m_camera->SetOrthographicSize(5.f);
    m_camera->SetBackgroundColor(engine::Color::Black());
}

void RenderFixture::TearDown() { m_engine.reset(); }

void RenderFixture::Frame() {
    m_engine->RunFrames(1);
    ASSERT_TRUE(m_render->ReadFrame(m_pixels, m_w, m_h));
}

Rgba RenderFixture::PixelAt(int _x, int _y) const {
    // Off-screen reads give -1, a value no real channel can hold.
    if (_x < 0 || _y < 0 || _x >= m_w || _y >= m_h) return {-1, -1, -1, -1};
    const std::size_t row = std::size_t(m_h - 1 - _y);  // rows are stored top-down
    const std::uint8_t* p = &m_pixels[(row * std::size_t(m_w) + std::size_t(_x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Rgba RenderFixture::PixelAtWorld(const glm::vec2& _world) const {
    const glm::vec3 s = m_camera->WorldToScreenPoint({_world, 0.f});
    return PixelAt(int(s.x), int(s.y));
}

float RenderFixture::CoveredFraction(const glm::vec2& _min, const glm::vec2& _max) const {
    const glm::vec3 a = m_camera->WorldToScreenPoint({_min, 0.f});
    const glm::vec3 b = m_camera->WorldToScreenPoint({_max, 0.f});
    int covered = 0, total = 0;
    // Stay a pixel inside the edges so filtering at the border never decides the count.
    for (int y = int(a.y) + 1; y < int(b.y) - 1; ++y)
        for (int x = int(a.x) + 1; x < int(b.x) - 1; ++x) {
            const Rgba p = PixelAt(x, y);
            ++total;
            if (p.r + p.g + p.b > 60) ++covered;
        }
    // A rectangle too small to hold any inner pixel gives 0 instead of dividing by zero.
    return total ? float(covered) / float(total) : 0.f;
}

engine::SpriteRenderer* RenderFixture::AddSprite(const std::string& _name, const std::string& _sprite, const glm::vec3& _position) {
    engine::Entity* e = m_engine->CreateEntity(_name);
    e->transform().SetPosition(_position);
    auto* sr = e->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(engine::SpriteRef::Parse(_sprite));
    return sr;
}

}  // namespace render_test
