/*
 * Builds a small playable world in temporary folders and steps it frame by frame under injected
 * touches. The constructor registers types, writes the sprite assets, starts the engine and loads
 * the heroine's template; stage builders then add entities, and Spawn creates the heroine that the
 * reading methods look at. Those methods follow m_player, so they need a successful Spawn first.
 * Sprite and animation caches, screen size and control mode are shared by the whole process, which
 * is why they are set or cleared here instead of being left to the engine.
 */
#include "heroine_fixture.hpp"

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/anim/anim_assets.hpp"
#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/template_library.hpp"
#include "engine/input/input_system.hpp"
#include "engine/io/file_system.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/game_types.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/shared/drag_object.hpp"
#include "game/level/side_trigger.hpp"
#include "game/level/trigger_types.hpp"
#include "game/player/input_layer_types.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/player/player_types.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/auto_save_controller.hpp"
#include "game/progress/level_properties.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {
// Declared by hand for the constructor below. A changed name or parameter list would show up only
// when linking.
void RegisterLevelTypes();
void RegisterEffectTypes();
}  // namespace ozla

namespace player_test {

namespace {

// Idle/Run on the ground, Jump and Air in flight, Contact on landing, PowerSlide from anywhere.
// Landing goes through Contact before a jump replayed by that landing is shown.
const char* kController = R"({
  "parameters": [
    {"name": "Move", "type": "bool"}, {"name": "Grounded", "type": "bool"}, {"name": "Jump", "type": "trigger"},
    {"name": "DoDoubleJump", "type": "bool"}, {"name": "DoubleJumpDone", "type": "bool"}, {"name": "CanDoubleJump", "type": "bool"},
    {"name": "isJumping", "type": "bool"}, {"name": "Blocked", "type": "bool"}, {"name": "WallSlide", "type": "bool"},
    {"name": "Climb", "type": "bool"}, {"name": "PowerSliding", "type": "bool"}],
  "states": [
    {"name": "Idle"},
    {"name": "Run", "hooks": ["MoveAnimation"]},
    {"name": "Jump", "hooks": ["FullJumpAnimation"]},
    {"name": "Air"},
    {"name": "DoubleJump", "hooks": ["DoubleJumpAnimation"]},
    {"name": "Contact", "hooks": ["ContactAnimation"]},
    {"name": "PowerSlide", "hooks": ["DuckAnimation"]}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "AnyState", "to": "PowerSlide", "conditions": [{"param": "PowerSliding", "equals": true}]},
    {"from": "Idle", "to": "Jump", "conditions": [{"param": "Jump"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"param": "Move", "equals": true}]},
    {"from": "Idle", "to": "Air", "conditions": [{"param": "Grounded", "equals": false}]},
    {"from": "Run", "to": "Jump", "conditions": [{"param": "Jump"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"param": "Move", "equals": false}]},
    {"from": "Run", "to": "Air", "conditions": [{"param": "Grounded", "equals": false}]},
    {"from": "Jump", "to": "DoubleJump", "conditions": [{"param": "DoDoubleJump", "equals": true}]},
    {"from": "Jump", "to": "Air", "conditions": [{"param": "Grounded", "equals": false}]},
    {"from": "Air", "to": "DoubleJump", "conditions": [{"param": "DoDoubleJump", "equals": true}]},
    {"from": "Air", "to": "Contact", "conditions": [{"param": "Grounded", "equals": true}]},
    {"from": "Air", "to": "Jump", "conditions": [{"param": "Jump"}]},
    {"from": "DoubleJump", "to": "Air", "conditions": [{"param": "DoDoubleJump", "equals": false}]},
    {"from": "Contact", "to": "Jump", "conditions": [{"param": "Jump"}]},
    {"from": "Contact", "to": "Run", "conditions": [{"param": "Move", "equals": true}]},
    {"from": "Contact", "to": "Idle", "conditions": [{"param": "Move", "equals": false}]},
    {"from": "PowerSlide", "to": "Run", "conditions": [{"param": "PowerSliding", "equals": false}]}]
})";

