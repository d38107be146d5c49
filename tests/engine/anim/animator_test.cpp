/*
 * Tests the animator's state machine from the outside. A test hands over a small controller, sets
 * parameters, steps the engine a fixed number of 1/60 s frames and then reads the state, the
 * normalised time or the log. The frame counts are part of what is tested: they say in which frame
 * a transition may fire, so changing one can change the meaning of a test. Where a test spawns
 * several animators they share one engine, and the earlier ones keep running beside the later
 * ones.
 */
#include <functional>

#include <gtest/gtest.h>

#include "anim_test_support.hpp"
#include "engine/core/callback_list.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/log.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/time.hpp"
#include "engine/io/file_system.hpp"

using namespace engine;
using anim_test::AnimFixture;

namespace {

// Idle -> Target when one condition holds; everything else is a parameter of each type.
std::string OneConditionController(const std::string& _condition) {
    // The condition text goes unchanged between the brackets of the array, so a case may pass one
    // object or several separated by commas. The defaults put i at 2 and f at 0.5, right on the
    // limits that the cases compare against.
    return R"({"parameters": [{"name": "b", "type": "bool"}, {"name": "i", "type": "int", "default": 2},
                              {"name": "f", "type": "float", "default": 0.5}, {"name": "t", "type": "trigger"}],
              "states": [{"name": "Idle"}, {"name": "Target"}],
              "transitions": [{"from": "Idle", "to": "Target", "conditions": [)" +
           _condition + "]}]}";
}

// Both steps act on the same animator, fail first, so pass can build on what fail has set. In the
// case with two conditions, fail sets b to true while i is still 2, and pass then only has to set
// i to 5.
struct ConditionCase {
    const char* condition;
    std::function<void(Animator&)> fail;  // leaves the condition false
    std::function<void(Animator&)> pass;  // makes it true
};

}  // namespace

TEST_F(AnimFixture, ConditionsOfEachTypeGateTheirTransition) {
    // The number cases sit on the limit to show that greater and less are strict: i at 2 does not
    // pass "greater 2", but 3 does. A bool condition without a test means that the bool must be
    // true.
    const ConditionCase cases[] = {
        {R"({"param": "b", "equals": true})", [](Animator& _a) { _a.SetBool("b", false); }, [](Animator& _a) { _a.SetBool("b", true); }},
        {R"({"param": "b", "equals": false})", [](Animator& _a) { _a.SetBool("b", true); }, [](Animator& _a) { _a.SetBool("b", false); }},
        {R"({"param": "b"})", [](Animator&) {}, [](Animator& _a) { _a.SetBool("b", true); }},
        {R"({"param": "i", "greater": 2})", [](Animator& _a) { _a.SetInteger("i", 2); }, [](Animator& _a) { _a.SetInteger("i", 3); }},
        {R"({"param": "i", "less": 2})", [](Animator& _a) { _a.SetInteger("i", 2); }, [](Animator& _a) { _a.SetInteger("i", 1); }},
        {R"({"param": "i", "equals": 1})", [](Animator& _a) { _a.SetInteger("i", 2); }, [](Animator& _a) { _a.SetInteger("i", 1); }},
        {R"({"param": "i", "notEquals": 2})", [](Animator&) {}, [](Animator& _a) { _a.SetInteger("i", 0); }},
        {R"({"param": "f", "greater": 0.5})", [](Animator& _a) { _a.SetFloat("f", 0.5f); }, [](Animator& _a) { _a.SetFloat("f", 0.51f); }},
        {R"({"param": "f", "less": 0.5})", [](Animator& _a) { _a.SetFloat("f", 0.5f); }, [](Animator& _a) { _a.SetFloat("f", -1.f); }},
        {R"({"param": "t"})", [](Animator&) {}, [](Animator& _a) { _a.SetTrigger("t"); }},
        {R"({"param": "b", "equals": true}, {"param": "i", "equals": 5})", [](Animator& _a) { _a.SetBool("b", true); },
         [](Animator& _a) { _a.SetInteger("i", 5); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // Controllers are cached by path, so the counter gives each case a path of its own:
        // cond0.json, cond1.json and so on.
        Animator* a = Spawn(OneConditionController(c.condition), "animators/cond" + std::to_string(n++) + ".json");
        c.fail(*a);
        // Several frames with the condition false show that the state holds, not just that the
        // first check came too early.
        m_engine->RunFrames(3);
        EXPECT_EQ(StateOf(*a), "Idle");
        c.pass(*a);
        // A single frame has to be enough once the condition is true.
        m_engine->RunFrames(1);
        EXPECT_EQ(StateOf(*a), "Target");
    }
}

TEST_F(AnimFixture, TriggerIsConsumedByTheTransitionThatFires) {
    // A ping-pong on one trigger: an unconsumed trigger would bounce straight back.
    Animator* a = Spawn(R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Other", "type": "trigger"}],
        "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}]},
                        {"from": "B", "to": "A", "conditions": [{"param": "Go"}]},
                        {"from": "B", "to": "C", "conditions": [{"param": "Other"}]}]})");
    m_engine->RunFrames(1);
    a->SetTrigger("Go");
    // Reading a trigger with GetBool does not use it up, since the transition still fires in the
    // next frame.
    EXPECT_TRUE(a->GetBool("Go"));
    m_engine->RunFrames(1);
    EXPECT_EQ(StateOf(*a), "B");
    EXPECT_FALSE(a->GetBool("Go"));
    m_engine->RunFrames(5);
    EXPECT_EQ(StateOf(*a), "B");

    // A trigger no transition of the current state tests stays set until one does.
    a->ResetTrigger("Go");
    a->Play("A");
    // The only way out of A tests Go, so Other stays pending through the three frames below.
    a->SetTrigger("Other");
    m_engine->RunFrames(3);
    EXPECT_EQ(StateOf(*a), "A");
    EXPECT_TRUE(a->GetBool("Other"));
    a->SetTrigger("Go");
    m_engine->RunFrames(1);  // A -> B on Go
    m_engine->RunFrames(1);  // B -> C on the Other left over from before
    EXPECT_EQ(StateOf(*a), "C");
    EXPECT_FALSE(a->GetBool("Other"));

    // ResetTrigger withdraws a trigger before it is used.
    Animator* b = Spawn(R"({"parameters": [{"name": "Go", "type": "trigger"}], "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}]}]})",
                        "animators/reset.json");
    // Set and withdrawn between two frames, so no transition check ever sees the trigger.
    b->SetTrigger("Go");
    b->ResetTrigger("Go");
    m_engine->RunFrames(2);
    EXPECT_EQ(StateOf(*b), "A");
}

