// The first stage played through: a craft that holds fire and sweeps from
// side to side meets every wave of the script, and the closing lines follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/frame.h"
#include "tests/game/harness.h"

namespace {

constexpr unsigned char kTextColour = 104;

// Start chosen on the title menu, fire held from frame 20, then left and
// right in turn, a full width each way (100 frames at 5 pixels).
std::string SweepKeys(bool bInvincible, int iLastFrame) {
    std::string keys = "300 RETURN down\n400 RETURN up\n@20 CONTROL down\n";
    if (bInvincible) keys += "@20 F12 down\n";
    keys += "@20 LEFT down\n@70 LEFT up\n";
    bool bRight = true;
    for (int f = 70; f < iLastFrame; f += 100, bRight = !bRight) {
        const std::string key = bRight ? "RIGHT" : "LEFT";
        // Appended piece by piece: GCC 12 at -O3 misreads the chained + as overlapping copies.
        keys += "@";
        keys += std::to_string(f);
        keys += " " + key + " down\n@";
        keys += std::to_string(f + 100);
        keys += " " + key + " up\n";
    }
    return keys;
}

// A run long enough to reach stage frame `frame` (the title takes its time too).
std::string UntilFrame(int frame) { return std::to_string(frame * 15 + 1500); }

long Effect(const std::string& summary, const std::string& name) {
    const std::string effects = Field(summary, "effects");
    const std::string key = "\"" + name + "\": ";
    const std::size_t at = effects.find(key);
    return at == std::string::npos ? 0 : std::stol(effects.substr(at + key.size()));
}

// Columns holding the text colour in rows [y0, y1) of the play field; -1 when none.
int LastTextColumn(const Frame& f, int y0, int y1) {
    int last = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 500; ++x)
            if (f.at(x, y) == kTextColour && x > last) last = x;
    return last;
}

bool bTextStartsAtLeft(const Frame& f, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 16; ++x)
            if (f.at(x, y) == kTextColour) return true;
    return false;
}


TEST(StageRunTest, AnInvincibleSweepingCraftPlaysTheWholeStageToFrame3800) {
    TempDir out;
    const HarnessRun run =
        RunHarness(SweepKeys(true, 3800), {"--until-ms", UntilFrame(3800), "--shot-frame",
                                           "2400:" + out.path() + "/2400.idx", "--shot-frame",
                                           "2600:" + out.path() + "/2600.idx", "--shot-frame",
                                           "3800:" + out.path() + "/3800.idx"});
    ASSERT_EQ(run.status, 0) << run.stdoutText;
    EXPECT_EQ(Field(run.summary, "messages"), "[]");
    EXPECT_EQ(Field(run.summary, "task"), "3") << "still playing";
    const long frame = std::stol(Field(run.summary, "stage_frame"));
    EXPECT_GE(frame, 3800);
    EXPECT_EQ(Field(run.summary, "lives"), "2") << "no craft lost";
    EXPECT_GE(std::stol(Field(run.summary, "peak_objects")), 40);
    EXPECT_GT(std::stol(Field(run.summary, "score")), 2 * frame) << "kills and absorbed shots pay beyond the frames";
    EXPECT_GT(Effect(run.summary, "ExpBig.WAV"), 20) << "craft and stones destroyed";
    EXPECT_GT(Effect(run.summary, "ExpSmall.WAV"), 20) << "shots spent";

    // Before 2500 no closing line; around 2600 both credit lines; at 3800 the
    // thanks alone ("감사합니다.": five syllables and a full stop, under 90 pixels).
    const Frame early = LoadFrame(out.path() + "/2400.idx");
    EXPECT_EQ(LastTextColumn(early, 60, 96), -1);
    const Frame credits = LoadFrame(out.path() + "/2600.idx");
    EXPECT_TRUE(bTextStartsAtLeft(credits, 60, 76));
    EXPECT_TRUE(bTextStartsAtLeft(credits, 80, 96));
    const Frame last = LoadFrame(out.path() + "/3800.idx");
    EXPECT_TRUE(bTextStartsAtLeft(last, 60, 76));
    EXPECT_LT(LastTextColumn(last, 60, 76), 90);
    EXPECT_EQ(LastTextColumn(last, 80, 96), -1);
    EXPECT_EQ(LastTextColumn(last, 96, kFrameHeight), -1) << "the text colour is the lines' own";
}

TEST(StageRunTest, TheFirstWavesSpareAFiringSweeperAndTheStageThenWearsItDown) {
    // Without F12 the same sweep keeps every craft through the first waves...
    const HarnessRun early = RunHarness(SweepKeys(false, 700), {"--until-ms", UntilFrame(700)});
    EXPECT_EQ(Field(early.summary, "messages"), "[]");
    EXPECT_GE(std::stol(Field(early.summary, "stage_frame")), 700);
    EXPECT_EQ(Field(early.summary, "lives"), "2");
    EXPECT_GT(Effect(early.summary, "ExpBig.WAV"), 5) << "the first waves are shot down";
    // ...but a craft that only sweeps does not see the stage through.
    const HarnessRun whole = RunHarness(SweepKeys(false, 3800), {"--until-ms", UntilFrame(3800)});
    EXPECT_EQ(Field(whole.summary, "messages"), "[]");
    EXPECT_NE(Field(whole.summary, "lives"), "2");
}

}  // namespace
