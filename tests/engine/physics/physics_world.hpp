#pragma once
// A small lockstep world for physics tests: an engine with a PhysicsSystem and helpers that build boxes.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "support/temp_dir.hpp"

namespace ozla_test {

/// Writes every contact report it receives as "<self> <+|-><T|C> <other>".
class Recorder : public engine::Behaviour {
public:
    static inline std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(engine::Collider2D& _o) override { Add("+T", _o.name()); }
    void OnTriggerExit2D(engine::Collider2D& _o) override { Add("-T", _o.name()); }
    void OnCollisionEnter2D(const engine::Collision2D& _c) override {
        Add("+C", _c.collider->name());
        lastEnter = _c;
    }
    void OnCollisionExit2D(const engine::Collision2D& _c) override { Add("-C", _c.collider->name()); }
    engine::Collision2D lastEnter;

private:
    void Add(const char* _what, const std::string& _other) {
        if (log) log->push_back(name() + " " + _what + " " + _other);
    }
};

enum class Kind { StaticSolid, StaticTrigger, Body, BodyTrigger, Child, ChildTrigger };

class PhysicsWorld {
public:
    /// Headless lockstep config with a throw-away data folder.
    static engine::EngineConfig Config(const TempDir& _data) {
        return engine::EngineConfig{.assetPath = AssetDir(), .dataPath = _data.path(), .lockstep = true, .headless = true};
    }

    PhysicsWorld() : engine(Config(data)) {
        physics = engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        Recorder::log = &log;
    }
    ~PhysicsWorld() { Recorder::log = nullptr; }

    /// A box with a Recorder. Bodies are dynamic with gravity off; Child kinds hang under `_parent` at local `_pos`.
    engine::Entity* Box(const std::string& _name, glm::vec2 _pos, glm::vec2 _size, Kind _kind, engine::Entity* _parent = nullptr) {
        engine::Entity* e = engine.CreateEntity(_name);
        if (_parent) e->transform().SetParent(&_parent->transform(), false);
        e->transform().SetLocalPosition({_pos, 0.f});
        if (_kind == Kind::Body || _kind == Kind::BodyTrigger) e->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.f);
        auto* box = e->AddComponent<engine::BoxCollider2D>();
        box->SetSize(_size);
        box->SetIsTrigger(_kind == Kind::StaticTrigger || _kind == Kind::BodyTrigger || _kind == Kind::ChildTrigger);
        e->AddComponent<Recorder>();
        return e;
    }

    TempDir data;
    engine::Engine engine;
    engine::PhysicsSystem* physics = nullptr;
    std::vector<std::string> log;
};

}  // namespace ozla_test