TEST_F(AnimFixture, ExitTimeOnOneShotAndLoopingStates) {
    // One-shot of half a second: 30 frames reach normalised time 1, the transition fires on the next check.
    Animator* once = Spawn(R"({"states": [{"name": "Shot", "clip": {"length": 0.5, "loop": false}}, {"name": "After"}],
        "transitions": [{"from": "Shot", "to": "After", "hasExitTime": true, "exitTime": 1}]})",
                           "animators/once.json");
    m_engine->RunFrames(30);
    EXPECT_EQ(StateOf(*once), "Shot");
    // Frame 30 brings the time to 30/60 s over a length of 0.5 s, which is 1, yet the state is
    // still Shot. That is why a 31st frame is needed.
    EXPECT_FLOAT_EQ(once->GetCurrentStateInfo().normalizedTime, 1.f);
    m_engine->RunFrames(1);
    EXPECT_EQ(StateOf(*once), "After");

    // Looping one-second state, exit at 0.5 with a condition: a condition that turns true after the exit
    // point waits for the next cycle's exit point.
    Animator* loop = Spawn(R"({"parameters": [{"name": "Ready", "type": "bool"}],
        "states": [{"name": "Loop", "loop": true}, {"name": "Out"}],
        "transitions": [{"from": "Loop", "to": "Out", "exitTime": 0.5, "conditions": [{"param": "Ready", "equals": true}]}]})",
                           "animators/loop.json");
    // The exit point at 0.5 goes by here with Ready still false. The count starts at the spawn of
    // this animator, not at the start of the engine.
    m_engine->RunFrames(42);  // normalised time 0.7
    loop->SetBool("Ready", true);
    m_engine->RunFrames(40);  // 1.37
    EXPECT_EQ(StateOf(*loop), "Loop");
    // The normalised time of a looping state goes on past 1 instead of wrapping: 82 frames give
    // 82/60, about 1.37. This check also proves that the state really played on while it waited.
    EXPECT_GT(loop->GetCurrentStateInfo().normalizedTime, 1.3f);
    // The total is now 92 frames, or 1.53, so the second exit point at 1.5 was reached with Ready
    // true.
    m_engine->RunFrames(10);  // passes 1.5
    EXPECT_EQ(StateOf(*loop), "Out");
}

