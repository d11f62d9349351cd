// The kept demo of stage 1, recorded from the real game in a window and
// played through to the closing lines (scripts/record-stage-demo.sh), replays
// on the harness to the end the recording wrote into it: the same score,
// stage frame and spare craft, late on exactly its late frames, and the same
// closing frame as when it was kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/demo_header.h"
#include "tests/game/demo_text.h"
#include "tests/game/harness.h"

namespace {

const std::string kDemos = std::string(TYVOK_SOURCE_DIR) + "/tests/demos/";

// The frames its `late` lines name.
long LateFrames(const std::string& demo) {
    std::istringstream in(demo);
    long frames = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string when, what;
        long count = 1;
        if (!(words >> when >> what) || what != "late") continue;
        if (words >> count) frames += count;
        else frames += 1;
    }
    return frames;
}

std::string Hex32(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

TEST(StageDemoTest, TheKeptStageDemoReplaysToItsRecordedEndAndClosingFrame) {
    const std::string demo = ReadText(kDemos + "stage1.demo");
    ASSERT_NE(demo.find("# end:"), std::string::npos) << "a complete demo ends with its end line";
    // The demo holds for the data it was recorded with: after a change to the
    // data, record it again with scripts/record-stage-demo.sh.
    ASSERT_EQ(::chdir(TYVOK_DATA_DIR), 0);
    const DemoHeaderFacts facts = ReadDemoHeader(demo);
    ASSERT_FALSE(facts.data.empty());
    const auto differing = DifferingDataFile(facts);
    ASSERT_FALSE(differing) << *differing << " is not the one tests/demos/stage1.demo was recorded with: "
                            << "record it again with scripts/record-stage-demo.sh";

    const std::string frame = EndFact(demo, "stage_frame");
    ASSERT_GT(std::stol(frame), 3750) << "the demo plays through to the last closing line";
    TempDir out;
    const std::string closing = out.path() + "/closing.idx";
    const HarnessRun run = RunHarness(demo, {"--shot-frame", frame + ":" + closing});
    ASSERT_EQ(run.status, 0) << run.stdoutText;
    EXPECT_EQ(Field(run.summary, "ended"), "quit") << "the recorded run quit from the title menu";
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    EXPECT_EQ(Field(run.summary, "score"), EndFact(demo, "score"));
    EXPECT_EQ(Field(run.summary, "stage_frame"), frame);
    EXPECT_EQ(Field(run.summary, "lives"), EndFact(demo, "lives"));
    EXPECT_EQ(Field(run.summary, "frames_late"), std::to_string(LateFrames(demo)));
    const auto crc = FileCrc32(closing);
    ASSERT_TRUE(crc);
    std::string kept = ReadText(kDemos + "stage1-final.idx.crc32");
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == ' ')) kept.pop_back();
    EXPECT_EQ(Hex32(*crc), kept) << "the closing frame differs from the one kept";
}

}  // namespace
