// The replay's options the harness and the browser's replay share: each is
// taken with its value, a bad or missing value is named, and any other word
// is left to the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/replay/replay_args.h"

namespace {

using plat::replay::ArgTaken;
using plat::replay::ReplayArgs;
using plat::replay::TakeReplayArg;

struct Case {
    std::vector<std::string> args;
    ArgTaken taken;
    std::size_t next;   // where `i` stands after
    std::string error;  // when Bad
};

// The index is left on the last word used, not past it: 1 after an option with a value, 0 after
// --no-sound. A refused value still moves it to 1, while a missing value or an unknown word leaves
// it at 0.
TEST(ReplayArgsTest, EachOptionIsTakenWithItsValueAndABadOneIsNamed) {
    // The limits are tried from both sides: 4294967295 is the largest 32-bit value and 4294967296
    // is refused, as 256 is after 255 for the stage. Trailing letters, as in 2x, make the whole
    // value bad.
    const Case cases[] = {
        {{"--keys", "a.keys"}, ArgTaken::Yes, 1, ""},
        {{"--no-sound", "--keys"}, ArgTaken::Yes, 0, ""},
        {{"--clock-start", "4294967295"}, ArgTaken::Yes, 1, ""},
        {{"--clock-start", "4294967296"}, ArgTaken::Bad, 1, "bad value for --clock-start: 4294967296"},
        {{"--work-ms", "-1"}, ArgTaken::Bad, 1, "bad value for --work-ms: -1"},
        {{"--stage", "255"}, ArgTaken::Yes, 1, ""},
        {{"--stage", "256"}, ArgTaken::Bad, 1, "bad value for --stage: 256"},
        {{"--stage", "2x"}, ArgTaken::Bad, 1, "bad value for --stage: 2x"},
        {{"--keys"}, ArgTaken::Bad, 0, "--keys needs a value"},
        {{"--until-ms", "5"}, ArgTaken::No, 0, ""},
        {{"--hold-frame", "5"}, ArgTaken::No, 0, ""},
    };
    for (const Case& c : cases) {
        ReplayArgs out;
        std::string error;
        std::size_t i = 0;
        EXPECT_EQ(TakeReplayArg(c.args, i, out, error), c.taken) << c.args[0];
        EXPECT_EQ(i, c.next) << c.args[0];
        EXPECT_EQ(error, c.error) << c.args[0];
    }
}

TEST(ReplayArgsTest, TheValuesLandInTheirFields) {
    const std::vector<std::string> args = {"--keys", "run.demo", "--clock-start", "7", "--work-ms",
                                           "12",     "--stage",  "2",             "--no-sound"};
    ReplayArgs out;
    std::string error;
    // Since each call stops on the option's last word, the loop's own step lands on the next
    // option: the calls start at 0, 2, 4, 6 and 8.
    for (std::size_t i = 0; i < args.size(); ++i) ASSERT_EQ(TakeReplayArg(args, i, out, error), ArgTaken::Yes);
    EXPECT_EQ(out.keysFile, "run.demo");
    EXPECT_EQ(out.clockStartMs, 7u);
    EXPECT_EQ(out.workMs, 12u);
    EXPECT_EQ(out.stage, 2);
    EXPECT_TRUE(out.bNoSound);
}

}  // namespace
