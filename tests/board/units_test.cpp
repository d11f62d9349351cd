// The board's units alone: names, a demo's header lines, the rate, and what
// a verifier child's end makes of an entry.
#include <gtest/gtest.h>
#include <signal.h>

#include "board/demo_data.h"
#include "board/player_name.h"
#include "board/rate_limiter.h"
#include "board/verdict.h"

namespace board {
namespace {

// Checks the board's small parts without a running server: the player name rule, the rate limit,
// the reading of a demo's header and the judging of a verifier child's end. Each test hands
// made-up input straight to one unit, with times and child results built by hand, so nothing
// sleeps and no process is started.
TEST(PlayerNameTest, WellFormedShortNamesWithoutControlsPass) {
    const struct {
        std::string name;
        bool good;
    } kCases[] = {
        {"a", true},
        {"ÄÖü ñ", true},
        {"\xf0\x9f\x98\x80", true},  // U+1F600
        {std::string(24, 'x'), true},
        {std::string(25, 'x'), false},
        {"\x7f", false},
        {"\xe0\x80\x80", false},  // overlong NUL
        {"\xf8\x88\x80\x80\x80", false},
        {"\x80", false},
        {"   ", false},
        {" a ", true},
    };
    // NameProblem returns a complaint or nothing, so a good name is one without a value. Length
    // ends at 24, and spaces are fine around a letter but not alone.
    for (const auto& c : kCases) EXPECT_EQ(!NameProblem(c.name).has_value(), c.good) << c.name;
}

TEST(RateLimiterTest, CountsAMinutePerAddress) {
    RateLimiter limiter(2);
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(1)));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(2)));
    EXPECT_TRUE(limiter.Allow("b", t0 + std::chrono::seconds(2)));
    // At 60 s the call made at t0 is exactly a minute old and no longer counts, the one at 1 s
    // still does, and the refused one at 2 s never did. That leaves one place of two, which this
    // call takes, so the next is refused.
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(60)));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(60)));
}

TEST(DemoDataTest, HeaderLinesNameTheStageAndTheDataFiles) {
    // The first key line ends the header, so the B.SPR line after it must not be read. The lines
    // before it end in CR LF, which must not spoil the values.
    const DemoHeaderLines h = ReadHeaderLines(
        "# tyvok demo: x\r\n# stage 2\r\n# data A.SPR crc32 0000000a\r\n+3 RETURN down\n# data B.SPR crc32 1\n");
    EXPECT_EQ(h.stage, 2);
    ASSERT_EQ(h.data.size(), 1u);
    // The checksum is read as hexadecimal: 0000000a is 10.
    EXPECT_EQ(h.data.at("A.SPR"), 10u);
    EXPECT_FALSE(h.badDataLine);
    EXPECT_TRUE(ReadHeaderLines("# data A.SPR crc32 xyz12345\n").badDataLine);
}

ChildResult Exited(int code, std::string out) {
    ChildResult r;
    r.end = ChildResult::End::kExited;
    r.code = code;
    r.out = std::move(out);
    return r;
}

TEST(VerdictTest, TheVerifiersAnswerAndExitStatusMakeTheOutcome) {
    const std::string verified =
        R"({"verified": true, "reason": "ok", "score": 10, "stage": 1, "stage_frame": 5, "lives": 1, "frames": 9,)"
        R"( "data": [], "checkpoints": 0, "checkpoints_total": 0, "first_difference": null,)"
        R"( "cheats": {"invincible": false, "speed_changed": %s}})";
    // Works on a copy, so the placeholder is still there for the next case.
    const auto with = [&](const char* speed) {
        std::string s = verified;
        return s.replace(s.find("%s"), 2, speed);
    };
    ChildResult signaled;
    signaled.end = ChildResult::End::kSignaled;
    signaled.code = SIGABRT;
    // Differs from the plain abort only in its error text: the same signal 6 must be told as lack
    // of memory when the child reported bad_alloc.
    ChildResult oom = signaled;
    oom.errTail = "terminate called after throwing an instance of 'std::bad_alloc'";
    const struct {
        ChildResult result;
        Status status;
        const char* reason;
    } kCases[] = {
        {Exited(0, with("false") + "\n"), Status::kVerified, "ok"},
        {Exited(0, with("true")), Status::kMarked, "played with cheats (speed changed)"},
        {Exited(1, with("false")), Status::kRefuted, "disagree"},
        {Exited(0, with("false") + "\n{}\n"), Status::kRefuted, "not a verdict"},
        {Exited(2, R"({"verified": false, "reason": "not a demo: no header"})"), Status::kRefuted, "not a demo"},
        {Exited(0, ""), Status::kRefuted, "not a verdict"},
        {Exited(3, ""), Status::kRefuted, "ended with status 3"},
        {signaled, Status::kRefuted, "signal 6"},
        {oom, Status::kRefuted, "out of memory"},
    };
    for (const auto& c : kCases) {
        const Outcome o = JudgeReplay(c.result, ChildLimits{});
        EXPECT_EQ(o.status, c.status) << c.result.out;
        // Only a part of the reason is compared, so the wording around it may change.
        EXPECT_NE(o.reason.find(c.reason), std::string::npos) << o.reason;
    }
}

}  // namespace
}  // namespace board
