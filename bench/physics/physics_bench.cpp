// One physics step of a stage-like world: the heroine (one dynamic body with two solid colliders and four
// trigger volumes) running across 400 static platforms past 30 static triggers.
// BM_StageStep_Ours runs our PhysicsSystem (transform sync, step, frozen axes, pose write-back, contact
// bookkeeping and reports); BM_StageStep_Box2D steps a bare b2World holding the same shapes.
// BM_StageStep_Ratio alternates the two step by step, so machine load hits both alike; its "ratio" counter is
// ours / Box2D.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace {

// Builds one scene twice, through the engine's entities and as plain Box2D bodies, and times a
// step of each. The constants and shape functions feed both constructors, so a change to the scene
// reaches both sides and the figures stay comparable. In each step the heroine's x is moved on by
// hand before the simulation runs, while her y is carried over from the step before. Each
// benchmark first runs 120 untimed steps, so that timing starts with contacts already made.
constexpr float kDt = 1.f / 60.f;
constexpr float kSpeed = 8.f;
constexpr int kPlatforms = 400;
constexpr int kTriggers = 30;
constexpr float kPlatformWidth = 1.2f;
// 400 * 1.2 - 10 = 470, while the platforms end at 480, so she turns back before the edge. At 8 /
// 60 = 0.133 units a step, a lap from 5 takes about 3,490 steps.
constexpr float kLapEnd = kPlatforms * kPlatformWidth - 10.f;
constexpr float kLapStart = 5.f;

// x and y are the centre, w and h the full size. Hero shapes are relative to her body, stage
// shapes are in world coordinates.
struct Shape {
    float x, y, w, h;
    bool trigger;
};
// The heroine's shapes relative to her feet.
const Shape kHeroShapes[] = {
    {0.f, 0.75f, 0.5f, 0.5f, false}, {0.f, 0.25f, 0.5f, 0.5f, false},  // upper and lower body
    {0.f, -0.02f, 0.4f, 0.1f, true},                                     // ground trigger
    {0.3f, 0.5f, 0.1f, 0.8f, true},  {-0.3f, 0.5f, 0.1f, 0.8f, true},    // side triggers
    {0.f, 1.05f, 0.4f, 0.1f, true},                                      // top trigger
};
// Platform 0 spans x 0 to 1.2, platform 1 spans 1.2 to 2.4, so there are no gaps. The top lies at
// -0.25 + 0.25 = 0.
Shape PlatformShape(int _i) { return {kPlatformWidth * (static_cast<float>(_i) + 0.5f), -0.25f, kPlatformWidth, 0.5f, false}; }
// Centres lie at 8, 24, 40 and so on: 16 units apart, or 120 steps of running. Each reaches from y
// 0 to 2, across her whole height.
Shape StageTriggerShape(int _i) { return {16.f * static_cast<float>(_i) + 8.f, 1.f, 1.f, 2.f, true}; }

// Gives the trigger reports a receiver, so their delivery is part of the measured step. The count
// is the number of overlaps open at the moment.
class ContactCounter : public engine::Behaviour {
public:
    int count = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++count; }
    void OnTriggerExit2D(engine::Collider2D&) override { --count; }
};

struct OurStage {
    engine::Engine engine{engine::EngineConfig{.assetPath = "", .dataPath = "/tmp", .lockstep = true, .headless = true}};
    engine::PhysicsSystem* physics = nullptr;
    engine::Entity* hero = nullptr;
    std::vector<ContactCounter*> counters;

    OurStage() {
        physics = engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        hero = engine.CreateEntity("hero");
        hero->transform().SetPosition({kLapStart, 0.02f, 0.f});
        hero->AddComponent<engine::Rigidbody2D>()->SetConstraints(engine::kFreezeRotation);
        for (const Shape& s : kHeroShapes) {
            engine::Entity* owner = hero;
            // Each trigger gets a child entity placed by its local position, so its box needs no
            // offset. The solid boxes sit on the hero herself and are shifted by their offset
            // instead.
            if (s.trigger) {
                owner = engine.CreateEntity("trigger");
                owner->transform().SetParent(&hero->transform(), false);
                owner->transform().SetLocalPosition({s.x, s.y, 0.f});
                counters.push_back(owner->AddComponent<ContactCounter>());
            }
            auto* box = owner->AddComponent<engine::BoxCollider2D>();
            box->SetSize({s.w, s.h});
            if (!s.trigger) box->SetOffset({s.x, s.y});
            box->SetIsTrigger(s.trigger);
        }
        auto addStatic = [&](const Shape& _s) {
            engine::Entity* e = engine.CreateEntity("static");
            e->transform().SetPosition({_s.x, _s.y, 0.f});
            auto* box = e->AddComponent<engine::BoxCollider2D>();
            box->SetSize({_s.w, _s.h});
            box->SetIsTrigger(_s.trigger);
        };
        for (int i = 0; i < kPlatforms; ++i) addStatic(PlatformShape(i));
        for (int i = 0; i < kTriggers; ++i) addStatic(StageTriggerShape(i));
    }

