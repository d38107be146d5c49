/*
 * Plays small JSON state machines frame by frame and checks which calls their hooks receive, in
 * what order and at what normalised time. The recorded calls of all animators in a test land in
 * one list, so a test clears it before the stretch it wants to judge, or filters it by kind or
 * label. A frame is 1/60 s, which turns frame counts into the expected times.
 */
#include <gtest/gtest.h>

#include "anim_test_support.hpp"
#include "engine/core/entity.hpp"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Calls;

namespace {

const char* kTwoStates = R"({"parameters": [{"name": "Next", "type": "trigger"}],
    "states": [{"name": "Loop", "hooks": [{"type": "RecordHook", "fields": {"m_Label": "loop"}}]},
               {"name": "Once", "clip": {"length": 0.5, "loop": false}, "hooks": [{"type": "RecordHook", "fields": {"m_Label": "once"}}]}],
    "transitions": [{"from": "Loop", "to": "Once", "conditions": [{"param": "Next"}]}]})";

}  // namespace

TEST_F(AnimFixture, HooksSeeEnterUpdateExitWithNormalisedTime) {
    Animator* a = Spawn(kTwoStates);
    m_engine->RunFrames(90);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front().what, "enter");
    EXPECT_EQ(Calls().front().state, "Loop");
    EXPECT_EQ(Calls().front().normalizedTime, 0.f);
    auto updates = CallsOf("update");
    ASSERT_EQ(updates.size(), 90u);
    for (std::size_t i = 1; i < updates.size(); ++i) EXPECT_GT(updates[i].normalizedTime, updates[i - 1].normalizedTime);
    EXPECT_NEAR(updates.back().normalizedTime, 1.5f, 1e-4f);  // a looping state counts cycles past 1

    // Leaving: exit of the old state, then enter and the first update of the new one, in the same frame.
    Calls().clear();
    a->SetTrigger("Next");
    m_engine->RunFrames(1);
    // Exactly three calls means the old state gets no update in the frame that leaves it. Its exit
    // sees the time of its last update, while the new state already moves by this frame: (1/60) /
    // 0.5 = 1/30.
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0].what + Calls()[0].label, "exitloop");
    EXPECT_NEAR(Calls()[0].normalizedTime, 1.5f, 1e-4f);
    EXPECT_EQ(Calls()[1].what + Calls()[1].label, "enteronce");
    EXPECT_EQ(Calls()[1].normalizedTime, 0.f);
    EXPECT_EQ(Calls()[2].what + Calls()[2].label, "updateonce");
    EXPECT_NEAR(Calls()[2].normalizedTime, 1.f / 30.f, 1e-4f);

    // A one-shot state stops at 1.
    m_engine->RunFrames(60);
    // 60 more frames are 1 s, two clip lengths, so a time that was not held would now be past 2.
    updates = CallsOf("update");
    EXPECT_FLOAT_EQ(updates.back().normalizedTime, 1.f);
    EXPECT_EQ(a->GetCurrentStateInfo().normalizedTime, 1.f);
}

TEST_F(AnimFixture, HooksArePerAnimatorAndRunInCreationOrder) {
    Spawn(kTwoStates, "animators/test.json", "first");
    Spawn(kTwoStates, "animators/test.json", "second");
    m_engine->RunFrames(3);
    const auto updates = CallsOf("update");
    ASSERT_EQ(updates.size(), 6u);
    // Three frames of two animators interleave: index 3 is the second animator's update number 2.
    for (std::size_t i = 0; i < updates.size(); ++i) {
        EXPECT_EQ(updates[i].entity, i % 2 == 0 ? "first" : "second");
        EXPECT_EQ(updates[i].updatesSoFar, static_cast<int>(i / 2) + 1);  // a shared hook would count 1..6
    }
}

TEST_F(AnimFixture, HookCanRemoveItselfOrSwitchItsEntityOff) {
    Animator* a = Spawn(R"({"parameters": [{"name": "Again", "type": "trigger"}],
        "states": [{"name": "S", "hooks": [{"type": "RecordHook", "fields": {"m_Label": "once", "m_RemoveOnEnter": true}},
                                          {"type": "RecordHook", "fields": {"m_Label": "always"}}]}],
        "transitions": [{"from": "S", "to": "S", "conditions": [{"param": "Again"}]}]})");
    m_engine->RunFrames(2);
    a->SetTrigger("Again");
    m_engine->RunFrames(2);
    // The hook that removes itself stands first in the list, so its removal during enter must not
    // make the machine skip the hook after it.
    int onceCalls = 0, alwaysEnters = 0;
    for (const auto& c : Calls()) {
        if (c.label == "once") ++onceCalls;
        if (c.label == "always" && c.what == "enter") ++alwaysEnters;
    }
    EXPECT_EQ(onceCalls, 1);  // its first enter only, never an update or the second enter
    EXPECT_EQ(alwaysEnters, 2);

    // A last-state hook switches the entity off on entry: the update stops there, and coming back on starts
    // the machine over from its default state.
    Calls().clear();
    Animator* b = Spawn(R"({"states": [{"name": "End", "hooks": [{"type": "RecordHook", "fields": {"m_Label": "end", "m_DeactivateOnEnter": true}}]}]})",
                        "animators/end.json", "ender");
    // The first animator is still in the same engine, so the label is what tells the new hook's
    // calls from its calls.
    auto endCalls = [] {
        std::vector<std::string> out;
        for (const auto& c : Calls())
            if (c.label == "end") out.push_back(c.what);
        return out;
    };
    m_engine->RunFrames(3);
    EXPECT_FALSE(b->entity().activeSelf());
    EXPECT_EQ(endCalls(), std::vector<std::string>{"enter"});
    b->entity().SetActive(true);
    m_engine->RunFrames(1);
    // The second enter switches the entity off again, so again no update follows it.
    EXPECT_EQ(endCalls(), (std::vector<std::string>{"enter", "enter"}));
}

TEST_F(AnimFixture, StandingTimeStillUpdatesHooksWithTheSameTime) {
    Animator* a = Spawn(kTwoStates);
    m_engine->RunFrames(30);
    // The loop stands at 30/60 = 0.5 here. Zero speed freezes that value but must not stop the one
    // update per frame.
    a->m_Speed = 0.f;
    Calls().clear();
    m_engine->RunFrames(5);
    const auto updates = CallsOf("update");
    ASSERT_EQ(updates.size(), 5u);
    for (const auto& u : updates) EXPECT_NEAR(u.normalizedTime, 0.5f, 1e-4f);
}
