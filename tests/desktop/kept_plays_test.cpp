// The kept plays' folder: which plays stay after a play (the last 20, and the
// 10 best of each stage), what --scores lists, what --playdemo best and last
// name, and that a file of another name is never touched.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "desktop/kept_plays.h"
#include "tests/support/files.h"

namespace {

// A play as the keeper writes it, the lines between header and end left out.
std::string PlayText(int stage, const std::string& date, unsigned long score, const std::string& marks = "") {
    return "# tyvok demo: one run as a key script\n# version test\n# rules 2\n# stage " + std::to_string(stage) +
           "\n# date " + date + "\n# data Tyvok.Pal crc32 00000000\n+3 RETURN down\n# end: score " +
           std::to_string(score) + ", stage_frame 4400, lives_at_end 1" + marks + "\n";
}

std::string Date(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "2026-12-%02d-%02d:%02d:00Z", 1 + i / 60, (i / 10) % 24, i % 60);
    std::string d = buf;
    d[10] = 'T';
    return d;
}

TEST(KeptPlaysTest, TheFolderKeepsTheLastTwentyAndTheTenBestOfEachStage) {
    TempDir dir;
    // 40 plays, one in four of stage 2 (3, 7, ..., 39: ten, all its best); stage 1's old plays score high.
    for (int i = 0; i < 40; ++i) {
        const int stage = i % 4 == 3 ? 2 : 1;
        const unsigned long score = stage == 2 ? 100 + i : (i < 20 ? 5000 - i : 100 + i);
        dir.TextFile(KeptPlayName(Date(i), stage, 1), PlayText(stage, Date(i), score));
    }
    dir.TextFile("notes.txt", "mine");
    // What killed runs left of their plays: a day old, and one being written now.
    const std::string oldTemp = dir.TextFile(".play-abc123", PlayText(1, Date(0), 9));
    std::filesystem::last_write_time(oldTemp, std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
    const std::string newTemp = dir.TextFile(".play-def456", PlayText(1, Date(0), 9));
    dir.TextFile("2026-12-01-000000-stage1.demo.bak", "mine too");
    std::vector<KeptPlay> plays = ListKeptPlays(dir.path());
    ASSERT_EQ(plays.size(), 40u);
    EXPECT_EQ(plays.front().date, Date(0));
    EXPECT_EQ(plays.back().date, Date(39));

    PruneKeptPlays(dir.path());
    plays = ListKeptPlays(dir.path());
    std::set<std::string> dates;
    for (const KeptPlay& p : plays) dates.insert(p.date);
    std::set<std::string> want;
    for (int i = 20; i < 40; ++i) want.insert(Date(i));  // the last 20
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12}) want.insert(Date(i));  // stage 1's best ten
    for (int i : {3, 7, 11, 15, 19}) want.insert(Date(i));  // stage 2's ten plays are its best ten
    EXPECT_EQ(dates, want);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(oldTemp));
    EXPECT_TRUE(std::filesystem::exists(newTemp));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/2026-12-01-000000-stage1.demo.bak"));
}

