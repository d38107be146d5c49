/*
 * Tests the way from clip data to what an entity shows. The time in a state picks a sprite frame,
 * samples curves and fires events; sprites and curve values then reach the entity through setters
 * registered with AnimPropertyBinder, and events through operations registered by name. Those
 * registrations do not belong to the fixture's engine, so a test that adds a setter with
 * references to its own locals takes it out again before it ends. Other tests feed in broken
 * documents, load files from disk or play a shipped controller.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "anim_test_support.hpp"
#include "engine/anim/anim_property_binder.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/io/file_system.hpp"

#if defined(OZLA_ANIM_WITH_RENDER)
#include "engine/render/sprite_renderer.hpp"
#endif

using namespace engine;
using anim_test::AnimFixture;

namespace {

// Four frames at 10 per second: one cycle lasts 0.4 s.
const char* kRunController = R"({"states": [{"name": "Run", "clip": {"frameRate": 10, "loop": LOOP,
    "frames": ["sprites/hero.json#run_0", "sprites/hero.json#run_1", {"sprite": "sprites/hero.json#run_2"}, "textures/whole.png"]}}]})";

// The controller text is not valid JSON until LOOP has been replaced. The search is
// case-sensitive, so it skips the "loop" key and hits the value.
std::string RunController(bool _loop) {
    std::string s = kRunController;
    s.replace(s.find("LOOP"), 4, _loop ? "true" : "false");
    return s;
}

}  // namespace

TEST_F(AnimFixture, ClipFramesAreChosenByTime) {
    struct Case {
        bool loop;
        int frames;  // lockstep frames of 1/60 s
        int expected;
    };
    // The index is the elapsed time times 10, rounded down. After 17 frames that is 2.83, so 2.
    // After 24 it is 4, which wraps to 0 when looping, and after 30 it is 5, which wraps to 1. The
    // one-shot clip stays on its last frame, 3, even after 60.
    const Case cases[] = {{true, 1, 0},  {true, 6, 1},   {true, 17, 2},  {true, 23, 3},
                          {true, 24, 0}, {true, 30, 1},  {false, 23, 3}, {false, 60, 3}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.loop ? "loop" : "once") << " after " << c.frames << " frames");
        Animator* a = Spawn(RunController(c.loop), "animators/run" + std::to_string(n++) + ".json");
        m_engine->RunFrames(c.frames);
        EXPECT_EQ(a->currentFrameIndex(), c.expected);
    }

    // The sprite reaches the entity's setters as data, once per change of frame.
    std::vector<std::string> shown;
    Animator* a = Spawn(RunController(true), "animators/run_shown.json");
    // The setter hears about sprites for other entities too, and the animators of the cases above
    // are still running, so it keeps only those for this one. It has to be registered before the
    // first frame runs, or run_0 would be missed.
    AnimPropertyBinder::RegisterSprite("test", [&](Entity& _e, const SpriteFrame& _f) {
        if (&_e == &a->entity()) shown.push_back(_f.ToString());
    });
    // Exactly one cycle of 0.4 s, so the fifth entry is the first sprite coming round again.
    m_engine->RunFrames(24);
    // The setter holds references to local variables, so it must be gone before they are.
    AnimPropertyBinder::Unregister("test");
    EXPECT_EQ(shown, (std::vector<std::string>{"sprites/hero.json#run_0", "sprites/hero.json#run_1", "sprites/hero.json#run_2",
                                               "textures/whole.png", "sprites/hero.json#run_0"}));
    ASSERT_NE(a->currentFrame(), nullptr);
    // The text before the # is the asset and the text after it the region.
    EXPECT_EQ(a->currentFrame()->asset, "sprites/hero.json");
    EXPECT_EQ(a->currentFrame()->region, "run_0");
}

TEST_F(AnimFixture, CurvesInterpolateAndDrivePropertiesAtTheirTime) {
    AnimCurve curve;
    curve.keys = {{0.f, 0.f}, {0.5f, 1.f}, {1.f, 1.f}, {2.f, -1.f}};
    // Times outside the keys hold the nearest end value: -1 gives 0 and 9 gives -1. Between keys
    // the value is linear, so 1.5, halfway from 1 down to -1, gives 0.
    const std::pair<float, float> samples[] = {{-1.f, 0.f}, {0.f, 0.f}, {0.25f, 0.5f}, {0.5f, 1.f}, {0.75f, 1.f}, {1.5f, 0.f}, {9.f, -1.f}};
    for (const auto& [t, v] : samples) EXPECT_FLOAT_EQ(curve.Evaluate(t), v) << "at " << t;

    // A one-second fade with a slide: position through the transform, alpha through whatever registered it.
    float alpha = -1.f;
    AnimPropertyBinder::Register("alpha", "test", [&](Entity&, float _v) { alpha = _v; });
    // Keys may be written as pairs or as objects with t and v; the clip mixes both forms.
    Animator* a = Spawn(R"({"states": [{"name": "Show", "clip": {"loop": false,
        "curves": {"alpha": [[0, 0], [1, 1]], "position.x": [{"t": 0, "v": 2}, {"t": 1, "v": 12}], "scale.y": [[0, 1], [1, 3]]}}}]})");
    // Half of the fade: alpha is 0.5, x is 2 + 10 * 0.5 = 7 and the y scale is 1 + 2 * 0.5 = 2.
    m_engine->RunFrames(30);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(a->transform().localPosition().x, 7.f, 1e-3f);
    EXPECT_NEAR(a->transform().localScale().y, 2.f, 1e-3f);
    // Now 1.5 s in, past the end of a one-shot clip, so the values must rest on the last keys and
    // not run beyond them.
    m_engine->RunFrames(60);
    EXPECT_FLOAT_EQ(alpha, 1.f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 12.f);
    AnimPropertyBinder::Unregister("test");
}

TEST_F(AnimFixture, CycleOffsetShiftsWhereTheClipIsSampled) {
    Animator* a = Spawn(R"({"parameters": [{"name": "Offset", "type": "float"}],
        "states": [{"name": "Bob", "cycleOffsetParameter": "Offset", "clip": {"frameRate": 4, "frames": ["a", "b", "c", "d"]}}]})");
    a->SetFloat("Offset", 0.5f);
    m_engine->RunFrames(1);
    // Four frames at 4 per second make a cycle of 1 s. The sample point is 0.5 + 1/60, about
    // 0.517, and times 4 that is 2.07, so frame 2.
    EXPECT_EQ(a->currentFrameIndex(), 2);
    EXPECT_LT(a->GetCurrentStateInfo().normalizedTime, 0.1f);  // hooks and exit times do not see the offset
}

TEST_F(AnimFixture, BrokenAssetsAreReportedAndFallBack) {
    LogCapture log;
    // Documents with nothing usable are refused.
    for (const char* doc : {"{not json", "[]", R"({"states": []})", R"({"states": [{"name": "AnyState"}]})"})
        EXPECT_EQ(AnimatorController::Parse(doc, "animators/bad.json"), nullptr) << doc;
    EXPECT_EQ(AnimationClip::Parse("{", "clips/bad.json"), nullptr);

    // A transition with one bad condition is dropped whole rather than firing without it.
    auto c = AnimatorController::Parse(R"({"parameters": [{"name": "b", "type": "bool"}, {"name": "t", "type": "trigger"}],
        "states": [{"name": "A", "hooks": ["NoSuchHook"]}, {"name": "B"}],
        "defaultState": "Nowhere",
        "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "b", "equals": true}, {"param": "missing"}]},
                        {"from": "A", "to": "B", "conditions": [{"param": "b", "greater": 1}]},
                        {"from": "A", "to": "B", "conditions": [{"param": "t", "equals": false}]},
                        {"from": "A", "to": "Nowhere", "conditions": [{"param": "b"}]},
                        {"from": "A", "to": "B"}]})",
                                       "animators/partial.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->states().size(), 2u);
    // An unknown hook is left out, but its state is kept.
    EXPECT_TRUE(c->states()[0].hooks.empty());
    // An unknown default state falls back to the first one.
    EXPECT_EQ(c->defaultState(), 0);
    // Each of the five transitions falls for a reason of its own: an unknown parameter, a test
    // that does not fit a bool, one that does not fit a trigger, an unknown target, and nothing
    // that says when to fire. The controller itself remains usable.
    EXPECT_TRUE(c->transitions().empty());
    for (const char* what : {"'missing'", "'b' has no test", "'t' has no test", "unknown state", "neither conditions", "NoSuchHook", "defaultState"})
        EXPECT_TRUE(log.Contains(what)) << what;

    // A clip named by a path that is not there leaves the state playing with no motion.
    Animator* a = Spawn(R"({"states": [{"name": "S", "clip": "animators/clips/gone.json"}]})");
    m_engine->RunFrames(60);
    EXPECT_EQ(a->GetCurrentStateInfo().name, "S");
    // An index of -1 means that there is no frame to show.
    EXPECT_EQ(a->currentFrameIndex(), -1);
    EXPECT_TRUE(log.Contains("gone.json"));
}

TEST_F(AnimFixture, ClipsAndControllersLoadFromTheAssetFolderOnce) {
    FileSystem::CreateDirectories(m_assets.File("animators/clips"));
    FileSystem::WriteFile(m_assets.File("animators/clips/blink.json"), R"({"frameRate": 2, "frames": ["eyes.png#open", "eyes.png#shut"]})");
    FileSystem::WriteFile(m_assets.File("animators/eyes.json"), R"({"states": [{"name": "Blink", "clip": "animators/clips/blink.json"}]})");
    Animator* a = SpawnWithPath("animators/eyes.json", "left");
    Animator* b = SpawnWithPath("animators/eyes.json", "right");
    // At 2 frames per second the second image is due at 0.5 s, and 31 frames are just past that.
    m_engine->RunFrames(31);
    EXPECT_EQ(a->currentFrameIndex(), 1);
    // Compares pointers: both animators must share one loaded controller, not hold equal copies.
    EXPECT_EQ(a->controllerAsset(), b->controllerAsset());
    // No length is given in the file, so it follows from two frames at 2 per second.
    EXPECT_EQ(a->controllerAsset()->states()[0].clip->length(), 1.f);
}

#if defined(OZLA_ANIM_WITH_RENDER)
TEST_F(AnimFixture, ClipsDriveTheSpriteRenderer) {
    RegisterAnimTypes();
    Animator* a = Spawn(R"({"states": [{"name": "Fade", "clip": {"frameRate": 2, "loop": false,
        "frames": ["sprites/hero.json#idle_0", "sprites/hero.json#idle_1"], "curves": {"alpha": [[0, 1], [1, 0]]}}}]})");
    auto* r = a->entity().AddComponent<SpriteRenderer>();
    r->SetColor(Color(1.f, 0.5f, 0.25f, 1.f));
    // At 0.75 s the frame index is 0.75 * 2 = 1.5, rounded down to 1, and alpha has fallen from 1
    // to 0.25.
    m_engine->RunFrames(45);
    EXPECT_EQ(r->sprite().asset, "sprites/hero.json");
    EXPECT_EQ(r->sprite().region, "idle_1");
    EXPECT_NEAR(r->color().a, 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(r->color().g, 0.5f);  // only the alpha is animated
}
#endif

// Runs without the fixture because it needs the real asset folder, so it registers the types and
// empties the cache itself.
TEST(AnimShippedAssets, PanelPopControllerLoadsCleanAndPlaysThrough) {
    ozla_test::TempDir data;
    RegisterAnimTypes();
    AnimAssets::Clear();
    // Starts before the engine and the controller, so that messages from loading are caught as
    // well.
    LogCapture log;
    Engine e(EngineConfig{.assetPath = ozla_test::AssetDir(), .dataPath = data.path(), .lockstep = true, .headless = true});
    e.AddSystem(std::make_unique<AnimationSystem>());
    auto* a = e.CreateEntity("panel")->AddComponent<Animator>();
    a->SetController({"animators/panel_pop.json"});
    ASSERT_NE(a->controllerAsset(), nullptr);
    e.RunFrames(1);
    a->SetTrigger("FadeOut");
    e.RunFrames(40);
    EXPECT_EQ(a->GetCurrentStateInfo().name, "Hidden");
    EXPECT_NEAR(a->transform().localScale().x, 0.9f, 1e-4f);
    // Problems in an asset are logged while the animator plays on, so the state alone would not
    // reveal them.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    AnimAssets::Clear();
}

namespace {

// Notes every clip event it hears, with the clip's argument and the frame it came in.
class EventEar : public Behaviour {
public:
    // Static, so the notes outlive the entity that made them and must be cleared before each case.
    static inline std::vector<std::pair<int, std::uint64_t>> heard;
    static inline bool switchOffOnTwo = false;
    void Ping(int _arg) {
        // Noted before the switch-off, so the event that causes it still counts.
        heard.push_back({_arg, Time::frameCount()});
        if (switchOffOnTwo && _arg == 2) entity().SetActive(false);
    }
};

}  // namespace

TEST_F(AnimFixture, ClipEventsCallTheirOperationEachTimePlaybackPassesThem) {
    // The type registry outlives the test, so the flag keeps the type from being added twice if
    // the test is repeated in one process.
    static bool registered = false;
    if (!registered) {
        registered = true;
        TypeRegistry::Get().AddComponent<EventEar>("EventEar").Op("Ping", &EventEar::Ping);
    }
    struct Case {
        const char* name;
        bool loop;
        bool switchOff;
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // 1 s clip with events at 0, 0.5 and 0.75 s; 1.5 s of play passes 0, 0.5, 0.75, then 1.0 and 1.5.
        {"looping: once per cycle, the start included", true, false, 90, {1, 2, 3, 1, 2}},
        {"one-shot: each once, however long it stays", false, false, 180, {1, 2, 3}},
        {"an event that switches the entity off stops the rest", true, true, 90, {1, 2}},
    };
    for (const Case& c : cases) {
        EventEar::heard.clear();
        EventEar::switchOffOnTwo = c.switchOff;
        // The events are listed out of order on purpose; they must still be heard by time. The one
        // at 0.2 names an operation that EventEar does not have, and playback has to carry on past
        // it.
        std::string json = R"({"states": [{"name": "Glow", "clip": {"length": 1, "loop": LOOP,
            "events": [{"time": 0.75, "function": "Ping", "arg": 3}, {"time": 0, "function": "Ping", "arg": 1},
                       {"time": 0.5, "function": "Ping", "arg": 2}, {"time": 0.2, "function": "Missing"}]}}]})";
        json.replace(json.find("LOOP"), 4, c.loop ? "true" : "false");
        Animator* a = Spawn(json, std::string("animators/events_") + (c.loop ? "l" : "o") + (c.switchOff ? "s" : "") + ".json");
        // Added before the first frame runs, so the event at time 0 finds its listener.
        a->entity().AddComponent<EventEar>();
        // For the looping case, 90 frames end right on 1.5 s, so an event must be heard in the
        // very frame that reaches its time.
        m_engine->RunFrames(c.frames);
        std::vector<int> args;
        for (const auto& h : EventEar::heard) args.push_back(h.first);
        EXPECT_EQ(args, c.expected) << c.name;
        if (c.loop && !c.switchOff) {
            ASSERT_EQ(EventEar::heard.size(), 5u);
            // Entries 1 and 4 are both the event with argument 2, at 0.5 s and 1.5 s.
            EXPECT_EQ(EventEar::heard[4].second - EventEar::heard[1].second, 60u) << "the same event one cycle (1 s) later";
        }
        // Without this, a looping animator would go on adding to the shared list during the next
        // case.
        DestroyImmediate(&a->entity());
    }
}

TEST_F(AnimFixture, BadClipEventsAreSkippedWithAMessage) {
    // The first three entries have a negative time, no time and no function. Each is skipped by
    // itself, and the clip keeps the fourth.
    const auto clip = AnimationClip::Parse(R"({"length": 1, "events": [{"time": -1, "function": "A"}, {"function": "B"}, {"time": 0.5},
        {"time": 0.4, "function": "Ok", "arg": "click"}]})", "test");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->events().size(), 1u);
    EXPECT_EQ(clip->events()[0].function, "Ok");
    // An argument may be text as well as a number.
    EXPECT_EQ(ValueAsString(clip->events()[0].argument).value_or(""), "click");
}
