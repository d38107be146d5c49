/*
 * Runs platforms and traps through their dissolve in small headless worlds and checks timing,
 * collider spans, material values and the registry of pieces still standing. A dissolve moves a
 * line across the sprite: the collider shrinks from the side the line starts at, and the entity is
 * destroyed once the line and its trailing noise band have passed. The usual order is to build the
 * entity, run one frame so that it sets itself up, trigger it, then run more frames. MakePlatform
 * and RunDissolve serve the platform tests, while the span tests call ComputeDissolveCollider
 * directly, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/entity.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "game/level/dissolve_effect_trigger_new.hpp"
#include "game/level/trap.hpp"
#include "game/level/traps_dissolve_effect.hpp"
#include "game/progress/platform_manager.hpp"
#include "level_fixture.hpp"

using namespace engine;
using namespace ozla;
using level_test::kStep;
using level_test::LevelWorld;

namespace {

// Raw pointers to an entity that the dissolve destroys at its end; anything that runs frames that
// far needs a Ref<Entity> beside them.
struct Platform {
    Entity* entity = nullptr;
    BoxCollider2D* collider = nullptr;
    DissolveEffectTriggerNew* dissolve = nullptr;
};

// Picks the sprite by direction so that the swept side is 2 units either way (the plank is 2 wide,
// the wall 2 tall). The expected times and positions rest on that length.
Platform MakePlatform(LevelWorld& _w, DissolveDirection _dir, float _speed = 3.f, glm::vec3 _pos = glm::vec3(0.f)) {
    Platform p;
    p.entity = _w.SpriteEntity("platform", IsHorizontal(_dir) ? "plank" : "wall", _pos);
    p.entity->SetTag("Platform");
    p.collider = p.entity->AddComponent<BoxCollider2D>();
    p.entity->SetActive(false);  // fields are set before the dissolve wakes, as scene data would
    p.dissolve = p.entity->AddComponent<DissolveEffectTriggerNew>();
    p.dissolve->m_dissolveDirection = _dir;
    p.dissolve->m_DissolveSpeed = _speed;
    p.entity->SetActive(true);
    return p;
}

// Reads the axis the line moves along, which lets one set of expectations serve all four
// directions.
float SweepSize(const Platform& _p, DissolveDirection _dir) {
    return IsHorizontal(_dir) ? _p.collider->size().x : _p.collider->size().y;
}
float SweepOffset(const Platform& _p, DissolveDirection _dir) {
    return IsHorizontal(_dir) ? _p.collider->offset().x : _p.collider->offset().y;
}

// Steps until the platform's collider is gone and until its entity is destroyed; 0 when it never happened.
struct Timeline {
    int colliderGone = 0;
    int destroyed = 0;
    // Stays at -1 when the entity is gone before the sampling step, as in a run at 15 units per
    // second.
    float sizeAtHalf = -1.f;
    float offsetAtHalf = -1.f;
};

// Counts frames from the trigger, so it belongs after TriggerEffect, with the setup frame already
// run. The default _retriggerAt of -1 never matches because steps begin at 1. If the entity
// outlives _maxSteps, destroyed stays 0.
Timeline RunDissolve(LevelWorld& _w, Platform& _p, DissolveDirection _dir, int _retriggerAt = -1, int _maxSteps = 200) {
    Timeline t;
    Ref<Entity> alive(_p.entity);
    for (int step = 1; step <= _maxSteps && alive; ++step) {
        _w.Frames(1);
        // The Ref turns false when the frame just run destroyed the entity. This has to come
        // before the SweepSize calls below, which would otherwise read through a dangling collider
        // pointer.
        if (!alive) {
            t.destroyed = step;
            break;
        }
        if (step == 20) {
            t.sizeAtHalf = SweepSize(_p, _dir);
            t.offsetAtHalf = SweepOffset(_p, _dir);
        }
        if (step == _retriggerAt) _p.dissolve->TriggerEffect();
        // Only the first such step is kept, since 0 doubles as "not yet". The tolerance lets a
        // rounding remainder count as an empty collider.
        if (!t.colliderGone && SweepSize(_p, _dir) <= 1e-5f) t.colliderGone = step;
    }
    return t;
}

}  // namespace

struct DirectionCase {
    DissolveDirection dir;
    float offsetAtHalf;  // collider centre along the sweep axis at progress 0.5 (sprite origin at its near-left/bottom)
    int retriggerAt;
};

class DissolveTimingTest : public ::testing::TestWithParam<DirectionCase> {};

// A 2-unit platform at speed 3 with noise 0.6: the collider goes at 2/3 s, the entity 0.3/3 = 0.1 s later.
TEST_P(DissolveTimingTest, ColliderGoesWithTheLineThenTheNoiseBandLeaves) {
    const DirectionCase c = GetParam();
    LevelWorld w;
    Platform p = MakePlatform(w, c.dir);
    w.Frames(1);  // Start: registered, sized for progress 0, switched off
    EXPECT_FALSE(p.dissolve->enabled());
    EXPECT_FLOAT_EQ(SweepSize(p, c.dir), 2.f);
    EXPECT_FLOAT_EQ(SweepOffset(p, c.dir), 1.f);
    EXPECT_NEAR(p.dissolve->m_timeToDisappear, 2.f / 3.f, 1e-6);
    EXPECT_NEAR(p.dissolve->m_timeToDisappear2, 0.1f, 1e-6);

    int ended = 0;
    // A counter rather than a flag: an event raised both when the collider goes and when the
    // entity goes would show up as 2.
    p.dissolve->m_OnEndDissolveEvent.AddListener([&] { ++ended; });
    p.dissolve->TriggerEffect();
    const Timeline t = RunDissolve(w, p, c.dir, c.retriggerAt);

    EXPECT_NEAR(t.sizeAtHalf, 1.f, 0.02f);
    EXPECT_NEAR(t.offsetAtHalf, c.offsetAtHalf, 0.01f);
    ASSERT_GT(t.colliderGone, 0);
    ASSERT_GT(t.destroyed, 0);
    // 2/3 s is 40 steps and 0.1 s is 6, so the entity should go near step 46. The slack of one
    // step covers rounding at a frame boundary.
    EXPECT_NEAR(t.colliderGone * kStep, 2.f / 3.f, kStep + 1e-4f);
    EXPECT_NEAR((t.destroyed - t.colliderGone) * kStep, 0.1f, kStep + 1e-4f);
    EXPECT_EQ(ended, 1);
}

// At progress 0.5 the line is at 1.0. Left-to-right and bottom-to-top keep [1, 2], centre 1.5; the
// opposite directions keep [0, 1], centre 0.5.
INSTANTIATE_TEST_SUITE_P(Directions, DissolveTimingTest,
                         ::testing::Values(DirectionCase{DissolveDirection::left_to_right, 1.5f, -1},
                                           DirectionCase{DissolveDirection::right_to_left, 0.5f, -1},
                                           DirectionCase{DissolveDirection::bottom_to_top, 1.5f, -1},
                                           DirectionCase{DissolveDirection::top_to_bottom, 0.5f, -1},
                                           // Touched again halfway: nothing restarts, the timeline is unchanged.
                                           DirectionCase{DissolveDirection::left_to_right, 1.5f, 20}));

TEST(DissolveTest, RetriggerWhileDissolvingKeepsTheClock) {
    LevelWorld w;
    Platform p = MakePlatform(w, DissolveDirection::left_to_right);
    w.Frames(1);
    p.dissolve->TriggerEffect();
    w.Frames(10);
    const float timer = p.dissolve->m_timer;
    const float value = p.dissolve->m_currentValue;
    // No frame runs between the reads above and the checks below, so exact equality holds only if
    // this call leaves the clock and the line alone.
    p.dissolve->TriggerEffect();
    EXPECT_EQ(p.dissolve->m_timer, timer);
    EXPECT_EQ(p.dissolve->m_currentValue, value);
    EXPECT_NEAR(timer, 10 * kStep, 1e-5f);
}

// Input and expected output of one ComputeDissolveCollider call. The difference is how much
// shorter than the sprite the collider is, half of it at each end: 0.4 on 2 units gives [0.2,
// 1.8].
struct SpanCase {
    const char* what;
    DissolveDirection dir;
    float progress, size, difference, offset;
    float expectSize, expectOffset;
};

class DissolveSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(DissolveSpanTest, ColliderSpanAtProgress) {
    const SpanCase c = GetParam();
    const DissolveColliderSpan s = ComputeDissolveCollider(c.dir, c.progress, c.size, c.difference, c.offset);
    EXPECT_NEAR(s.size, c.expectSize, 1e-5f) << c.what;
    EXPECT_NEAR(s.offset, c.expectOffset, 1e-5f) << c.what;
}

// Without difference or offset the span follows the line directly: left-to-right at 0.25 of 2
// units puts the line at 0.5 and leaves [0.5, 2], size 1.5, centre 1.25. Right-to-left at the same
// progress leaves [0, 1.5], centre 0.75. Beyond progress 1 the size stays at zero and the centre
// rests on the far edge.
INSTANTIATE_TEST_SUITE_P(
    Points, DissolveSpanTest,
    ::testing::Values(
        SpanCase{"l2r start", DissolveDirection::left_to_right, 0.f, 2.f, 0.f, 0.f, 2.f, 1.f},
        SpanCase{"l2r quarter", DissolveDirection::left_to_right, 0.25f, 2.f, 0.f, 0.f, 1.5f, 1.25f},
        SpanCase{"r2l quarter", DissolveDirection::right_to_left, 0.25f, 2.f, 0.f, 0.f, 1.5f, 0.75f},
        SpanCase{"t2b three quarters", DissolveDirection::top_to_bottom, 0.75f, 2.f, 0.f, 0.f, 0.5f, 0.25f},
        SpanCase{"phase 2 clamps to nothing", DissolveDirection::bottom_to_top, 1.3f, 2.f, 0.f, 0.f, 0.f, 2.f},
        // With a difference D the collider stays whole until the line reaches it (p = D / 2S) ...
        SpanCase{"D: whole until reached", DissolveDirection::left_to_right, 0.1f, 2.f, 0.4f, 0.f, 1.6f, 1.f},
        // ... and is gone when the line reaches its far end (p = 1 - D / 2S).
        SpanCase{"D: gone at far end", DissolveDirection::left_to_right, 0.9f, 2.f, 0.4f, 0.f, 0.f, 1.8f},
        SpanCase{"D: r2l gone at far end", DissolveDirection::right_to_left, 0.9f, 2.f, 0.4f, 0.f, 0.f, 0.2f},
        // With an offset O the near edge still sits on the line: l2r line at 1.0, collider [1.0, 2.3].
        SpanCase{"O: l2r edge on the line", DissolveDirection::left_to_right, 0.5f, 2.f, 0.f, 0.3f, 1.3f, 1.65f},
        // r2l line at 1.0, collider [0.3, 1.0].
        SpanCase{"O: r2l edge on the line", DissolveDirection::right_to_left, 0.5f, 2.f, 0.f, 0.3f, 0.7f, 0.65f},
        // Vertical sweeps scale the offset by the height they sweep: b2t line at 1.0 of 4, collider [1.0, 4.2].
        SpanCase{"O: b2t edge on the line", DissolveDirection::bottom_to_top, 0.25f, 4.f, 0.f, 0.2f, 3.2f, 2.6f}));

TEST(DissolveTest, ChangeDissolveSpeedRunsProportionallyFaster) {
    int steps[2] = {0, 0};
    for (int fast = 0; fast < 2; ++fast) {
        LevelWorld w;
        Platform p = MakePlatform(w, DissolveDirection::left_to_right);
        w.Frames(1);
        p.dissolve->TriggerEffect();
        // 15 over the platform's own speed of 3 gives the factor 5. It is called after the
        // trigger, so it must act on a dissolve that has already started.
        if (fast) p.dissolve->ChangeDissolveSpeed(15.f);
        EXPECT_FLOAT_EQ(p.dissolve->m_Factor, fast ? 5.f : 1.f);
        steps[fast] = RunDissolve(w, p, DissolveDirection::left_to_right).destroyed;
    }
    ASSERT_GT(steps[1], 0);
    // 2.3 units at 15 u/s: about 0.153 s instead of 0.767 s.
    EXPECT_NEAR(steps[1] * kStep, 2.3f / 15.f, kStep + 1e-4f);
    // Whole steps make this ratio coarse: about 46 steps against 9 or 10 gives 5.1 or 4.6, hence
    // the wide tolerance.
    EXPECT_NEAR(static_cast<float>(steps[0]) / steps[1], 5.f, 0.6f);
}

TEST(DissolveTest, UntriggerablePlatformIgnoresTriggers) {
    LevelWorld w;
    Platform p = MakePlatform(w, DissolveDirection::left_to_right);
    p.dissolve->triggerable(false);
    w.Frames(1);
    p.dissolve->TriggerEffect();
    // One full second, longer than the 0.767 s a triggered dissolve takes, so a width still at 2
    // shows that none began.
    w.Frames(60);
    EXPECT_FALSE(p.dissolve->m_start);
    EXPECT_FLOAT_EQ(p.collider->size().x, 2.f);
}

TEST(DissolveTest, MaterialParametersFollowTheLine) {
    LevelWorld w;
    Platform p = MakePlatform(w, DissolveDirection::right_to_left);
    p.entity->GetComponent<SpriteRenderer>()->SetFlipX(true);
    w.Frames(1);
    // Held by reference across the later frames, so the reads below see what the dissolve has
    // written by then.
    const Material& m = p.entity->GetComponent<SpriteRenderer>()->material();
    EXPECT_FLOAT_EQ(m.GetFloat("_DissolveNoiseStrength", -1.f), 0.f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DissolveMaskInvert"), -1.f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DissolveMaskOffset"), 2.f + 0.3f);  // the noise band starts outside the sprite
    EXPECT_FLOAT_EQ(m.GetFloat("_Cull"), 1.f);
    p.dissolve->TriggerEffect();
    // No frame has run since the trigger, so TriggerEffect itself has to switch the noise on.
    EXPECT_FLOAT_EQ(m.GetFloat("_DissolveNoiseStrength"), 0.6f);
    w.Frames(21);
    // The offset written in a step trails the line by one step: the line after 20 steps is at 2 - 20/60 * 3 = 1.
    EXPECT_NEAR(m.GetFloat("_DissolveMaskOffset"), 1.f + 0.3f, 1e-4f);
}

TEST(DissolveTest, EdgeSpriteFollowsTheShrinkingCollider) {
    LevelWorld w;
    Platform p = MakePlatform(w, DissolveDirection::left_to_right);
    Entity* edge = w.SpriteEntity("edge", "edge");
    edge->transform().SetParent(&p.entity->transform(), false);
    // Must be assigned before the first frame, because the initial sizing happens there and clears
    // m_firstTime.
    p.dissolve->m_childTransform = edge->GetComponent<SpriteRenderer>();
    w.Frames(1);
    // First sizing: the sprite's width (2 units from a 0.25-unit sprite).
    EXPECT_FLOAT_EQ(edge->transform().localScale().x, 8.f);
    EXPECT_FALSE(p.dissolve->m_firstTime);
    p.dissolve->TriggerEffect();
    w.Frames(15);  // progress 0.375: collider 1.25 wide, its right edge still at 2
    // Scale times the sprite's own 0.25 units is the drawn width. The edge sprite's origin is its
    // left side, so position plus width in the next check is its right end.
    EXPECT_NEAR(edge->transform().localScale().x * 0.25f, p.collider->size().x, 1e-4f);
    EXPECT_NEAR(edge->transform().localPosition().x + p.collider->size().x, 2.f, 1e-4f);
}

TEST(DissolveTest, DissolvePosIsTheDissolvingEdge) {
    LevelWorld w;
    // Both stand at (4, 1) with a bottom-left origin. The wall's dissolving edge starts at its
    // top, 1 + 2 = 3, and falls; the plank's starts at its left side, 4, and moves right. Ten
    // steps shift each by 0.5.
    Platform down = MakePlatform(w, DissolveDirection::top_to_bottom, 3.f, glm::vec3(4.f, 1.f, 0.f));
    Platform right = MakePlatform(w, DissolveDirection::left_to_right, 3.f, glm::vec3(4.f, 1.f, 0.f));
    w.Frames(1);
    EXPECT_FLOAT_EQ(down.dissolve->DissolvePos(), 3.f);
    EXPECT_FLOAT_EQ(down.dissolve->topPosition(), 3.f);
    EXPECT_FLOAT_EQ(right.dissolve->DissolvePos(), 4.f);
    down.dissolve->TriggerEffect();
    right.dissolve->TriggerEffect();
    w.Frames(10);  // a quarter of the way
    EXPECT_NEAR(down.dissolve->DissolvePos(), 2.5f, 1e-4f);
    EXPECT_NEAR(right.dissolve->DissolvePos(), 4.5f, 1e-4f);
    EXPECT_NEAR(right.dissolve->leftPosition(), 4.5f, 1e-4f);
    EXPECT_NEAR(right.dissolve->rightPosition(), 6.f, 1e-4f);
}

// ---- Traps ---------------------------------------------------------------------------------------------

TEST(TrapDissolveTest, OneUnitTrapAtSpeedFiveGoesInAFifthOfASecond) {
    LevelWorld w;
    Entity* trap = w.SpriteEntity("trap", "trap");
    trap->SetTag("Trap");
    auto* d = trap->AddComponent<TrapsDissolveEffect>();
    w.Frames(1);
    EXPECT_FALSE(d->enabled());
    // The trap's origin is at its centre, so the line runs from -0.5 to 0.5 instead of from 0 to
    // the size.
    EXPECT_FLOAT_EQ(d->m_InitialValue, -0.5f);
    EXPECT_FLOAT_EQ(d->m_FinalValue, 0.5f);
    int ended = 0;
    d->m_OnEndDissolveEvent.AddListener([&] { ++ended; });
    d->TriggerEffect();
    Ref<Entity> alive(trap);
    int steps = 0;
    while (alive && steps < 100) {
        w.Frames(1);
        ++steps;
    }
    EXPECT_NEAR(steps * kStep, 0.2f, kStep + 1e-4f);
    EXPECT_EQ(ended, 1);
}

TEST(TrapTest, CollidersFitTheSprite) {
    LevelWorld w;
    Entity* trap = w.SpriteEntity("spikes", "plank");
    auto* a = trap->AddComponent<BoxCollider2D>();
    auto* b = trap->AddComponent<BoxCollider2D>();
    trap->SetActive(false);
    auto* t = trap->AddComponent<Trap>();
    // After the collider come the x offset, the width to take off, and the y offset and height as
    // fractions of the sprite's height. On the 2 by 0.5 plank the first entry gives 2 - 0.4 = 1.6
    // wide, 0.5 * 0.8 = 0.4 high, centred at y 0.5 * 0.5 = 0.25.
    t->m_TrapBoxColliders = {TrapBoxCollider{a, 0.1f, 0.4f, 0.5f, 0.8f}, TrapBoxCollider{b, -0.2f, 1.f, 0.25f, 0.5f}};
    trap->SetActive(true);
    w.Frames(1);
    EXPECT_FLOAT_EQ(a->size().x, 1.6f);
    EXPECT_FLOAT_EQ(a->size().y, 0.4f);
    EXPECT_FLOAT_EQ(a->offset().x, 0.1f);
    EXPECT_FLOAT_EQ(a->offset().y, 0.25f);
    EXPECT_FLOAT_EQ(b->size().x, 1.f);
    EXPECT_FLOAT_EQ(b->offset().y, 0.125f);
}

// ---- Registry ------------------------------------------------------------------------------------------

TEST(PlatformManagerTest, EndOfStageDissolvesEverythingThenFiresOnceAfterItsWait) {
    LevelWorld w;
    Entity* stage = w.engine().CreateEntity("stage");
    auto* registry = stage->AddComponent<PlatformManager>();
    registry->m_WaitingTime = 1.f;
    int fired = 0;
    registry->m_OnEndEvent.AddListener([&] { ++fired; });

    Platform a = MakePlatform(w, DissolveDirection::left_to_right);
    Platform b = MakePlatform(w, DissolveDirection::bottom_to_top);
    Entity* trap = w.SpriteEntity("trap", "trap");
    trap->AddComponent<TrapsDissolveEffect>();
    w.Frames(1);
    ASSERT_EQ(registry->m_PlatformList.size(), 2u);
    ASSERT_EQ(registry->m_TrapList.size(), 1u);

    registry->EndLevel();
    EXPECT_TRUE(a.dissolve->enabled());
    EXPECT_FLOAT_EQ(a.dissolve->m_Factor, 5.f);
    EXPECT_FLOAT_EQ(b.dissolve->m_Factor, 5.f);

    Ref<Entity> last(trap);
    // The registry goes away after firing, so the raw pointer must not be used past that point;
    // this Ref shows that it went.
    Ref<PlatformManager> reg(registry);
    int steps = 0;
    while ((registry->m_PlatformList.size() + registry->m_TrapList.size()) > 0 && steps < 120) {
        w.Frames(1);
        ++steps;
    }
    ASSERT_LT(steps, 120);
    EXPECT_FALSE(last);
    // The wait runs on real time: a paused game does not hold it back.
    Time::SetTimeScale(0.f);
    // 59 frames fall just short of the 1 s wait and 61 just exceed it.
    w.Frames(59);
    EXPECT_EQ(fired, 0);
    w.Frames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(reg);
    EXPECT_EQ(PlatformManager::sharedInstance, nullptr);
    w.Frames(120);
    EXPECT_EQ(fired, 1);
}

TEST(PlatformManagerTest, AnInactiveRegistryDropsEntriesButNeverEnds) {
    LevelWorld w;
    Entity* stage = w.engine().CreateEntity("stage");
    auto* registry = stage->AddComponent<PlatformManager>();
    // With no wait an end would fire almost at once, so ten frames are enough to show that none is
    // coming.
    registry->m_WaitingTime = 0.f;
    int fired = 0;
    registry->m_OnEndEvent.AddListener([&] { ++fired; });
    Platform a = MakePlatform(w, DissolveDirection::left_to_right);
    Platform b = MakePlatform(w, DissolveDirection::left_to_right);
    w.Frames(1);
    // Switched off after the platforms have registered and before they go: their entries must
    // still be removed, yet emptying the list must not start the ending.
    stage->SetActive(false);
    w.engine().DestroyImmediate(a.entity);
    w.engine().DestroyImmediate(b.entity);
    EXPECT_TRUE(registry->m_PlatformList.empty());
    w.Frames(10);
    EXPECT_EQ(fired, 0);
}