TEST(KeptPlaysTest, ScoresListTheBestOfEachStageAndPlaydemoNamesThem) {
    TempDir dir;
    dir.TextFile(KeptPlayName(Date(1), 1, 1), PlayText(1, Date(1), 300));
    dir.TextFile(KeptPlayName(Date(2), 1, 1), PlayText(1, Date(2), 900, ", invincible"));
    dir.TextFile(KeptPlayName(Date(3), 2, 1), PlayText(2, Date(3), 500, ", speed changed"));
    dir.TextFile(KeptPlayName(Date(4), 1, 1), PlayText(1, Date(4), 300));  // a tie: the earlier ranks first
    dir.TextFile(KeptPlayName(Date(5), 1, 1), "# tyvok demo: cut short\n# stage 1\n");  // no end: not listed
    const std::vector<KeptPlay> plays = ListKeptPlays(dir.path());
    ASSERT_EQ(plays.size(), 4u);
    const std::string text = ScoresText(plays);
    const std::string path1 = dir.path() + "/" + KeptPlayName(Date(1), 1, 1);
    const std::string path2 = dir.path() + "/" + KeptPlayName(Date(2), 1, 1);
    const std::string path4 = dir.path() + "/" + KeptPlayName(Date(4), 1, 1);
    EXPECT_NE(text.find("Stage 1\n"), std::string::npos) << text;
    EXPECT_LT(text.find(path2), text.find(path1)) << text;
    EXPECT_LT(text.find(path1), text.find(path4)) << text;
    EXPECT_LT(text.find(path4), text.find("Stage 2\n")) << text;
    EXPECT_NE(text.find("   1        900  2026-12-01 00:02:00    1:06  invincible"), std::string::npos) << text;
    EXPECT_NE(text.find("speed changed"), std::string::npos) << text;

    const struct {
        const char* pWord;
        std::string file;
    } cases[] = {
        {"best", path2}, {"best:1", path2}, {"best:2", dir.path() + "/" + KeptPlayName(Date(3), 2, 1)},
        {"best:3", path1}, {"best:4", path4}, {"best:5", ""}, {"best:0", ""}, {"last", path4},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bKeptPlayWord(c.pWord)) << c.pWord;
        std::string error;
        EXPECT_EQ(KeptPlayFile(c.pWord, plays, error).value_or(""), c.file) << c.pWord << ": " << error;
    }
    EXPECT_FALSE(bKeptPlayWord("best:"));
    EXPECT_TRUE(bKeptPlayWord("best:123456"));
    EXPECT_FALSE(bKeptPlayWord("best:1234567"));
    EXPECT_FALSE(bKeptPlayWord("best:2x"));
    EXPECT_FALSE(bKeptPlayWord("lastly"));
    EXPECT_FALSE(bKeptPlayWord("run.demo"));
    std::string error;
    EXPECT_FALSE(KeptPlayFile("best", {}, error));
    EXPECT_EQ(error, "no play is kept yet");
    EXPECT_EQ(ScoresText({}), "No plays are kept yet.\n");
}

TEST(KeptPlaysTest, TheFolderFollowsTheDataHome) {
    EXPECT_EQ(KeptPlaysFolder("/x/data", "/home/a"), "/x/data/tyvok/demos");
    EXPECT_EQ(KeptPlaysFolder(nullptr, "/home/a"), "/home/a/.local/share/tyvok/demos");
    EXPECT_EQ(KeptPlaysFolder("relative", "/home/a"), "/home/a/.local/share/tyvok/demos");
    EXPECT_EQ(KeptPlaysFolder(nullptr, nullptr), "");
    EXPECT_EQ(KeptPlayName("2026-12-19T10:30:05Z", 2, 1), "2026-12-19-103005-stage2.demo");
    EXPECT_EQ(KeptPlayName("2026-12-19T10:30:05Z", 1, 3), "2026-12-19-103005-stage1-3.demo");
    // Only the names the keeper gives are its own: it removes nothing else.
    const struct {
        const char* pName;
        bool bKept;
    } kNames[] = {
        {"2026-12-19-103005-stage1.demo", true},     {"2026-12-19-103005-stage12-3.demo", true},
        {".play-abc123", false},                      {"2026-12-19-103005-stage.demo", false},
        {"2026-12-19-103005-stage1-.demo", false},    {"2026-12-19-10300-stage1.demo", false},
        {"2026-12-19-103005-stage1.demo.bak", false}, {"x2026-12-19-103005-stage1.demo", false},
        {"2026-12-19-103005-stage1", false},          {"", false},
    };
    for (const auto& c : kNames) EXPECT_EQ(bKeptPlayName(c.pName), c.bKept) << c.pName;
}

}  // namespace