TEST_F(AnimFixture, AnyStateTransitionsWinAndRespectSelfTransitions) {
    // SELF is a placeholder, and the text is not valid JSON until it has been replaced. The search
    // is case-sensitive, so it does not stop at the "Self" inside canTransitionToSelf.
    const char* kDoc = R"({"parameters": [{"name": "Run", "type": "bool"}, {"name": "Die", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Dead", "hooks": [{"type": "RecordHook", "fields": {"m_Label": "dead"}}]}],
        "defaultState": "Idle",
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "Run", "equals": true}]},
                        {"from": "AnyState", "to": "Dead", "conditions": [{"param": "Die"}], "canTransitionToSelf": SELF}]})";
    for (const bool self : {false, true}) {
        SCOPED_TRACE(self ? "may re-enter" : "no re-entry");
        std::string doc = kDoc;
        doc.replace(doc.find("SELF"), 4, self ? "true" : "false");
        // Both rounds share the list, so the entries of the first must go. Its animator is still
        // in Dead and keeps adding updates, but no further enters, so the count below stays right.
        anim_test::Calls().clear();
        Animator* a = Spawn(doc, self ? "animators/any_self.json" : "animators/any.json");
        a->SetBool("Run", true);
        m_engine->RunFrames(1);
        EXPECT_EQ(StateOf(*a), "Run");

        // Both Idle->Run and the any-state transition hold: the any-state one is checked first.
        a->Play("Idle");
        // Run is still true from above, so without the any-state transition this frame would lead
        // from Idle to Run.
        a->SetTrigger("Die");
        m_engine->RunFrames(1);
        EXPECT_EQ(StateOf(*a), "Dead");

        a->SetTrigger("Die");
        // Two frames rather than one: if re-entry did not consume the trigger, the second frame
        // would enter Dead again and the count would be 3.
        m_engine->RunFrames(2);
        EXPECT_EQ(StateOf(*a), "Dead");
        EXPECT_EQ(CallsOf("enter").size(), self ? 2u : 1u);
        // Without re-entry the trigger was not used, so it is still set.
        EXPECT_EQ(a->GetBool("Die"), !self);
    }
}

TEST_F(AnimFixture, MissingControllerAndParametersAreLoggedOnceAndReadZero) {
    LogCapture log;
    Animator* none = SpawnWithPath("animators/nope.json", "ghost");
    // The frames and the calls that follow give the animator many chances to repeat its complaint
    // about the controller.
    m_engine->RunFrames(3);
    EXPECT_FALSE(none->GetBool("Jump"));
    EXPECT_EQ(none->GetInteger("active"), 0);
    EXPECT_EQ(none->GetFloat("Offset"), 0.f);
    none->SetTrigger("Jump");
    EXPECT_TRUE(none->GetCurrentStateInfo().name.empty());
    // Counted before "ghost2" is spawned, because a search for "ghost" would match that name as
    // well.
    int mentions = 0;
    for (const auto& [level, line] : log.Lines())
        if (line.find("ghost") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
    // A second animator with the same broken path says so too, without reading the disk again.
    SpawnWithPath("animators/nope.json", "ghost2")->GetBool("x");
    EXPECT_TRUE(log.Contains("ghost2"));

    // The calls below use "Grnded", which this controller does not have, and read the int "n" as a
    // float, to provoke one miss and one type mismatch.
    const char* kDoc = R"({"parameters": [{"name": "Grounded", "type": "bool", "default": true}, {"name": "n", "type": "int", "default": 4}],
                           "states": [{"name": "Idle"}]})";
    Animator* a = Spawn(kDoc, "animators/params.json", "first");
    Animator* b = Spawn(kDoc, "animators/params.json", "second");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(a->GetBool("Grnded"));
        // Setting an unknown parameter does not create it, as the read in the next round still
        // gives false.
        a->SetBool("Grnded", true);
        EXPECT_EQ(a->GetFloat("n"), 0.f);  // wrong type reads 0 too
    }
    EXPECT_FALSE(b->GetBool("Grnded"));
    EXPECT_TRUE(a->GetBool("Grounded"));
    EXPECT_EQ(a->GetInteger("n"), 4);
    // Without the once-only rule there would be seven misses, two in each of three rounds on the
    // first animator plus one on the second, and three mismatches.
    int misses = 0, mismatches = 0;
    for (const auto& [level, line] : log.Lines()) {
        if (line.find("'Grnded'") != std::string::npos) ++misses;
        if (line.find("'n' is of type int") != std::string::npos) ++mismatches;
    }
    EXPECT_EQ(misses, 2);  // once for each animator
    EXPECT_EQ(mismatches, 1);
}