// The side triggers grow upwards from their origin 0.2 above her feet, so a duck (half height) keeps them
// below a ceiling at 0.65; the top trigger covers 0.6 to 0.9.
const char* kHeroine = R"({"entities": [
  {"id": 1, "name": "Ozla", "tag": "Player", "components": [
    {"type": "Rigidbody2D", "fields": {"m_GravityScale": 1, "m_Mass": 1, "m_Constraints": 4}},
    {"type": "BoxCollider2D", "fields": {"m_Size": [0.4, 0.5], "m_Offset": [0, 0.75], "m_Friction": 0}},
    {"type": "BoxCollider2D", "fields": {"m_Size": [0.4, 0.5], "m_Offset": [0, 0.25], "m_Friction": 0}},
    {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/props.json#heroine"}}},
    {"type": "Animator", "fields": {"m_Controller": {"controller": "animators/heroine.json"}}},
    {"type": "Player", "fields": {
      "m_JumpForce": 5,
      "m_PlayerPublicProperties": {"m_Velocity": 2, "m_SlideVelocity": 1, "m_ClimbSpeed": 1.5, "m_DuckVelocity": 3,
                                   "m_DuckTime": 0.25, "m_GhostJumpTime": 0.2},
      "m_TriggersAndColliders": {"m_RightTrigger": {"component": [2, "SideTrigger"]}, "m_LeftTrigger": {"component": [3, "SideTrigger"]},
                                 "m_GroundTrigger": {"component": [4, "GroundTrigger"]},
                                 "m_TopSlidingTrigger": {"component": [5, "TopSlidingTrigger"]}}}}]},
  {"id": 2, "name": "RightTrigger", "tag": "Player", "parent": 1, "position": [0.25, 0.2, 0], "components": [
    {"type": "BoxCollider2D", "fields": {"m_IsTrigger": true, "m_Size": [0.1, 0.8], "m_Offset": [0, 0.4]}},
    {"type": "SideTrigger", "fields": {"m_IsRight": true}}]},
  {"id": 3, "name": "LeftTrigger", "tag": "Player", "parent": 1, "position": [-0.25, 0.2, 0], "components": [
    {"type": "BoxCollider2D", "fields": {"m_IsTrigger": true, "m_Size": [0.1, 0.8], "m_Offset": [0, 0.4]}},
    {"type": "SideTrigger", "fields": {"m_IsRight": false, "m_SwitchedOn": false}}]},
  {"id": 4, "name": "GroundTrigger", "tag": "Player", "parent": 1, "components": [
    {"type": "BoxCollider2D", "fields": {"m_IsTrigger": true, "m_Size": [0.3, 0.1]}},
    {"type": "GroundTrigger"}]},
  {"id": 5, "name": "TopTrigger", "tag": "Player", "parent": 1, "position": [0, 0.75, 0], "components": [
    {"type": "BoxCollider2D", "fields": {"m_IsTrigger": true, "m_Size": [0.3, 0.3]}},
    {"type": "TopSlidingTrigger"}]}
]})";

// At 100 pixels per unit the plank is 2 x 0.5 units, the wall 0.5 x 2 and the heroine 0.4 x 1.
// These match the collider sizes used in this file, so change both together. The heroine's pivot
// is at the middle of her feet.
const char* kAtlas = R"({"texture": "props.png", "pixelsPerUnit": 100, "sprites": {
  "plank": {"rect": [0, 0, 200, 50], "pivot": [0, 0]},
  "wall": {"rect": [0, 0, 50, 200], "pivot": [0, 0]},
  "heroine": {"rect": [0, 0, 40, 100], "pivot": [0.5, 0]}}})";

