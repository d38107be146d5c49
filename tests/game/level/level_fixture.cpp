/*
 * Builds a throwaway world for the level tests: it registers component types, writes a sprite
 * atlas and a stub image into a temporary asset folder, and starts an engine on it. The sprite
 * library is static state that outlives a world, so both constructor and destructor clear it.
 */
#include "level_fixture.hpp"

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/io/file_system.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/anim/anim_types.hpp"
#include "game/game_types.hpp"

namespace ozla {
void RegisterLevelTypes();
void RegisterEffectTypes();
}  // namespace ozla

namespace level_test {

namespace {

// Sprite sizes come from the atlas; the image only has to announce its size in its header.
void WritePngHeader(const std::string& _path, std::uint32_t _w, std::uint32_t _h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Big-endian, so 256 becomes 0, 0, 1, 0. The two sizes and the five bytes after them add up to
    // the length of 13 announced above.
    for (std::uint32_t v : {_w, _h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    for (unsigned char c : {8, 6, 0, 0, 0}) b.push_back(c);
    for (int i = 0; i < 4; ++i) b.push_back(0);  // CRC, not checked by the header reader
    std::ofstream(_path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// At 100 pixels per unit a 200 by 50 rect becomes 2 by 0.5 units. The rects may overlap because
// only their sizes matter, and all fit the 256 by 256 image announced in the header.
const char* kAtlas = R"({"texture": "props.png", "pixelsPerUnit": 100, "sprites": {
  "plank": {"rect": [0, 0, 200, 50], "pivot": [0, 0]},
  "wall": {"rect": [0, 0, 50, 200], "pivot": [0, 0]},
  "trap": {"rect": [0, 0, 100, 100], "pivot": [0.5, 0.5]},
  "edge": {"rect": [0, 0, 25, 25], "pivot": [0, 0]}}})";

}  // namespace

LevelWorld::LevelWorld() {
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    ozla::RegisterAllTypes();
    ozla::RegisterLevelTypes();
    ozla::RegisterEffectTypes();
    engine::FileSystem::CreateDirectories(m_assets.File("sprites"));
    engine::FileSystem::WriteFile(m_assets.File("sprites/props.json"), kAtlas);
    WritePngHeader(m_assets.File("sprites/props.png"), 256, 256);
    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>());
    engine::SpriteLibrary::Clear();
}

LevelWorld::~LevelWorld() {
    // The engine goes first, so that no renderer is left when the library is emptied.
    m_engine.reset();
    engine::SpriteLibrary::Clear();
}

engine::Entity* LevelWorld::SpriteEntity(const std::string& _name, const std::string& _sprite, glm::vec3 _position) {
    engine::Entity* e = m_engine->CreateEntity(_name);
    e->transform().SetPosition(_position);
    e->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::SpriteRef{"sprites/props.json", _sprite});
    return e;
}

}  // namespace level_test
