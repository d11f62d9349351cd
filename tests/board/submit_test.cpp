// The real game's `tyvok --submit DEMO`: the demo sent to the board its
// settings name, with the settings' name, and the board's verdict printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/board/board_process.h"

namespace board_test {
namespace {

#ifdef TYVOK_GAME

// Runs the real game against a real board, each test with its own board, database and temporary
// folder. SetUp starts the board and takes its URL from the port it reports. Submit writes a
// settings file and a demo, runs the game on them and hands back its exit status and its output.
// The tests then compare that output with what the board itself answers over HTTP. The code is
// built only where TYVOK_GAME names the game program.
struct GameRun {
    int status;
    std::string output;
};

class SubmitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--data", DataDir(), "--db", dir_.path() + "/board.sqlite", "--workers", "1"};
        for (const auto& a : RealVerifierArgs()) args.push_back(a);
        board_ = std::make_unique<BoardProcess>(args);
        // A failed assertion here returns from SetUp, and gtest then skips the test body, so the
        // port is not asked of a board that did not start.
        ASSERT_TRUE(board_->started());
        url_ = "http://127.0.0.1:" + std::to_string(board_->port());
    }
    GameRun Submit(const std::string& settings, const std::string& demo) {
        const std::string config = dir_.path() + "/tyvok.cfg", file = dir_.path() + "/sent.demo";
        // Settings and demo are overwritten on every call, but each run gets a log of its own, so
        // the output returned is from that run alone.
        const std::string log = dir_.path() + "/submit" + std::to_string(++runs_) + ".log";
        WriteFile(config, settings);
        WriteFile(file, demo);
        const int status = RunProgram({TYVOK_GAME, "--config", config, "--submit", file}, log);
        return {status, ReadFile(log)};
    }
    TempDir dir_;
    // Declared after dir_, so it is destroyed first, while the folder with its database still
    // exists.
    std::unique_ptr<BoardProcess> board_;
    std::string url_;
    int runs_ = 0;
};

TEST_F(SubmitTest, APlayIsSentWithTheSettingsNameAndItsVerdictPrinted) {
    const std::string play = RecordDemo("@10 CONTROL down\n@100 ESCAPE down\n@100 ESCAPE up\n", dir_);
    ASSERT_FALSE(play.empty());
    const GameRun run = Submit("board = " + url_ + "/\nname = Kim Tae-hee\n", play);
    EXPECT_EQ(run.status, 0) << run.output;
    // The settings gave the address with a trailing slash, yet the printed link must have a single
    // slash before "api".
    EXPECT_NE(run.output.find("sent to the board, entry 1: " + url_ + "/api/entries/1"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("verified: score "), std::string::npos) << run.output;
    EXPECT_EQ(board_->Get("/api/entries/1").body["name"], "Kim Tae-hee");
    // Sent again: the same entry.
    const GameRun again = Submit("board = " + url_ + "\nname = Kim Tae-hee\n", play);
    EXPECT_NE(again.output.find("already on the board, entry 1"), std::string::npos) << again.output;
}

TEST_F(SubmitTest, TheBestKeptPlayIsSentByName) {
    const std::string play = RecordDemo("@10 CONTROL down\n@90 ESCAPE down\n@90 ESCAPE up\n", dir_);
    ASSERT_FALSE(play.empty());
    const std::string kept = dir_.path() + "/share/tyvok/demos";
    std::filesystem::create_directories(kept);
    // The name follows the keeper's pattern of date, time and stage, and the folder is tyvok/demos
    // below XDG_DATA_HOME; without both the play would not be found as "best".
    WriteFile(kept + "/2026-12-19-103000-stage1.demo", play);
    setenv("XDG_DATA_HOME", (dir_.path() + "/share").c_str(), 1);
    const std::string config = dir_.path() + "/best.cfg", log = dir_.path() + "/best.log";
    WriteFile(config, "board = " + url_ + "\nname = keeper\n");
    EXPECT_EQ(RunProgram({TYVOK_GAME, "--config", config, "--submit", "best"}, log), 0) << ReadFile(log);
    EXPECT_EQ(board_->Get("/api/demos/1").text, play);
    // One play is kept, so there is no second best to send.
    EXPECT_EQ(RunProgram({TYVOK_GAME, "--config", config, "--submit", "best:2"}, log), 1);
    EXPECT_NE(ReadFile(log).find("tyvok: --submit best:2: "), std::string::npos) << ReadFile(log);
}

TEST_F(SubmitTest, EachFaultIsOneLine) {
    // The F12 press is what gets the first case marked. The other cases fail over settings or
    // connection, so they can reuse the same demo.
    const std::string cheat = RecordDemo("@10 F12 down\n@11 F12 up\n@100 ESCAPE down\n@100 ESCAPE up\n", dir_);
    const struct {
        const char* what;
        std::string settings, demo, line;
    } kCases[] = {
        {"a cheat", "board = " + url_ + "\nname = x\n", cheat, "verified but not ranked (marked): played with cheats"},
        {"no board", "name = x\n", cheat, "no score board to send to: set \"board = https://...\" in "},
        {"no name", "board = " + url_ + "\n", cheat, "no name to send with the demo"},
        {"a bad name", "board = " + url_ + "\nname = " + std::string(25, 'n') + "\n", cheat,
         "the board refused the demo (HTTP 400): the name is over 24 characters"},
        {"no board there", "board = http://127.0.0.1:1\nname = x\n", cheat, "cannot send the demo to http://127.0.0.1:1"},
    };
    for (const auto& c : kCases) {
        const GameRun run = Submit(c.settings, c.demo);
        // Status 1 also covers the cheat, which the board accepted and replayed but did not rank.
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << c.what << ": " << run.output;
    }
}

#endif

}  // namespace
}  // namespace board_test