// Sprite sizes come from the atlas; the image only has to announce its size in its header.
void WritePngHeader(const std::string& _path, std::uint32_t _w, std::uint32_t _h) {
    // The eight signature bytes of a PNG, then the length 13 and the name of the IHDR chunk.
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the highest byte first, so 256 is written as 0, 0, 1, 0.
    for (std::uint32_t v : {_w, _h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    // Eight bits per channel, colour type 6 (RGBA), then the default compression, filter and
    // interlace methods.
    for (unsigned char c : {8, 6, 0, 0, 0}) b.push_back(c);
    // Fills the four bytes of the chunk's checksum field. The file ends here at 33 bytes, without
    // pixel data.
    for (int i = 0; i < 4; ++i) b.push_back(0);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine starts. It does not create folders; the target folder must exist already.
    std::ofstream(_path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace

// The order matters: types before the template that names them as strings, asset files before the
// engine that reads them, and both caches cleared before the controller is added. Some tests build
// several worlds in one process, so everything here has to bear being run again.
HeroineWorld::HeroineWorld() {
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    ozla::RegisterAllTypes();
    ozla::RegisterInputLayerTypes();
    ozla::RegisterLevelTypes();
    ozla::RegisterEffectTypes();
    ozla::RegisterTriggerTypes();
    ozla::RegisterPlayerTypes();
    // The gestures below rely on this size: the middle is at x = 960, so a tap at 1500 lies in the
    // right half and a swipe at 300 in the left.
    engine::Screen::SetSize(1920, 1080);
    // A static flag that would otherwise keep whatever value an earlier test left in it.
    ozla::LevelProperties::isVerticalLevel = false;

    engine::FileSystem::CreateDirectories(m_assets.File("sprites"));
    engine::FileSystem::WriteFile(m_assets.File("sprites/props.json"), kAtlas);
    WritePngHeader(m_assets.File("sprites/props.png"), 256, 256);
    // Lockstep makes each frame advance by a fixed step, which lets the tests turn seconds into
    // frame counts.
    m_engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
    // Each world has a new temporary folder but uses the same asset names, so entries cached by an
    // earlier world must not be found under them.
    engine::SpriteLibrary::Clear();
    engine::AnimAssets::Clear();
    engine::AnimAssets::AddControllerFromText("animators/heroine.json", kController);
    m_engine->AddSystem(std::make_unique<engine::PhysicsSystem>());
    m_engine->AddSystem(std::make_unique<engine::AnimationSystem>());
    // With devices off, only the touches injected by Tap and Swipe reach the game. The engine owns
    // the system; the pointer kept here is just for injecting.
    m_inputSystem = m_engine->AddSystem(std::make_unique<engine::InputSystem>(engine::InputSettings{.useDevices = false}));

    // Created first, so the frame's input is read before the heroine looks at it.
    engine::Entity* managers = m_engine->CreateEntity("managers");
    m_input = managers->AddComponent<ozla::OwnInputManager>();
    managers->AddComponent<ozla::LogicGame>();
    managers->AddComponent<ozla::AnalyticsManager>();
    // Spawn looks the template up under this same name.
    m_engine->templates().AddFromText("templates/heroine.json", kHeroine);
}

// The engine goes first, so that its entities are gone before the caches they may refer to are
// emptied. The control mode is reset in both places that hold it, the saved setting and the static
// in Player; otherwise a test that switches to FULL_SLIDE would pass that mode on to the next one.
HeroineWorld::~HeroineWorld() {
    m_engine.reset();
    engine::SpriteLibrary::Clear();
    engine::AnimAssets::Clear();
    ozla::AutoSaveController::SharedInstance().SetControlType(static_cast<int>(ozla::ControlMode::NORMAL));
    ozla::Player::m_ControlMode = ozla::ControlMode::NORMAL;
}

// The collider keeps its default offset, so the entity's position is the centre of the box. There
// is no rigid body, which is what keeps it in place.
engine::Entity* HeroineWorld::Box(const std::string& _name, glm::vec2 _center, glm::vec2 _size, const std::string& _tag) {
    engine::Entity* e = m_engine->CreateEntity(_name);
    e->SetTag(_tag);
    e->transform().SetPosition(glm::vec3(_center, 0.f));
    e->AddComponent<engine::BoxCollider2D>()->SetSize(_size);
    return e;
}

// Ground(-5, 20) gives a box 25 wide centred at x = 7.5. Its centre is at y = -0.5 and its height
// is 1, so the top lies at 0. _right must be greater than _left, or the width is not positive.
engine::Entity* HeroineWorld::Ground(float _left, float _right, const std::string& _name) {
    return Box(_name, {(_left + _right) * 0.5f, -0.5f}, {_right - _left, 1.f});
}

// The box is 0.5 thick and extends away from her: a face at 3 puts the centre at 3.25 and the far
// side at 3.5.
engine::Entity* HeroineWorld::Wall(float _face, float _height, bool _climbable, const std::string& _name) {
    engine::Entity* e = Box(_name, {_face + 0.25f, _height * 0.5f}, {0.5f, _height});
    // The DragObject component is the only difference between a climbable wall and a plain one.
    if (_climbable) e->AddComponent<ozla::DragObject>();
    return e;
}

// Unlike Box, the entity's position is the lower left corner, to match the plank sprite's pivot.
// The collider is therefore shifted by half its size: from y = -0.5 it reaches up to 0, and
// Platform(-1) covers x from -1 to 1.
engine::Entity* HeroineWorld::Platform(float _left, const std::string& _name) {
    engine::Entity* e = m_engine->CreateEntity(_name);
    e->SetTag("Platform");
    e->transform().SetPosition(glm::vec3(_left, -0.5f, 0.f));
    e->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::SpriteRef{"sprites/props.json", "plank"});
    auto* box = e->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2.f, 0.5f});
    box->SetOffset({1.f, 0.25f});
    e->AddComponent<ozla::DissolveEffectTriggerNew>();
    return e;
}

// Placed by its lower left corner like Platform, so _face is both the entity's x and the near side
// of the collider.
engine::Entity* HeroineWorld::DissolvingWall(float _face, ozla::DissolveDirection _direction, float _speed) {
    engine::Entity* e = m_engine->CreateEntity("dissolving wall");
    e->SetTag("Platform");
    e->transform().SetPosition(glm::vec3(_face, 0.f, 0.f));
    e->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::SpriteRef{"sprites/props.json", "wall"});
    auto* box = e->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.5f, 2.f});
    box->SetOffset({0.25f, 1.f});
    e->AddComponent<ozla::DragObject>();
    auto* d = e->AddComponent<ozla::DissolveEffectTriggerNew>();
    // Set before any frame runs with this wall in the world, so the dissolve does not begin with
    // the default direction or speed.
    d->m_dissolveDirection = _direction;
    d->m_DissolveSpeed = _speed;
    return e;
}

