// The key script's events come out once each, when due, and in the script's
// order whenever several fall due at the same step.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/script_queue.h"

namespace {

using plat::common::ScriptEvent;
using plat::common::ScriptQueue;
using Due = std::vector<std::size_t>;

ScriptEvent Timed(std::uint64_t ms) {
    ScriptEvent e;
    e.at = ms;
    return e;
}

ScriptEvent Framed(std::uint64_t frame) {
    ScriptEvent e;
    e.bAtFrame = true;
    e.at = frame;
    return e;
}

TEST(ScriptQueueTest, TimedEventsComeWhenTheirTimeIsReachedAndOnlyOnce) {
    ScriptQueue q({Timed(100), Timed(50), Timed(100), Timed(200)});
    EXPECT_EQ(q.TakeDue(49, -1), Due{});
    EXPECT_EQ(q.TakeDue(50, -1), Due{1});
    EXPECT_EQ(q.TakeDue(150, -1), (Due{0, 2}));
    EXPECT_EQ(q.TakeDue(150, -1), Due{});
    EXPECT_EQ(q.TakeDue(1000, -1), Due{3});
    EXPECT_EQ(q.TakeDue(2000, -1), Due{});
}

TEST(ScriptQueueTest, FramedEventsComeJustBeforeTheirFramesUpdateAndNeverOutsidePlay) {
    ScriptQueue q({Framed(2), Framed(1), Framed(10)});
    EXPECT_EQ(q.TakeDue(0, -1), Due{});        // outside play, whatever the frame numbers
    EXPECT_EQ(q.TakeDue(0, 0), Due{1});        // before the update that makes the counter 1
    EXPECT_EQ(q.TakeDue(0, 1), Due{0});
    EXPECT_EQ(q.TakeDue(0, 8), Due{});
    EXPECT_EQ(q.TakeDue(0, 0), Due{});         // a new stage starts its counter again: nothing comes twice
    EXPECT_EQ(q.TakeDue(0, 9), Due{2});
}

TEST(ScriptQueueTest, EventsDueTogetherKeepTheScriptsOrder) {
    // A jump of the clock past several times, and frame events due at the same
    // step, all in the order of the script's lines.
    ScriptQueue q({Timed(30), Framed(5), Timed(10), Framed(3), Timed(20)});
    EXPECT_EQ(q.TakeDue(30, 4), (Due{0, 1, 2, 3, 4}));
}

TEST(ScriptQueueTest, NextTimedEventIsTheEarliestNotYetTaken) {
    ScriptQueue q({Framed(1), Timed(300), Timed(100)});
    EXPECT_EQ(q.NextTimedMs(5000), 100u);
    EXPECT_EQ(q.NextTimedMs(50), 50u);
    q.TakeDue(100, -1);
    EXPECT_EQ(q.NextTimedMs(5000), 300u);
    q.TakeDue(300, -1);
    EXPECT_EQ(q.NextTimedMs(5000), 5000u);
    EXPECT_EQ(ScriptQueue().NextTimedMs(7), 7u);
    EXPECT_EQ(ScriptQueue().TakeDue(100, 100), Due{});
}

}  // namespace