TEST_F(AnimFixture, DisablingResetsUnlessAskedToKeepState) {
    const char* kDoc = R"({"parameters": [{"name": "Go", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go", "equals": true}]}]})";
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "reset");
        Animator* a = Spawn(kDoc, keep ? "animators/keep.json" : "animators/reset.json");
        a->m_KeepStateOnDisable = keep;
        a->SetBool("Go", true);
        // Go moves the animator to B early on, so by frame 30 its time is well above zero and a
        // reset could not go unnoticed.
        m_engine->RunFrames(30);
        ASSERT_EQ(StateOf(*a), "B");
        const float before = a->GetCurrentStateInfo().normalizedTime;

        a->entity().SetActive(false);
        m_engine->RunFrames(10);  // inactive animators do not advance
        // Only the keeping animator has its time checked while inactive; what the other one
        // reports at this point is left open.
        if (keep) {
            EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().normalizedTime, before);
        }
        a->entity().SetActive(true);
        // Read before another frame runs, so the parameter must already have its final value: back
        // to its default of false after a reset, still true when kept.
        EXPECT_EQ(a->GetBool("Go"), keep);
        m_engine->RunFrames(1);
        // After a reset, Go is false again, so the animator stays in A instead of moving straight
        // back to B.
        EXPECT_EQ(StateOf(*a), keep ? "B" : "A");
    }
}

TEST_F(AnimFixture, UnscaledAnimatorsPlayWhileGameTimeIsStopped) {
    const char* kDoc = R"({"states": [{"name": "Spin"}]})";
    // Both animators play the same controller, so the update mode is the only thing that can set
    // them apart.
    Animator* game = Spawn(kDoc, "animators/spin.json", "game");
    Animator* menu = Spawn(kDoc, "animators/spin.json", "menu");
    menu->m_UpdateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0.f);
    m_engine->RunFrames(30);
    // The scale is global and not part of the fixture's engine, so it is put back as soon as the
    // frames have run.
    Time::SetTimeScale(1.f);
    EXPECT_FLOAT_EQ(game->GetCurrentStateInfo().normalizedTime, 0.f);
    // Thirty frames of 1/60 s are half of a one-second cycle. The tolerance allows for rounding in
    // the sum of the steps.
    EXPECT_NEAR(menu->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimFixture, SceneDataBuildsAnimatorsAndCallbackListsDriveThem) {
    FileSystem::CreateDirectories(m_assets.File("animators"));
    // Written to disk rather than cached from text, because the animator built from the template
    // below has only the path and must load the controller itself.
    FileSystem::WriteFile(m_assets.File("animators/door.json"), R"({
        "parameters": [{"name": "Open", "type": "trigger"}],
        "states": [{"name": "Shut"}, {"name": "Opening", "speed": 2}],
        "transitions": [{"from": "Shut", "to": "Opening", "conditions": [{"param": "Open"}]}]})");
    const Entity* proto = m_engine->templates().AddFromText("templates/door.json", R"({"entities": [{"id": 1, "name": "door",
        "components": [{"type": "Animator", "fields": {"m_Controller": {"controller": "animators/door.json"}, "m_Speed": 0.5,
                                                       "m_UpdateMode": "UnscaledTime"}}]}]})");
    ASSERT_NE(proto, nullptr);
    Entity* door = m_engine->Instantiate(TemplateRef{"templates/door.json"});
    ASSERT_NE(door, nullptr);
    auto* a = door->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controller().path, "animators/door.json");
    EXPECT_EQ(a->m_UpdateMode, AnimatorUpdateMode::UnscaledTime);
    ASSERT_NE(a->controllerAsset(), nullptr);

    // The operation is found by its name and gets its argument as a Value, so data alone is enough
    // to drive the animator.
    ASSERT_TRUE(InvokeOperation(*a, "SetTrigger", Value{std::string("Open")}));
    m_engine->RunFrames(1);
    EXPECT_EQ(StateOf(*a), "Opening");
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().speed, 1.f);  // animator 0.5 x state 2
    // The first transition used up Open, so the frame after this call cannot lead back to Opening.
    ASSERT_TRUE(InvokeOperation(*a, "Play", Value{std::string("Shut")}));
    m_engine->RunFrames(1);
    EXPECT_EQ(StateOf(*a), "Shut");
}
