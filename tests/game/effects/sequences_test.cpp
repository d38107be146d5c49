/*
 * Drives the sequence components through a headless engine that advances in fixed steps of 1/60 s,
 * so that a frame count stands for an exact time. Scenes are built from JSON text, and their
 * callback lists point at a probe that appends to one static log. A test loads a scene, starts
 * something, runs frames and compares the joined labels with the order it expects. The log
 * outlives scenes and engines, so it has to be cleared before each fresh comparison. The last test
 * needs no engine and feeds a sequence matcher directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_assets.hpp"
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/screen.hpp"
#include "game/effects/sequences/cinematic.hpp"
#include "game/effects/sequences/instantiate_prefab_event.hpp"
#include "game/effects/sequences/on_start_event.hpp"
#include "game/effects/sequences/on_touch_event.hpp"
#include "game/effects/sequences/seq_state_machine.hpp"
#include "game/effects/sequences/sequence_animation.hpp"
#include "game/effects/sequences/sequence_controller.hpp"
#include "game/game_types.hpp"
#include "game/player/own_input_manager.hpp"
#include "game/player/player.hpp"
#include "game/progress/analytics_manager.hpp"
#include "game/progress/level_properties.hpp"
#include "support/temp_dir.hpp"

using namespace engine;
using namespace ozla;

namespace {

/// A callback target that writes down what was called and when.
class Probe : public Behaviour {
public:
    // One recorded call, with the frame number and both clocks as they stood when it happened.
    // Equal frame numbers show that two calls ran in the same frame.
    struct Mark {
        std::string label;
        std::uint64_t frame;
        double time, realTime;
    };
    // A function-local static shared by every Probe, whichever scene or entity it belongs to.
    // Reloading a scene therefore doesn't empty it.
    static std::vector<Mark>& Log() {
        static std::vector<Mark> log;
        return log;
    }
    // Joins the labels with no separator, so one-letter labels spell out the call order: "abc"
    // means a, then b, then c.
    static std::string Labels() {
        std::string s;
        for (const Mark& m : Log()) s += m.label;
        return s;
    }
    void Hit(std::string _label) { Log().push_back({_label, Time::frameCount(), Time::time(), Time::unscaledTime()}); }
};

// Idle --"Start"--> Play (0.5 s) --> End (last-state hook); Idle --"Open"--> End.
const char* kSequenceController = R"({"parameters": [{"name": "Start", "type": "trigger"}, {"name": "Open", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Play", "clip": {"length": 0.5, "loop": false}}, {"name": "End", "hooks": ["LastAnimation"]}],
  "transitions": [{"from": "Idle", "to": "Play", "conditions": [{"param": "Start"}]},
                  {"from": "Idle", "to": "End", "conditions": [{"param": "Open"}]},
                  {"from": "Play", "to": "End", "exitTime": 1.0}]})";

// A callback entry on the probe (entity 100 of every test scene) writing `_label`.
std::string HitEntry(const std::string& _label) {
    // The label is pasted into the JSON unescaped, so it must not hold quotes or backslashes. The
    // op name must match the one given to Op() in SetUp.
    return R"({"target": {"component": [100, "Probe"]}, "op": "Hit", "arg": ")" + _label + R"("})";
}

// A headless lockstep game with animators, the input layer (created first, so it reads input before the others)
// and the probe entity; scenes come from text.
class SequencesTest : public ::testing::Test {
protected:
    // The screen size, the level flag, the animation assets and the probe log are static, so they
    // are set again for each test. Types are registered before any scene text names them, and
    // "Hit" becomes callable from scene data through Op().
    void SetUp() override {
        RegisterAllTypes();
        TypeRegistry::Get().AddComponent<Probe>("Probe").Op("Hit", &Probe::Hit);
        Probe::Log().clear();
        Screen::SetSize(1920, 1080);
        LevelProperties::isVerticalLevel = false;
        AnimAssets::Clear();
        m_engine = std::make_unique<Engine>(EngineConfig{.assetPath = m_assets.path(), .dataPath = m_data.path(), .lockstep = true, .headless = true});
        // Registers the controller under the path that the scenes put in m_Controller, so no file
        // has to exist in the temporary asset directory.
        ASSERT_NE(AnimAssets::AddControllerFromText("animators/sequence.json", kSequenceController), nullptr);
        m_input = m_engine->AddSystem(std::make_unique<InputSystem>(InputSettings{.useDevices = false}));
        m_engine->AddSystem(std::make_unique<AnimationSystem>());
        m_engine->CreateEntity("Input")->AddComponent<OwnInputManager>();
        m_engine->RunFrames(1);
    }
    // The engine goes first, so its animators are gone before the controllers they play are
    // cleared.
    void TearDown() override {
        m_engine.reset();
        AnimAssets::Clear();
    }
    /// Loads a scene of `_entities` (a JSON list body) plus the probe as entity 100.
    void Load(const std::string& _entities) {
        // The probe comes first in the list, so the comma is added only when entities follow; an
        // empty body would otherwise leave a trailing comma. Id 100 is taken, so `_entities` must
        // not use it. Single mode replaces the scene of an earlier call. A failed ASSERT here
        // leaves only this helper, and the test itself carries on.
        const std::string json = R"({"entities": [{"id": 100, "name": "Probe", "components": [{"type": "Probe"}]})" +
                                 (_entities.empty() ? std::string() : ", " + _entities) + "]}";
        ASSERT_NE(m_engine->scenes().LoadSceneFromText("Test", json, LoadSceneMode::Single), nullptr);
    }
    template <class T>
    T* Get(const std::string& _entity) {
        // Null means either that the entity is missing or that it lacks the component. Tests that
        // care about the difference also ask Find() for the entity.
        Entity* e = m_engine->Find(_entity);
        return e ? e->GetComponent<T>() : nullptr;
    }
    /// The deaths of this attempt; a negative count removes the analytics manager.
    void Deaths(int _count) {
        // The manager is made on first need and reused afterwards. Removal is immediate because
        // the caller starts its cinematic in the same frame, when the manager must already be
        // gone.
        AnalyticsManager* analytics = AnalyticsManager::sharedInstance;
        if (_count < 0) {
            if (analytics) DestroyImmediate(&analytics->entity());
            return;
        }
        if (!analytics) analytics = m_engine->CreateEntity("Analytics")->AddComponent<AnalyticsManager>();
        analytics->SetDeads(_count);
    }
    // Press and release each get a frame of their own, so a tap costs two frames. The point x =
    // 1500 lies in the right half of the 1920 px screen.
    void Tap() {
        m_input->InjectTouch(0, TouchAction::Down, {1500.f, 500.f});
        m_engine->RunFrames(1);
        m_input->InjectTouch(0, TouchAction::Up, {1500.f, 500.f});
        m_engine->RunFrames(1);
    }

    ozla_test::TempDir m_assets, m_data;
    std::unique_ptr<Engine> m_engine;
    // Owned by the engine, so it is valid only until m_engine is reset.
    InputSystem* m_input = nullptr;
};

}  // namespace

// The list holds b at 1.5 s, a at 0 s and c at 1.5 s. "abc" therefore shows ordering by time
// first, with ties left in list order.
TEST_F(SequencesTest, CinematicRunsDueEventsInTimeThenListOrder) {
    Load(R"({"id": 1, "name": "Intro", "components": [{"type": "Cinematic", "fields": {"m_CinematicEvents": [
        {"m_Time": 1.5, "m_Event": [)" + HitEntry("b") + R"(]},
        {"m_Time": 0, "m_Event": [)" + HitEntry("a") + R"(]},
        {"m_Time": 1.5, "m_Event": [)" + HitEntry("c") + R"(]}]}}]})");
    auto* cinematic = Get<Cinematic>("Intro");
    ASSERT_NE(cinematic, nullptr);
    const double start = Time::time();
    // Calls the operation by name, the way a callback entry in scene data does, so its
    // registration is covered along with the method.
    ASSERT_TRUE(InvokeOperation(*cinematic, "StartCinematic", {}));
    EXPECT_EQ(Probe::Labels(), "a");  // in the call itself
    // 88 frames are 1.467 s, just short of the 1.5 s events. The 4 frames after them reach 1.533
    // s, which leaves a small margin on both sides of frame 90.
    m_engine->RunFrames(88);
    EXPECT_EQ(Probe::Labels(), "a");
    m_engine->RunFrames(4);
    ASSERT_EQ(Probe::Labels(), "abc");
    const auto& log = Probe::Log();
    EXPECT_EQ(log[1].frame, log[2].frame);
    EXPECT_GE(log[1].time - start, 1.5);
    // Taking one step off the elapsed time must bring it below 1.5 s, so the accepted range runs
    // from 1.5 s to just under 1.517 s.
    EXPECT_LT(log[1].time - start - 1.0 / 60.0, 1.5) << "the first frame at or after 1.5 s";
}

TEST_F(SequencesTest, CinematicClockAndRestart) {
    struct Case {
        bool unscaled;
        std::string whilePaused;
    };
    // With game time stopped, 40 frames are 0.667 s of unscaled time and pass the 0.5 s event,
    // while the scaled clock stands still. Once time runs again the scaled cinematic catches up,
    // and the unscaled one must not fire a second time.
    for (const Case& c : {Case{true, "x"}, Case{false, ""}}) {
        Probe::Log().clear();
        Load(R"({"id": 1, "name": "Intro", "components": [{"type": "Cinematic", "fields": {"m_useUnscaledTime": )" +
             std::string(c.unscaled ? "true" : "false") + R"(, "m_CinematicEvents": [{"m_Time": 0.5, "m_Event": [)" + HitEntry("x") + "]}]}}]}");
        Time::SetTimeScale(0.f);
        Get<Cinematic>("Intro")->StartCinematic();
        m_engine->RunFrames(40);
        EXPECT_EQ(Probe::Labels(), c.whilePaused) << c.unscaled;
        Time::SetTimeScale(1.f);
        m_engine->RunFrames(40);
        EXPECT_EQ(Probe::Labels(), "x") << c.unscaled;
    }

    // A second start while the first runs plays alongside it, and events of equal time keep their list order in
    // both runs (enough of them that an unstable sort would shuffle them).
    Probe::Log().clear();
    // Collects 24 events, 'b' to 'y', all at 1 s, with `due` holding the same letters in list
    // order. The event 'a' at 0 s is put last in the list, yet it has to run first.
    std::string events, due;
    for (char label = 'b'; label <= 'y'; ++label) {
        events += R"({"m_Time": 1, "m_Event": [)" + HitEntry(std::string(1, label)) + "]}, ";
        due += label;
    }
    Load(R"({"id": 1, "name": "Intro", "components": [{"type": "Cinematic", "fields": {"m_CinematicEvents": [)" + events +
         R"({"m_Time": 0, "m_Event": [)" + HitEntry("a") + "]}]}}]}");
    auto* cinematic = Get<Cinematic>("Intro");
    cinematic->StartCinematic();
    m_engine->RunFrames(30);
    // Starts the second run 0.5 s after the first. Its 'a' follows at once, then the first run's
    // events come due near frame 60 and the second's near frame 90, which gives "aa" and then the
    // whole list twice.
    cinematic->StartCinematic();
    m_engine->RunFrames(100);
    EXPECT_EQ(Probe::Labels(), "aa" + due + due);
}

TEST_F(SequencesTest, ConditionalCinematicPlaysOnlyWithoutADeathInThisAttempt) {
    struct Case {
        bool condition;
        int deaths;  // −1: no analytics manager
        std::string expected;
    };
    // With the condition on, one death selects the m_Else list and no timed event runs. Zero
    // deaths or no manager at all play the cinematic, and with the condition off the two deaths
    // make no difference.
    for (const Case& c : {Case{true, 1, "e"}, Case{true, 0, "p"}, Case{true, -1, "p"}, Case{false, 2, "p"}}) {
        Probe::Log().clear();
        Load(R"({"id": 1, "name": "Intro", "components": [{"type": "Cinematic", "fields": {"m_Condition": )" +
             std::string(c.condition ? "true" : "false") + R"(, "m_Else": [)" + HitEntry("e") + R"(],
             "m_CinematicEvents": [{"m_Time": 0, "m_Event": [)" + HitEntry("p") + "]}]}}]}");
        Deaths(c.deaths);
        Get<Cinematic>("Intro")->StartCinematic();
        // Two more frames give the branch that was not chosen a chance to show up late, which
        // would lengthen the label string.
        m_engine->RunFrames(2);
        EXPECT_EQ(Probe::Labels(), c.expected) << c.condition << " " << c.deaths;
    }
}

namespace {

// The sequence: controller and animation on "Door", the end list writing "end" and a plain player.
std::string SequenceScene(bool _condition, bool _block) {
    // Returns a list body without the outer brackets, so a test can append further entities after
    // a comma. The controller finds its animation by entity id 2, so that id has to stay the same
    // in both places.
    return R"({"id": 1, "name": "Heroine", "tag": "Player", "components": [{"type": "Player"}]},
      {"id": 2, "name": "Door", "components": [
        {"type": "Animator", "fields": {"m_Controller": {"controller": "animators/sequence.json"}}},
        {"type": "SequenceAnimation"},
        {"type": "SequenceController", "fields": {"m_SequenceAnimatioin": {"component": [2, "SequenceAnimation"]},
          "m_Condition": )" + std::string(_condition ? "true" : "false") + R"(, "m_BlockPlayerControl": )" + (_block ? "true" : "false") +
           R"(, "m_OnEndEvent": [)" + HitEntry("end") + "]}}]}";
}

}  // namespace

TEST_F(SequencesTest, SequenceEndsWhenItsAnimationReachesTheLastState) {
    Load(SequenceScene(false, true));
    m_engine->RunFrames(2);
    auto* sequence = Get<SequenceController>("Door");
    auto* player = Get<Player>("Heroine");
    ASSERT_TRUE(sequence && player);
    EXPECT_FALSE(player->m_PlayerPrivateProperties.m_ControlBlocked);

    ASSERT_TRUE(InvokeOperation(*sequence, "StartSequence", {}));  // bound without a trigger: "Start"
    // The block is set within the start call itself, before any frame has run.
    EXPECT_TRUE(player->m_PlayerPrivateProperties.m_ControlBlocked);
    // 20 frames are 0.333 s, inside the 0.5 s clip. Another 20 make 0.667 s, past exit time 1.0,
    // so the animator enters "End" and its hook leads to the end list.
    m_engine->RunFrames(20);
    EXPECT_EQ(Probe::Labels(), "") << "still playing";
    m_engine->RunFrames(20);
    EXPECT_EQ(Probe::Labels(), "end");
    EXPECT_EQ(Get<Animator>("Door")->GetCurrentStateInfo().name, "End");

    // Bound with a trigger name, on a fresh copy of the scene.
    Probe::Log().clear();
    Load(SequenceScene(false, false));
    m_engine->RunFrames(1);
    // "Open" goes from Idle straight to End with no clip to wait for, so two frames are enough.
    ASSERT_TRUE(InvokeOperation(*Get<SequenceController>("Door"), "StartSequence", std::string("Open")));
    m_engine->RunFrames(2);
    EXPECT_EQ(Probe::Labels(), "end");
    EXPECT_FALSE(Get<Player>("Heroine")->m_PlayerPrivateProperties.m_ControlBlocked);
}

TEST_F(SequencesTest, ConditionalSequenceAfterADeathEndsAtOnceWithThePlayerBlocked) {
    // Set before the load, so the count has to survive the change of scene for the condition to
    // see it.
    Deaths(1);
    Load(SequenceScene(true, true));
    m_engine->RunFrames(2);
    Get<SequenceController>("Door")->StartSequence();
    // No frame has run since the start, so the end list was called from within StartSequence.
    EXPECT_EQ(Probe::Labels(), "end");
    EXPECT_TRUE(Get<Player>("Heroine")->m_PlayerPrivateProperties.m_ControlBlocked);
    // 60 frames are 1 s, twice the clip length. A sequence that had started anyway would have
    // written a second "end" and left Idle.
    m_engine->RunFrames(60);
    EXPECT_EQ(Probe::Labels(), "end") << "the animation never started";
    EXPECT_EQ(Get<Animator>("Door")->GetCurrentStateInfo().name, "Idle");
}

TEST_F(SequencesTest, LastStateWithoutAControllerDoesNothing) {
    // The animation reaches its end without any controller having started it, then after its controller is gone.
    Load(SequenceScene(false, false) + R"(, {"id": 3, "name": "Loose", "components": [
        {"type": "Animator", "fields": {"m_Controller": {"controller": "animators/sequence.json"}}}, {"type": "SequenceAnimation"}]})");
    m_engine->RunFrames(1);
    // Sets the trigger on the animator directly, so this SequenceAnimation reaches its last state
    // without ever having been handed a controller.
    Get<Animator>("Loose")->SetTrigger("Open");
    m_engine->RunFrames(2);
    EXPECT_EQ(Get<Animator>("Loose")->GetCurrentStateInfo().name, "End");
    Get<SequenceAnimation>("Door")->StartAnimation(Get<SequenceController>("Door"), "Start");
    // Removes only the controller component, right after it handed itself to the animation. The
    // 0.5 s clip still plays through and reaches "End", when there is nobody left to tell.
    Destroy(Get<SequenceController>("Door"));
    m_engine->RunFrames(40);
    EXPECT_EQ(Get<Animator>("Door")->GetCurrentStateInfo().name, "End");
    EXPECT_EQ(Probe::Labels(), "");
}

TEST_F(SequencesTest, StartEventRunsItsListsAndRemovesWhatItShould) {
    // The three cases differ in what sits around the component: Lamp keeps it, Once has a Probe
    // beside it, and Alone has nothing else but owns a child entity.
    Load(R"({"id": 1, "name": "Lamp", "components": [{"type": "OnStartEvent", "fields": {
          "m_OnInitEvent": [)" + HitEntry("i") + R"(], "m_OnEnableEvent": [)" + HitEntry("e") + R"(]}}]},
        {"id": 2, "name": "Once", "components": [{"type": "Probe"}, {"type": "OnStartEvent", "fields": {
          "m_OnEnableEvent": [)" + HitEntry("o") + R"(], "m_Destory": true}}]},
        {"id": 3, "name": "Alone", "components": [{"type": "OnStartEvent", "fields": {
          "m_OnEnableEvent": [)" + HitEntry("a") + R"(], "m_Destory": true}}]},
        {"id": 4, "name": "Child", "parent": 3})");
    EXPECT_EQ(Probe::Labels(), "eoa");  // activation lists while the scene wakes
    // The init list waits for the first frame, so "i" comes after all three activation letters.
    m_engine->RunFrames(1);
    EXPECT_EQ(Probe::Labels(), "eoai");
    Entity* lamp = m_engine->Find("Lamp");
    // Switching the entity off and on runs the enable list again but not the init list, which adds
    // a single "e".
    lamp->SetActive(false);
    lamp->SetActive(true);
    m_engine->RunFrames(1);
    EXPECT_EQ(Probe::Labels(), "eoaie");
    // With another behaviour beside it only the component goes; alone, the whole entity (and its child) goes.
    ASSERT_NE(m_engine->Find("Once"), nullptr);
    EXPECT_EQ(Get<OnStartEvent>("Once"), nullptr);
    EXPECT_NE(Get<Probe>("Once"), nullptr);
    EXPECT_EQ(m_engine->Find("Alone"), nullptr);
    EXPECT_EQ(m_engine->Find("Child"), nullptr);
}

TEST_F(SequencesTest, TouchEventsFireOnReportedTouchesOnly) {
    Load(SequenceScene(false, false) + R"(,
        {"id": 3, "name": "Once", "components": [{"type": "OnTouchDoEvent", "fields": {"m_EventsToDo": [)" + HitEntry("o") + R"(]}}]},
        {"id": 4, "name": "Every", "components": [{"type": "OnTouchDoEvent", "fields": {"m_DestroyAtEnd": false, "m_EventsToDo": [)" +
         HitEntry("e") + R"(]}}]},
        {"id": 5, "name": "Door2", "components": [
          {"type": "Animator", "fields": {"m_Controller": {"controller": "animators/sequence.json"}}},
          {"type": "SequenceAnimation"},
          {"type": "SequenceController", "fields": {"m_SequenceAnimatioin": {"component": [5, "SequenceAnimation"]},
            "m_OnEndEvent": [)" + HitEntry("s") + R"(]}},
          {"type": "OnTouchActiveSequence"}]})");
    OwnInputManager::sharedInstance->BlockControl(true);
    Tap();
    EXPECT_EQ(Probe::Labels(), "") << "the input gate is shut";
    OwnInputManager::sharedInstance->BlockControl(false);
    // Both lists run on this one tap, in entity order, and the same tap starts the sequence on
    // Door2.
    Tap();
    EXPECT_EQ(Probe::Labels(), "oe");
    EXPECT_EQ(Get<OnTouchDoEvent>("Once"), nullptr);
    // The touch starter goes after its one touch, so later taps can't start the sequence again.
    EXPECT_EQ(Get<OnTouchActiveSequence>("Door2"), nullptr);
    // 40 frames outlast the 0.5 s clip, so the end list of Door2 adds "s". The untouched "Door"
    // adds nothing.
    m_engine->RunFrames(40);
    EXPECT_EQ(Probe::Labels(), "oes");
    Tap();
    Tap();
    EXPECT_EQ(Probe::Labels(), "oesee") << "only the one kept after its touch runs again";
}

TEST_F(SequencesTest, TemplateCopiesGoUnderTheEntityAtItsOrigin) {
    m_engine->templates().AddFromText("templates/spark.json", R"({"entities": [{"id": 1, "name": "Spark", "position": [3, 4, 0],
        "rotation": 30, "scale": 2}, {"id": 2, "name": "Tail", "parent": 1}]})");
    Load(R"({"id": 1, "name": "Spawner", "position": [10, 0, 0], "components": [{"type": "InstantiatePrefabEvent",
        "fields": {"m_PrefabList": [{"template": "templates/spark.json"}, {"template": "templates/missing.json"}]}}]})");
    auto* spawner = Get<InstantiatePrefabEvent>("Spawner");
    ASSERT_NE(spawner, nullptr);
    // -1 and 2 lie outside the two-entry list, and 1 names a template that isn't there. The good
    // index comes last, so the three misses must leave the spawner usable. The call returns true
    // for the misses too, so true doesn't mean that a copy was made.
    for (const int index : {-1, 1, 2, 0}) ASSERT_TRUE(InvokeOperation(*spawner, "InstantiatePrefab", index));
    const Transform& t = spawner->transform();
    ASSERT_EQ(t.childCount(), 1u) << "only index 0 names a template that loads";
    const Transform& copy = t.GetChild(0);
    EXPECT_EQ(copy.entity().name(), "Spark");
    // The template's own position (3, 4, 0) is dropped, which puts the copy exactly at the
    // spawner's (10, 0, 0). Its scale and rotation are kept.
    EXPECT_EQ(copy.localPosition(), glm::vec3(0.f));
    EXPECT_EQ(copy.position(), glm::vec3(10.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(copy.localScale().x, 2.f);
    // A turn of 30 degrees about z is stored as a quaternion with z = sin(15°), about 0.259.
    EXPECT_NEAR(copy.localRotation().z, std::sin(glm::radians(15.f)), 1e-5f);
    EXPECT_EQ(copy.childCount(), 1u);
}

TEST(SeqStateMachineTest, MatchesWholeSequencesAndRestartsFromTheFailingElement) {
    struct Case {
        std::vector<int> sequence, input;
        std::vector<bool> answers;
    };
    // In the second case the third 1 breaks the partial match and is not treated as an overlap.
    // The following 2 fails as well, although the last three inputs equal the sequence. The fourth
    // and fifth cases show that matching starts over after a success.
    const Case cases[] = {
        {{1, 1, 2}, {1, 1, 2}, {false, false, true}},
        {{1, 1, 2}, {1, 1, 1, 2}, {false, false, false, false}},
        {{1, 2}, {1, 3, 1, 2}, {false, false, false, true}},
        {{1, 2}, {2, 1, 2, 1, 2}, {false, false, true, false, true}},
        {{7}, {7, 7}, {true, true}},
        {{}, {0, 1}, {false, false}},
    };
    for (const Case& c : cases) {
        SeqStateMachine<int> m;
        m.AddItems(c.sequence);
        std::vector<bool> got;
        for (int e : c.input) got.push_back(m.EnterState(e));
        EXPECT_EQ(got, c.answers) << ::testing::PrintToString(c.sequence) << " fed " << ::testing::PrintToString(c.input);
    }

    // Clearing mid-match forgets the partial match: a new, shorter sequence is matched from its start.
    SeqStateMachine<int> m;
    // 4 and 5 move the index to 2. If clearing left it there, it would point past the end of the
    // one-item sequence added below.
    m.AddItems({4, 5, 6});
    EXPECT_FALSE(m.EnterState(4));
    EXPECT_FALSE(m.EnterState(5));
    m.ClearSequence();
    EXPECT_EQ(m.m_Index, 0);
    EXPECT_FALSE(m.EnterState(6)) << "an empty sequence never matches";
    m.AddItem(9);
    EXPECT_TRUE(m.EnterState(9));
}
