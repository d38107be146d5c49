/*
 * Checks the smaller level props in headless worlds: bobbing objects, trigger volumes, the
 * heroine's contact with a platform, loading from scene data and the scripted dissolve. Components
 * whose fields matter at wake-up are added to an inactive entity, given their values and only then
 * activated. After that the tests run lockstep frames and compare positions, event counts or
 * lifetimes with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/cinematic_dissolve_effect.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/shared/drag_object.hpp"
#include "game/progress/platform_manager.hpp"
#include "game/level/floating_movement.hpp"
#include "game/level/on_trigger_event.hpp"
#include "game/player/player.hpp"
#include "level_fixture.hpp"

using namespace engine;
using namespace ozla;
using level_test::LevelWorld;

TEST(FloatingMovementTest, BobsAroundItsPivotWithPeriodTwoPiOverVelocity) {
    LevelWorld w;
    Entity* e = w.engine().CreateEntity("feather");
    e->transform().SetPosition({3.f, 4.f, 5.f});
    e->SetActive(false);
    auto* f = e->AddComponent<FloatingMovement>();
    // A velocity of pi gives a period of 2 * pi / pi = 2 s, or 120 frames, so the 240 frames below
    // cover two full bobs.
    f->m_Velocity = glm::pi<float>();
    f->m_Magnitude = 0.5f;
    e->SetActive(true);
    float lo = 1e9f, hi = -1e9f;
    float y[240];
    for (int i = 0; i < 240; ++i) {
        w.Frames(1);
        const glm::vec3 p = e->transform().position();
        // Game time can stand in for the mover's own clock here because the mover exists from the
        // world's first frame.
        const float expected = 4.f + std::sin(static_cast<float>(Time::time()) * glm::pi<float>()) * 0.5f;
        ASSERT_NEAR(p.y, expected, 1e-4f) << "frame " << i;
        ASSERT_FLOAT_EQ(p.x, 3.f);
        // The entity was placed at z 5: the mover keeps only x and y of the starting point and
        // writes z as 0.
        ASSERT_FLOAT_EQ(p.z, 0.f);
        y[i] = p.y;
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    EXPECT_NEAR(hi, 4.5f, 1e-3f);
    EXPECT_NEAR(lo, 3.5f, 1e-3f);
    for (int i = 0; i < 120; ++i) EXPECT_NEAR(y[i], y[i + 120], 1e-3f) << "2 s apart at frame " << i;  // period 2 s
    EXPECT_EQ(f->initPosition(), glm::vec2(3.f, 4.f));

    // A new rest point applies from the next frame.
    f->pivotePosition({-1.f, 0.f});
    // The pivot is now (-1, 0), so x must jump to -1 and y must lie within one magnitude, 0.5, of
    // zero.
    w.Frames(1);
    EXPECT_FLOAT_EQ(e->transform().position().x, -1.f);
    EXPECT_LE(std::abs(e->transform().position().y), 0.5f + 1e-4f);
}

// A stage entered through the screens starts late in the game's clock: its props must bob as in a stage opened on
// its own, or a stored route that grazes the feather misses it.
TEST(FloatingMovementTest, BobsFromItsOwnFirstFrameWheneverItStarts) {
    LevelWorld w;
    auto make = [&w](const char* _name) {
        Entity* e = w.engine().CreateEntity(_name);
        e->transform().SetPosition({0.f, 1.f, 0.f});
        e->SetActive(false);
        auto* f = e->AddComponent<FloatingMovement>();
        f->m_Velocity = 2.3f;
        f->m_Magnitude = 0.12f;
        e->SetActive(true);
        return e;
    };
    Entity* early = make("early");
    std::vector<float> first;
    for (int i = 0; i < 90; ++i) {
        w.Frames(1);
        first.push_back(early->transform().position().y);
    }
    // At velocity 2.3 a bob lasts about 164 frames. The late mover starts 1090 frames in, some
    // 6.65 bobs, so one driven by the game's clock would be clearly out of phase with the recorded
    // samples.
    w.Frames(1000);
    Entity* late = make("late");
    for (int i = 0; i < 90; ++i) {
        w.Frames(1);
        ASSERT_FLOAT_EQ(late->transform().position().y, first[std::size_t(i)]) << "frame " << i;
    }
}

namespace {

// An event volume overlapping a heroine whose body carries two colliders.
struct EventScene {
    Entity* volume = nullptr;
    OnTriggerEvent* event = nullptr;
    int fired = 0;
};

// Fills a scene owned by the caller instead of returning one, because the listener keeps a
// reference to _s: a copy would not see its own counter rise. The scene must stay in place for as
// long as frames run.
void MakeEventScene(LevelWorld& _w, EventScene& _s, bool _destroyAtEnd) {
    Entity* player = _w.engine().CreateEntity("heroine");
    player->SetTag("Player");
    // Without gravity she stays where she is, overlapping the volume through all the frames the
    // test runs.
    player->AddComponent<Rigidbody2D>()->SetGravityScale(0.f);
    player->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1.f});
    Entity* feet = _w.engine().CreateEntity("feet");
    feet->SetTag("Player");
    // The feet have no rigidbody of their own; as a child they belong to the heroine's body, yet
    // their collider enters the volume separately.
    feet->transform().SetParent(&player->transform(), false);
    auto* feetBox = feet->AddComponent<BoxCollider2D>();
    feetBox->SetSize({0.4f, 0.2f});
    feetBox->SetIsTrigger(true);

    _s.volume = _w.engine().CreateEntity("event");
    _s.volume->SetTag("Interact");
    _s.volume->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    _s.volume->SetActive(false);
    _s.event = _s.volume->AddComponent<OnTriggerEvent>();
    _s.event->m_DestroyAtEnd = _destroyAtEnd;
    _s.event->m_Event.AddListener([&_s] { ++_s.fired; });
    _s.volume->SetActive(true);
}

}  // namespace

// Two colliders tagged Player enter the same volume. With m_DestroyAtEnd the first entry uses the
// event up, so it fires once and the volume goes; without it each collider fires, giving 2, and
// the volume stays.
TEST(OnTriggerEventTest, OneShotFiresOnceForBothPlayerCollidersAndGoes) {
    struct Case {
        bool destroyAtEnd;
        int fired;
        bool survives;
    };
    for (const Case c : {Case{true, 1, false}, Case{false, 2, true}}) {
        LevelWorld w;
        EventScene s;
        MakeEventScene(w, s, c.destroyAtEnd);
        Ref<Entity> volume(s.volume);
        // A jump interaction is refused. The exact counts below also show that this call did not
        // fire the event.
        EXPECT_FALSE(s.event->Interact({}, InteractionType::JumpInteraction));
        w.Frames(3);
        EXPECT_EQ(s.fired, c.fired) << "destroyAtEnd " << c.destroyAtEnd;
        EXPECT_EQ(static_cast<bool>(volume), c.survives);
    }
}

// A contact made before Restart does not start the platform; it is only remembered in
// m_firstPlatform. After Restart the same contact starts the dissolve and nothing is stored.
TEST(PlatformContactTest, TheHeroineStartsItOnlyOnceSheIsActive) {
    for (const bool active : {false, true}) {
        LevelWorld w;
        Entity* plank = w.SpriteEntity("plank", "plank", {0.f, 0.f, 0.f});
        plank->SetTag("Platform");
        plank->AddComponent<BoxCollider2D>();
        auto* platform = plank->AddComponent<DissolveEffectTriggerNew>();
        w.Frames(1);  // the platform is set up and switched off before she arrives

        Entity* her = w.engine().CreateEntity("Ozla");
        her->SetTag("Player");
        // Her box is 1 unit tall, so at y 0.6 it reaches down to 0.1, below the plank's top at
        // 0.5. They touch from the start, with no fall to wait for.
        her->transform().SetPosition({1.f, 0.6f, 0.f});
        her->AddComponent<Rigidbody2D>();
        her->AddComponent<BoxCollider2D>()->SetSize({0.5f, 1.f});
        her->SetActive(false);
        auto* player = her->AddComponent<Player>();
        player->SetEnabled(false);  // only her state matters here, not her own frame logic
        her->SetActive(true);
        // Has to come before the frames below, since the contact is handled according to the state
        // she is in when it begins.
        if (active) player->Restart();

        w.Frames(5);
        EXPECT_EQ(platform->m_start, active);
        EXPECT_EQ(player->m_PlayerPrivateProperties.m_firstPlatform.get(), active ? nullptr : platform);
    }
}

TEST(LevelSceneDataTest, PlatformsTrapsAndPropsLoadFromSceneData) {
    LevelWorld w;
    w.engine().scenes().LoadSceneFromText("Stage", R"({"entities": [
      {"id": 1, "name": "Registry", "components": [{"type": "PlatformManager", "fields": {"m_WaitingTime": 0.5}}]},
      {"id": 2, "name": "Wall", "tag": "Platform", "components": [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/props.json#wall"}}},
        {"type": "BoxCollider2D"},
        {"type": "DragObject"},
        {"type": "DissolveEffectTriggerNew", "fields": {"m_dissolveDirection": "top_to_bottom", "m_DissolveSpeed": 4,
          "m_ColliderDifference": 0.2, "m_OnEndDissolveEvent": [{"target": {"component": [1, "PlatformManager"]}, "op": "isEnd"}]}}]},
      {"id": 3, "name": "Spikes", "tag": "Trap", "components": [
        {"type": "SpriteRenderer", "fields": {"m_Sprite": {"sprite": "sprites/props.json#trap"}}},
        {"type": "BoxCollider2D"},
        {"type": "Trap", "fields": {"m_TrapBoxColliders": [{"m_BoxCollider": {"component": [3, "BoxCollider2D"]},
          "m_ColliderSizeDiference": 0.25, "m_ColliderYSizeProportion": 0.5, "m_YPropOffset": -0.25}]}},
        {"type": "TrapsDissolveEffect", "fields": {"m_DissolveSpeed": 2}}]},
      {"id": 4, "name": "Event", "tag": "Interact", "components": [{"type": "OnTriggerEvent", "fields": {"m_Block": true, "m_DestroyAtEnd": true}}]},
      {"id": 5, "name": "Bob", "components": [{"type": "FloatingMovement", "fields": {"m_Velocity": 2, "m_Magnitude": 0.25}},
        {"type": "CycleOffset", "fields": {"m_Offset": 0.5}}, {"type": "LightDissolveController", "fields": {"m_ApplyLight": true}},
        {"type": "SpriteRenderer"}]}
    ]})");
    // Registration and collider fitting happen in the first frame, so the lists and sizes below
    // can be read only after it.
    w.Frames(1);
    auto* registry = PlatformManager::sharedInstance;
    ASSERT_NE(registry, nullptr);
    EXPECT_FLOAT_EQ(registry->m_WaitingTime, 0.5f);
    EXPECT_EQ(registry->m_PlatformList.size(), 1u);
    EXPECT_EQ(registry->m_TrapList.size(), 1u);
    Entity* wall = w.engine().Find("Wall");
    auto* d = wall->GetComponent<DissolveEffectTriggerNew>();
    EXPECT_EQ(d->m_dissolveDirection, DissolveDirection::top_to_bottom);
    EXPECT_EQ(d->m_OnEndDissolveEvent.GetPersistentEventCount(), 1);
    EXPECT_NE(wall->GetComponent<DragObject>(), nullptr);
    // The wall is 2 units tall and the difference of 0.2 comes off its length, leaving 1.8. It is
    // taken equally from both ends, so the centre stays at 1.
    EXPECT_FLOAT_EQ(wall->GetComponent<BoxCollider2D>()->size().y, 1.8f);
    EXPECT_FLOAT_EQ(wall->GetComponent<BoxCollider2D>()->offset().y, 1.f);
    auto* spikes = w.engine().Find("Spikes")->GetComponent<BoxCollider2D>();
    // For the 1 by 1 trap: 1 - 0.25 = 0.75 wide, 1 * 0.5 high, and centred at -0.25 * 1 from the
    // origin.
    EXPECT_FLOAT_EQ(spikes->size().x, 0.75f);
    EXPECT_FLOAT_EQ(spikes->size().y, 0.5f);
    EXPECT_FLOAT_EQ(spikes->offset().y, -0.25f);
    EXPECT_TRUE(w.engine().Find("Event")->GetComponent<OnTriggerEvent>()->m_Block);
    Entity* bob = w.engine().Find("Bob");
    EXPECT_FLOAT_EQ(bob->GetComponent<FloatingMovement>()->m_Magnitude, 0.25f);
    // The renderer is listed after the LightDissolveController in the data, so the flag has to
    // reach the material whatever the component order.
    EXPECT_FLOAT_EQ(bob->GetComponent<SpriteRenderer>()->material().GetFloat("_ApplyLight"), 1.f);
}

TEST(CinematicDissolveTest, RunsBetweenScriptedLinePositionsOnPlainTime) {
    LevelWorld w;
    Entity* e = w.SpriteEntity("door", "plank");
    auto* box = e->AddComponent<BoxCollider2D>();
    e->SetActive(false);
    auto* c = e->AddComponent<CinematicDissolveEffect>();
    c->m_initialValue = 0.5f;
    c->m_finalValue = 1.5f;
    c->m_AuxFinalValue = 1.8f;
    c->m_DissolveSpeed = 2.f;
    e->SetActive(true);
    w.Frames(1);
    EXPECT_TRUE(c->enabled());  // never switched off, and not registered anywhere
    // The times come from the scripted positions, not from the sprite's size: (1.5 - 0.5) / 2 =
    // 0.5 s for the line, then (1.8 - 1.5) / 2 = 0.15 s for the rest.
    EXPECT_FLOAT_EQ(c->m_timeToDisappear, 0.5f);
    EXPECT_FLOAT_EQ(c->m_timeToDisappear2, 0.15f);
    EXPECT_FLOAT_EQ(c->m_currentValue, 0.5f);
    EXPECT_FLOAT_EQ(box->size().x, 2.f);
    c->TriggerEffect();
    w.Frames(15);
    // 15 steps at 2 units per second add 0.5 to the starting 0.5.
    EXPECT_NEAR(c->m_currentValue, 1.f, 1e-4f);
    Ref<Entity> alive(e);
    // Starts at 15 to include the frames already run since the trigger; the whole 0.65 s is 39
    // steps.
    int steps = 15;
    while (alive && steps < 120) {
        w.Frames(1);
        ++steps;
    }
    EXPECT_NEAR(steps * level_test::kStep, 0.65f, 2 * level_test::kStep);
}
