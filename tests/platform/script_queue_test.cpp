// The key script's events come out once each, when due, and in the script's
// order whenever several fall due at the same step; gates of turns hold
// back the lines below them, a key-down ends a step, late lines mark frames.
#include <gtest/gtest.h>

#include <vector>

#include "platform/replay/script_queue.h"

#include <string>

namespace {

using plat::replay::ScriptEvent;
using plat::replay::ScriptClock;
using plat::replay::ScriptQueue;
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

ScriptQueue Queue(const std::string& text) {
    std::string error;
    auto events = plat::replay::ParseKeyScript(text, error);
    EXPECT_TRUE(events) << error;
    return ScriptQueue(events ? *events : std::vector<ScriptEvent>{});
}

// One step at `now`: the lines that came out, as written.
std::vector<std::string> Step(ScriptQueue& q, const ScriptClock& now) {
    std::vector<std::string> lines;
    for (std::size_t i : q.TakeDue(now)) lines.push_back(plat::replay::FormatScriptEvent(q.Event(i)));
    return lines;
}

ScriptClock At(std::uint64_t turns, long long frame = -1, std::uint64_t ms = 0) {
    ScriptClock c;
    c.turns = turns;
    c.playFrame = frame;
    c.ms = ms;
    return c;
}

using Lines = std::vector<std::string>;

TEST(ScriptQueueTest, TurnsCountFromTheLineAboveAndHoldBackTheLinesBelow) {
    ScriptQueue q = Queue("+2 DOWN up\n+3 UP up\n@1 LEFT up\n100 RIGHT up\n");
    EXPECT_EQ(q.NextTimedMs(5000), 5000u) << "the timed line waits behind the gates";
    EXPECT_EQ(Step(q, At(10)), Lines{}) << "the first gate counts from the first step";
    EXPECT_EQ(Step(q, At(11)), Lines{});
    EXPECT_EQ(Step(q, At(12)), Lines{"+2 DOWN up"});
    EXPECT_EQ(Step(q, At(14, 5, 1000)), Lines{}) << "frame and time have come, the +3 line has not";
    EXPECT_EQ(Step(q, At(15, 5, 1000)), (Lines{"+3 UP up", "@1 LEFT up", "100 RIGHT up"}));
    EXPECT_TRUE(q.bFinished());
}

TEST(ScriptQueueTest, AKeyDownEndsTheStepBeforeTheSameKeyChangesAgain) {
    ScriptQueue q = Queue("@5 F1 down\n@5 F1 up\n@5 F1 down\n@5 F1 up\n@5 activate 0\n@5 activate 1\n");
    EXPECT_EQ(Step(q, At(0, 4)), Lines{"@5 F1 down"});
    EXPECT_EQ(Step(q, At(0, 4)), (Lines{"@5 F1 up", "@5 F1 down"}));
    EXPECT_EQ(Step(q, At(0, 4)), (Lines{"@5 F1 up", "@5 activate 0", "@5 activate 1"}));
}

TEST(ScriptQueueTest, DifferentKeysDueTogetherComeOutTogether) {
    ScriptQueue q = Queue("@2 F12 down\n@2 CONTROL down\n@2 LEFT down\n@2 LEFT down\n@2 UP down\n");
    EXPECT_EQ(Step(q, At(0, 1)), (Lines{"@2 F12 down", "@2 CONTROL down", "@2 LEFT down"}));
    EXPECT_EQ(Step(q, At(0, 1)), (Lines{"@2 LEFT down", "@2 UP down"}));
}

TEST(ScriptQueueTest, AGateThatIsAKeyDownEndsTheStepToo) {
    ScriptQueue q = Queue("+0 RETURN down\n+0 RETURN up\n");
    EXPECT_EQ(Step(q, At(3)), Lines{"+0 RETURN down"});
    EXPECT_EQ(Step(q, At(3)), Lines{"+0 RETURN up"});
}

TEST(ScriptQueueTest, LateMarksHoldForTheirFramesOfTheirPlay) {
    ScriptQueue q = Queue("@10 late 3\n@20 late\n+5 RETURN up\n@2 late\n");
    EXPECT_FALSE(q.bLate(9));
    EXPECT_EQ(Step(q, At(100, 9)), Lines{}) << "late lines mark frames, they do not come out";
    const bool expected[] = {false, true, true, true, false};
    for (int f = 9; f <= 13; ++f) EXPECT_EQ(q.bLate(f), expected[f - 9]) << f;
    Step(q, At(110, 19));
    EXPECT_TRUE(q.bLate(20));
    EXPECT_FALSE(q.bLate(21));
    // The next play: its own mark, none of the last one's.
    EXPECT_EQ(Step(q, At(115, -1)), Lines{"+5 RETURN up"});
    Step(q, At(116, 0));
    Step(q, At(117, 1));
    EXPECT_TRUE(q.bLate(2));
    EXPECT_FALSE(q.bLate(10));
    EXPECT_FALSE(q.bLate(20));
    EXPECT_TRUE(q.bFinished());
}

}  // namespace
