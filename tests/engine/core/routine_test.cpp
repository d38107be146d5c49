/*
 * Checks when engine routines resume, end and are stopped, by running a headless lockstep engine
 * for a set number of frames and comparing counters the routine bodies raise. The tests build
 * their engine in the test body and start routines from a Linker component that acts as owner.
 * Time moves only through RunFrames, so the expected counts are exact rather than approximate. The
 * last test leaves routines aside and checks which memory blocks the pool hands out again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/block_pool.hpp"
#include "engine/core/engine.hpp"
#include "support/temp_dir.hpp"
#include "test_types.hpp"

using namespace engine;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { core_test::RegisterTestTypes(); }
    Engine MakeEngine() { return Engine(EngineConfig{.assetPath = "/nonexistent", .dataPath = dir.path(), .lockstep = true, .headless = true}); }
    ozla_test::TempDir dir;
};

// Counts how often it got past a wait, so tests can see when each resume happened.
Routine Loop(int& _resumes, std::function<void()> _wait_kind_marker, int _kind, float _seconds = 0.f) {
    // The loop has no exit of its own, so a routine built from it ends only when its handle, its
    // owner or the engine ends it.
    for (;;) {
        switch (_kind) {
            case 0: co_await NextFrame{}; break;
            case 1: co_await NextFixedStep{}; break;
            case 2: co_await WaitSeconds{_seconds}; break;
            default: co_await WaitRealSeconds{_seconds}; break;
        }
        // Raised only after a wait has finished, so a routine that has just been started still
        // shows 0.
        ++_resumes;
        // The marker runs after the count, so a marker that stops the routine still leaves this
        // resume counted. An empty function is skipped.
        if (_wait_kind_marker) _wait_kind_marker();
    }
}

// Counts once before each wait and once more after the loop. With _steps = 3 the count is 1 right
// after the start and 4 after three frames. With _steps = 0 no wait is reached, so the body
// finishes during the start itself.
Routine CountThenEnd(int& _n, int _steps) {
    for (int i = 0; i < _steps; ++i) {
        ++_n;
        co_await NextFrame{};
    }
    ++_n;
}

}  // namespace

struct WaitCase {
    const char* name;
    int kind;
    float seconds;
    float timeScale;
    int frames;
    int expectedResumes;
};

class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeCountOverFrames) {
    const WaitCase& c = GetParam();
    Engine e = MakeEngine();
    auto* owner = e.CreateEntity("owner")->AddComponent<core_test::Linker>();
    Time::SetTimeScale(c.timeScale);
    int resumes = 0;
    owner->StartRoutine(Loop(resumes, nullptr, c.kind, c.seconds));
    EXPECT_EQ(resumes, 0);  // started: ran to its first wait only
    e.RunFrames(c.frames);
    EXPECT_EQ(resumes, c.expectedResumes);
}

// A lockstep frame lasts 1/60 second, so a wait of 0.5 seconds spans 30 frames and 60 frames give
// 2 resumes. At scale 0.5, ten frames hold only 5 fixed steps. Scale 0 stops fixed steps and
// game-time waits, while NextFrame and WaitRealSeconds carry on.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
                         ::testing::Values(WaitCase{"next_frame", 0, 0, 1, 10, 10},
                                           WaitCase{"fixed_step", 1, 0, 1, 10, 10},
                                           WaitCase{"fixed_step_paused", 1, 0, 0, 10, 0},  // no physics steps at scale 0
                                           WaitCase{"fixed_step_slowed", 1, 0, 0.5f, 10, 5},
                                           WaitCase{"game_half_second", 2, 0.5f, 1, 60, 2},
                                           WaitCase{"game_time_paused", 2, 0.5f, 0, 120, 0},
                                           WaitCase{"real_time_paused", 3, 0.5f, 0, 60, 2},
                                           WaitCase{"next_frame_paused", 0, 0, 0, 10, 10}),
                         [](const auto& _i) { return std::string(_i.param.name); });

TEST_F(RoutineTest, StartRunsToFirstWaitAndEndsByItself) {
    Engine e = MakeEngine();
    auto* owner = e.CreateEntity("owner")->AddComponent<core_test::Linker>();
    int n = 0;
    RoutineHandle h = owner->StartRoutine(CountThenEnd(n, 3));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(h.IsRunning());
    // The first two frames raise n to 2 and 3. The third leaves the loop, adds the last 1 and ends
    // the routine.
    e.RunFrames(3);
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(h.IsRunning());
    e.RunFrames(2);
    EXPECT_EQ(n, 4);

    int m = 0;
    RoutineHandle instant = owner->StartRoutine(CountThenEnd(m, 0));
    EXPECT_EQ(m, 1);
    EXPECT_FALSE(instant.IsRunning());
}

TEST_F(RoutineTest, StopByHandleDeactivationAndDestruction) {
    Engine e = MakeEngine();
    auto* owner = e.CreateEntity("owner")->AddComponent<core_test::Linker>();
    int byHandle = 0, byDeactivation = 0;
    RoutineHandle h1 = owner->StartRoutine(Loop(byHandle, nullptr, 0));
    owner->StartRoutine(Loop(byDeactivation, nullptr, 0));
    e.RunFrames(2);
    h1.Stop();
    e.RunFrames(2);
    EXPECT_EQ(byHandle, 2);
    EXPECT_EQ(byDeactivation, 4);

    // No frame runs between the two calls, so the unchanged count shows that deactivation itself
    // ends the routine and that reactivation does not bring it back.
    owner->entity().SetActive(false);
    owner->entity().SetActive(true);
    e.RunFrames(2);
    EXPECT_EQ(byDeactivation, 4);  // deactivation ended it for good

    int byDestroy = 0;
    RoutineHandle h3 = owner->StartRoutine(Loop(byDestroy, nullptr, 0));
    // Destroyed before any frame has run, so the loop never gets past its first wait. The handle
    // can still be asked afterwards.
    e.Destroy(&owner->entity());
    e.RunFrames(2);
    EXPECT_EQ(byDestroy, 0);
    EXPECT_FALSE(h3.IsRunning());
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsOwner) {
    Engine e = MakeEngine();
    auto* owner = e.CreateEntity("owner")->AddComponent<core_test::Linker>();
    int n = 0;
    // Declared ahead of the start because the marker captures it by reference. The marker first
    // runs on a resume inside RunFrames, when the handle has already been assigned.
    RoutineHandle self;
    self = owner->StartRoutine(Loop(n, [&] { self.Stop(); }, 0));
    e.RunFrames(3);
    EXPECT_EQ(n, 1);

    int m = 0;
    owner->StartRoutine(Loop(m, [&] { e.Destroy(&owner->entity()); }, 0));
    e.RunFrames(3);
    EXPECT_EQ(m, 1);
}

TEST_F(RoutineTest, WaitUntilAndWaitFor) {
    Engine e = MakeEngine();
    auto* owner = e.CreateEntity("owner")->AddComponent<core_test::Linker>();
    bool gate = false;
    int stage = 0;
    // A coroutine lambda reaches its captures through the closure object, so the closure has to be
    // a named local that outlives the routine. A temporary would leave the captures dangling after
    // the first suspension.
    auto body = [&]() -> Routine {
        co_await WaitUntil{[&] { return gate; }};
        stage = 1;
    };
    RoutineHandle first = owner->StartRoutine(body());
    auto waiter = [&]() -> Routine {
        co_await WaitFor(first);
        stage = 2;
    };
    owner->StartRoutine(waiter());
    e.RunFrames(3);
    EXPECT_EQ(stage, 0);
    gate = true;
    e.RunFrames(1);
    // The waiter may resume in the same frame as the routine it waits for or in the next one, so
    // both 1 and 2 are accepted here. One frame later only 2 is.
    EXPECT_GE(stage, 1);
    e.RunFrames(1);
    EXPECT_EQ(stage, 2);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
    Engine e = MakeEngine();
    auto* owner = e.CreateEntity("owner")->AddComponent<core_test::Linker>();
    owner->entity().SetActive(false);
    int n = 0;
    RoutineHandle h = owner->StartRoutine(CountThenEnd(n, 2));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(n, 0);  // not even the part before the first wait ran
}

TEST(BlockPool, BlocksAreRecycledBySizeClassAndLargeOnesGoToTheHeap) {
    using engine::BlockPool;
    struct Row {
        std::size_t first, second;  // freed, then asked for
        bool same;                  // the freed block comes back
    };
    const Row rows[] = {
        {40, 40, true},
        {40, 64, true},                                                // one class: 1 to 64 bytes
        {40, 65, false},                                               // the next class
        {BlockPool::kLargest, BlockPool::kLargest - 1, true},
        {BlockPool::kLargest + 8, BlockPool::kLargest + 8, false},     // from the heap, never kept
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        void* a = BlockPool::Allocate(row.first);
        ASSERT_NE(a, nullptr);
        std::memset(a, 0xab, row.first);  // the whole size is usable
        // The size is passed again on release and must be the one the block was allocated with.
        BlockPool::Free(a, row.first);
        void* b = BlockPool::Allocate(row.second);
        std::memset(b, 0xcd, row.second);
#if defined(__SANITIZE_ADDRESS__)
        (void)row.same;  // under the sanitizer every block is the heap's
#else
        // Blocks above kLargest get no address check, because the heap is free to return the same
        // address or another one.
        if (row.same) {
            EXPECT_EQ(a, b);
        } else if (row.first <= BlockPool::kLargest) {
            EXPECT_NE(a, b) << "another class";
        }
#endif
        BlockPool::Free(b, row.second);
    }
}