// Only a tag and a height: without a collider nothing can land on it or be stopped by it.
engine::Entity* HeroineWorld::FallLimit() {
    engine::Entity* e = m_engine->CreateEntity("fall limit");
    e->SetTag("FallLimit");
    e->transform().SetPosition(glm::vec3(0.f, kFallLimitY, 0.f));
    return e;
}

// Answers null if the template is not loaded, and m_player then keeps its former value. A second
// successful call moves all reading methods over to the new heroine.
ozla::Player* HeroineWorld::Spawn(glm::vec2 _at, bool _startRight) {
    const engine::Entity* proto = m_engine->templates().Get("templates/heroine.json");
    if (!proto) return nullptr;
    engine::Entity* e = m_engine->Instantiate(*proto, glm::vec3(_at, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    m_player = e->GetComponent<ozla::Player>();
    // The template does not set this field, so it is written here, after instantiation and before
    // the next frame.
    m_player->m_PlayerPublicProperties.m_StartRight = _startRight;
    if (!_startRight) {
        // The template switches the right trigger on; a left-facing start uses the left one.
        m_player->m_TriggersAndColliders.m_RightTrigger->SetSwitchedOn(false);
        m_player->m_TriggersAndColliders.m_LeftTrigger->SetSwitchedOn(true);
    }
    return m_player;
}

// The lift is only queued here and is read in the next frame that runs. Two taps in a row thus put
// the lift of the first and the touch of the second into one frame, and the changing finger number
// keeps them apart. Numbers go round from 0 to 7.
void HeroineWorld::Tap() {
    const int finger = m_finger++ % 8;
    m_inputSystem->InjectTouch(finger, engine::TouchAction::Down, {1500.f, 500.f});
    m_engine->RunFrames(1);
    m_inputSystem->InjectTouch(finger, engine::TouchAction::Up, {1500.f, 500.f});
}

// Up and down differ only in the sign of a 100 pixel move; a larger y means up. As with Tap, the
// lift waits for the following frame.
void HeroineWorld::Swipe(bool _up) {
    const int finger = m_finger++ % 8;
    m_inputSystem->InjectTouch(finger, engine::TouchAction::Down, {300.f, 500.f});
    m_engine->RunFrames(1);
    const glm::vec2 to(300.f, _up ? 600.f : 400.f);
    m_inputSystem->InjectTouch(finger, engine::TouchAction::Move, to);
    m_engine->RunFrames(1);
    m_inputSystem->InjectTouch(finger, engine::TouchAction::Up, to);
}

// Runs at least one frame before checking, so a condition that already holds gives 1, not 0. If
// the limit passes without success the answer is -1, and a limit of 0 gives -1 without running
// anything.
int HeroineWorld::FramesUntil(const std::function<bool()>& _done, int _limit) {
    for (int i = 1; i <= _limit; ++i) {
        m_engine->RunFrames(1);
        if (_done()) return i;
    }
    return -1;
}

// Dereferences m_player without a check, as do the other readers of the heroine below, so Spawn
// must have succeeded.
engine::Rigidbody2D& HeroineWorld::body() const { return *m_player->m_RigidBody; }
engine::Animator& HeroineWorld::animator() const { return *m_player->m_animator; }
glm::vec2 HeroineWorld::position() const { return glm::vec2(m_player->transform().position()); }
float HeroineWorld::vy() const { return body().velocity().y; }
bool HeroineWorld::InState(const std::string& _name) const { return animator().GetCurrentStateInfo().name == _name; }
// Answers -1 when there is no AnalyticsManager, so that a missing counter is not mistaken for zero
// deaths.
int HeroineWorld::Deaths() const { return ozla::AnalyticsManager::sharedInstance ? ozla::AnalyticsManager::sharedInstance->Deads() : -1; }

}  // namespace player_test
