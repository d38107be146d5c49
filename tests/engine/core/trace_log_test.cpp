/*
 * Checks that the trace log keeps posts only while open, and that clearing empties it without
 * closing it.
 */
#include <gtest/gtest.h>

#include "engine/core/trace_log.hpp"

using engine::TraceEvent;
using engine::TraceLog;

namespace {

struct TraceLogTest : ::testing::Test {
    // The log is reached through static calls and outlives a test, so it is closed here to keep an
    // open trace from leaking into the next one.
    void TearDown() override { TraceLog::Close(); }
};

TEST_F(TraceLogTest, PostsCountOnlyWhileOpenAndClearKeepsCollecting) {
    TraceLog::Close();
    TraceLog::Post(TraceEvent::Sound, "lost");
    TraceLog::Open();
    EXPECT_TRUE(TraceLog::Entries().empty()) << "a post with no trace open is dropped";

    TraceLog::Post(TraceEvent::SceneLoaded, "MainMenu");
    TraceLog::Post(TraceEvent::Sound, "a name longer than any short-string buffer, so it lives on the heap");
    ASSERT_EQ(TraceLog::Entries().size(), 2u);
    EXPECT_EQ(TraceLog::Entries()[0].kind, TraceEvent::SceneLoaded);
    EXPECT_EQ(TraceLog::Entries()[0].name, "MainMenu");

    TraceLog::Clear();
    // Posted without a name into a log that has held longer ones, so leftover text would show in
    // the check below.
    TraceLog::Post(TraceEvent::EventSystemOff);
    ASSERT_EQ(TraceLog::Entries().size(), 1u) << "a cleared tap starts over, reusing its entries";
    EXPECT_EQ(TraceLog::Entries()[0].kind, TraceEvent::EventSystemOff);
    EXPECT_EQ(TraceLog::Entries()[0].name, "") << "a reused entry keeps nothing of the one before";

    TraceLog::Close();
    EXPECT_TRUE(TraceLog::Entries().empty());
}

}  // namespace
