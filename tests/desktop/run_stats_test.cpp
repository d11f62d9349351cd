// The figures of --stats: the intervals' statistics, which frames begin an
// interval, the JSON object, and its file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/globals.h"
#include "app/lives_at_end.h"
#include "desktop/run_stats.h"

namespace {

TEST(RunStatsTest, IntervalsGiveMeanPercentilesAndMaximum) {
    FrameIntervals intervals;
    EXPECT_EQ(intervals.PercentileMs(0.5), 0.0);
    // The frames come in pairs: 98 short and long intervals, one hitch.
    for (int i = 0; i < 49; ++i) {
        intervals.Add(2.0);
        intervals.Add(28.0);
    }
    intervals.Add(40.0);
    intervals.Add(2500.0);  // beyond the bins: in the last one and the maximum
    EXPECT_EQ(intervals.Count(), 100u);
    EXPECT_NEAR(intervals.MeanMs(), (49 * 30.0 + 40 + 2500) / 100, 1e-9);
    EXPECT_NEAR(intervals.PercentileMs(0.49), 2.0, 0.01);
    EXPECT_NEAR(intervals.PercentileMs(0.50), 28.0, 0.01);
    EXPECT_NEAR(intervals.PercentileMs(0.99), 40.0, 0.01);
    EXPECT_NEAR(intervals.PercentileMs(1.0), 1000.0, 0.01);
    EXPECT_EQ(intervals.MaxMs(), 2500.0);
}

TEST(RunStatsTest, AnIntervalNeedsTheFrameBeforeDrawnAndNoSleepBetween) {
    EnableRunStats();
    for (unsigned long frame : {1ul, 2ul, 3ul}) NoteFrameShown(frame);  // two intervals
    NoteFrameShown(5);                                                  // frame 4 was late: none
    NoteFrameShown(6);                                                  // one
    NoteLoopAsleep();
    NoteFrameShown(7);  // after a pause: none
    NoteFrameShown(1);  // a new stage: none
    NoteFrameShown(2);  // one
    const std::string file = ::testing::TempDir() + "tyvok-stats-" + std::to_string(::getpid()) + ".json";
    dwFramesDrawn = 7;
    dwFramesLate = 1;
    dwScore = 1234;
    dwStageFrame = 2;
    std::string error;
    ASSERT_TRUE(bWriteRunStats(file, error)) << error;
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::remove(file.c_str());
    const std::string json = text.str();
    EXPECT_NE(json.find("\"frames_drawn\": 7, \"frames_late\": 1, \"frame_interval_ms\": {\"count\": 4,"),
              std::string::npos)
        << json;
    // Ended before the window's teardown: the standing from the globals, lives unknown.
    EXPECT_NE(json.find("\"score\": 1234, \"stage_frame\": 2, \"lives\": null, \"lives_at_end\": null}"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.back(), '\n');
    dwFramesDrawn = dwFramesLate = dwScore = dwStageFrame = 0;
}

TEST(RunStatsTest, TheObjectHasEveryFieldInOrder) {
    RunFigures f;
    f.framesDrawn = 4000;
    f.framesLate = 2;
    f.intervals.Add(15.0);
    f.intervals.Add(15.0);
    f.framesPresented = 3999;
    f.framesNeverShown = 1;
    f.repeats = 3;
    f.presentIntervals.Add(15.0);
    f.presentIntervals.Add(16.0);
    f.cpuS = 1.25;
    f.wallS = 61.5;
    f.peakRssMb = 48.0;
    f.score = 22390;
    f.stageFrame = 4000;
    f.lives = 0;
    f.livesAtEnd = 2;
    EXPECT_EQ(RunFiguresJson(f),
              "{\"frames_drawn\": 4000, \"frames_late\": 2, \"frame_interval_ms\": {\"count\": 2, \"mean\": 15.000, "
              "\"p50\": 15.000, \"p99\": 15.000, \"max\": 15.000}, \"frames_presented\": 3999, "
              "\"frames_never_shown\": 1, \"repeats\": 3, \"present_interval_ms\": {\"count\": 2, \"mean\": 15.500, "
              "\"p50\": 15.005, \"p99\": 16.000, \"max\": 16.000}, \"cpu_s\": 1.250, \"wall_s\": 61.500, "
              "\"peak_rss_mb\": 48.000, \"score\": 22390, \"stage_frame\": 4000, \"lives\": 0, "
              "\"lives_at_end\": 2}");
}

TEST(RunStatsTest, AFileThatCannotBeWrittenIsNamed) {
    EnableRunStats();
    std::string error;
    EXPECT_FALSE(bWriteRunStats("/nonexistent-folder/stats.json", error));
    EXPECT_EQ(error,
              "cannot write the figures to /nonexistent-folder/stats.json: cannot write in /nonexistent-folder: No such "
              "file or directory");
}

TEST(RunStatsTest, TheCraftAtTheEndAreThoseOfTheLastPlayFrameNotThoseEscCleared) {
    ResetLivesAtEnd();
    EnableRunStats();
    const std::string file = ::testing::TempDir() + "tyvok-stats-lives-" + std::to_string(::getpid()) + ".json";
    auto livesAtEnd = [&file] {
        std::string error;
        EXPECT_TRUE(bWriteRunStats(file, error)) << error;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::remove(file.c_str());
        const std::string json = text.str();
        const std::size_t at = json.find("\"lives_at_end\": ");
        return at == std::string::npos ? std::string("<missing>") : json.substr(at + 16, json.find('}', at) - at - 16);
    };
    EXPECT_EQ(livesAtEnd(), "null") << "no stage played";
    NotePlayFrameLives(2);
    NotePlayFrameLives(1);  // a craft lost
    EXPECT_EQ(livesAtEnd(), "1");
    NoteStageLeft(1);       // Esc: the stage's count stays ...
    NotePlayFrameLives(0);  // ... through the frame that ends it, with the craft cleared
    EXPECT_EQ(livesAtEnd(), "1");
    NoteStageStarts();  // the next stage counts again
    NotePlayFrameLives(2);
    NotePlayFrameLives(-1);  // the last craft lost
    EXPECT_EQ(livesAtEnd(), "-1");
    ResetLivesAtEnd();
}

}  // namespace