    void Step() {
        engine::Transform& t = hero->transform();
        glm::vec3 p = t.position();
        p.x = p.x > kLapEnd ? kLapStart : p.x + kSpeed * kDt;
        t.SetPosition(p);
        // Called directly rather than through a frame, so the rest of the engine's frame work
        // stays out of the timing.
        physics->OnPhysicsStep(kDt);
    }
};

struct RawStage {
    b2World world{b2Vec2(0.f, -9.81f)};
    b2Body* hero = nullptr;

    RawStage() {
        // Moving her by SetTransform gives her no velocity, so she could fall asleep, and Box2D
        // skips contact updates between a sleeping body and static ones. The step would then look
        // too cheap.
        world.SetAllowSleeping(false);
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(kLapStart, 0.02f);
        d.fixedRotation = true;
        hero = world.CreateBody(&d);
        for (const Shape& s : kHeroShapes) AddBox(hero, s, 0.f, 0.f);
        auto addStatic = [&](const Shape& _s) {
            b2BodyDef sd;
            sd.position.Set(_s.x, _s.y);
            // The negated position cancels the shape's own, which leaves the box centred on its
            // body.
            AddBox(world.CreateBody(&sd), _s, -_s.x, -_s.y);
        };
        for (int i = 0; i < kPlatforms; ++i) addStatic(PlatformShape(i));
        for (int i = 0; i < kTriggers; ++i) addStatic(StageTriggerShape(i));
    }

    // The shape's centre plus (_dx, _dy) is the box's centre in body coordinates. SetAsBox takes
    // half extents: a 1.2 by 0.5 platform becomes 0.6 by 0.25. CreateFixture copies the shape, so
    // the local one may go out of scope.
    static void AddBox(b2Body* _b, const Shape& _s, float _dx, float _dy) {
        b2PolygonShape box;
        box.SetAsBox(_s.w * 0.5f, _s.h * 0.5f, b2Vec2(_s.x + _dx, _s.y + _dy), 0.f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = _s.trigger;
        fd.density = _s.trigger ? 0.f : 1.f;
        fd.friction = 0.4f;
        _b->CreateFixture(&fd);
    }

    void Step() {
        b2Vec2 p = hero->GetPosition();
        p.x = p.x > kLapEnd ? kLapStart : p.x + kSpeed * kDt;
        hero->SetTransform(p, 0.f);
        // Uses the engine's own iteration counts, so both sides ask the solver for the same
        // effort.
        world.Step(kDt, engine::PhysicsSystem::kVelocityIterations, engine::PhysicsSystem::kPositionIterations);
    }
};

void BM_StageStep_Ours(benchmark::State& _state) {
    engine::Log::SetEcho(false);
    OurStage stage;
    for (int i = 0; i < 120; ++i) stage.Step();  // settle onto the platforms
    for (auto _ : _state) stage.Step();
    _state.counters["pairs"] = static_cast<double>(stage.physics->touchingPairCount());
}
BENCHMARK(BM_StageStep_Ours);

void BM_StageStep_Box2D(benchmark::State& _state) {
    RawStage stage;
    for (int i = 0; i < 120; ++i) stage.Step();
    for (auto _ : _state) stage.Step();
    _state.counters["contacts"] = static_cast<double>(stage.world.GetContactCount());
}
BENCHMARK(BM_StageStep_Box2D);

void BM_StageStep_Ratio(benchmark::State& _state) {
    OurStage ours;
    RawStage raw;
    for (int i = 0; i < 120; ++i) {
        ours.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, rawTime{};
    for (auto _ : _state) {
        const auto t0 = Clock::now();
        ours.Step();
        // One reading ends our step and starts Box2D's, so no time falls between the two.
        const auto t1 = Clock::now();
        raw.Step();
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double n = static_cast<double>(_state.iterations());
    _state.counters["ours_ns"] = std::chrono::duration<double, std::nano>(oursTime).count() / n;
    _state.counters["box2d_ns"] = std::chrono::duration<double, std::nano>(rawTime).count() / n;
    // A ratio of the summed times, not a mean of per-step ratios, so a long step counts by its
    // length.
    _state.counters["ratio"] = std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(rawTime).count();
}
BENCHMARK(BM_StageStep_Ratio);

}  // namespace

