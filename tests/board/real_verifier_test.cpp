// The board with the game's own verifier (tyvok-headless --verify, found
// beside tyvok-board): real plays recorded by the game are verified and
// ranked; a moved key line, another data file, an altered end are refuted;
// cheats are marked; and the page's watch link plays the demo on the site.
#include <gtest/gtest.h>

#include <regex>

#include "tests/board/board_process.h"

namespace board_test {
namespace {

// Fire, steer left then right, leave the stage at frame 300.
constexpr const char* kPlay =
    "@10 CONTROL down\n@40 LEFT down\n@120 LEFT up\n@120 RIGHT down\n@250 RIGHT up\n@300 ESCAPE down\n@300 ESCAPE up\n";

// Changes the first match only and fails the test when the text stays the same. Without that
// check, a pattern that no longer fits the recorder's format would send an unaltered demo.
std::string Replaced(std::string text, const std::string& pattern, const std::string& by) {
    const std::string out = std::regex_replace(text, std::regex(pattern), by, std::regex_constants::format_first_only);
    EXPECT_NE(out, text) << pattern;
    return out;
}

// Reads the score the recorder wrote in the demo's end line, or -1 when there is no such line,
// which then cannot equal a real score.
int EndScore(const std::string& demo) {
    std::smatch m;
    return std::regex_search(demo, m, std::regex("# end: score ([0-9]+),")) ? std::stoi(m[1]) : -1;
}

// Gives each test its own board, database, site folder and freshly recorded play, so the rankings
// start empty.
class RealVerifierTest : public ::testing::Test {
protected:
    // The site needs only a page and a .wasm file to be served; their contents are never run. A
    // fatal failure here keeps the test body from running.
    void SetUp() override {
        WriteFile(site_.path() + "/index.html", "<!DOCTYPE html><title>the game</title>");
        WriteFile(site_.path() + "/game.wasm", "not really wasm");
        std::vector<std::string> args = {"--data", DataDir(), "--db", dir_.path() + "/board.sqlite", "--site",
                                         site_.path(), "--workers", "2"};
        for (const auto& a : RealVerifierArgs()) args.push_back(a);
        board_ = std::make_unique<BoardProcess>(args);
        ASSERT_TRUE(board_->started());
        play_ = RecordDemo(kPlay, dir_);
        ASSERT_FALSE(play_.empty());
    }
    // A refused submission has no id to wait for, so it returns a null JSON value, which the
    // callers catch with is_object().
    nlohmann::json SubmitAndAwait(const std::string& name, const std::string& demo) {
        const Answer a = board_->Submit(name, demo);
        EXPECT_EQ(a.status, 202) << name << ": " << a.text;
        return a.status == 202 ? board_->AwaitOutcome(a.body["id"].get<long long>()) : nlohmann::json();
    }
    // Members are destroyed in reverse order, so board_ goes before the folders that hold its
    // database and site.
    TempDir dir_, site_;
    std::unique_ptr<BoardProcess> board_;
    std::string play_;
};

TEST_F(RealVerifierTest, ARecordedPlayIsVerifiedAndRanked) {
    const nlohmann::json entry = SubmitAndAwait("player", play_);
    ASSERT_TRUE(entry.is_object());
    EXPECT_EQ(entry["status"], "verified") << entry["reason"];
    EXPECT_EQ(entry["reason"], "every checkpoint and the end matched");
    // The verifier's score comes from replaying the keys, so this compares the replay with what
    // the recording claims.
    EXPECT_EQ(entry["score"], EndScore(play_));
    EXPECT_EQ(entry["stage"], 1);
    // kPlay presses ESCAPE at frame 300, and the play ends there.
    EXPECT_EQ(entry["stage_frame"], 300);
    EXPECT_GT(entry["checkpoints"].get<int>(), 0);
    // Equal counts mean that the replay passed through all the recorded checkpoints; the check
    // above rules out an equality of two zeros.
    EXPECT_EQ(entry["checkpoints"], entry["checkpoints_total"]);
    EXPECT_TRUE(entry["first_difference"].is_null());
    const Answer scores = board_->Get("/api/scores?stage=1");
    ASSERT_EQ(scores.body["entries"].size(), 1u);
    EXPECT_EQ(scores.body["entries"][0]["name"], "player");
}

TEST_F(RealVerifierTest, AlteredDemosAreRefutedAndCheatsMarked) {
    // The first three cases alter an honest recording. The last two are recorded with a cheat key
    // pressed before kPlay's keys go on, so their replay matches and they are marked, not refuted.
    // Each reason need only be a part of the board's text.
    const struct {
        const char* what;
        std::string demo;
        const char* status;
        const char* reason;
    } kCases[] = {
        {"a key line moved by four frames", Replaced(play_, "\n@40 LEFT down\n", "\n@44 LEFT down\n"), "refuted",
         "checkpoint at stage frame 66 differs"},
        {"another data file", Replaced(play_, "# data STAGE1\\.SCR crc32 [0-9a-f]{8}", "# data STAGE1.SCR crc32 00000bad"),
         "refuted", "data file STAGE1.SCR differs"},
        {"an altered end", Replaced(play_, "# end: score [0-9]+,", "# end: score 999999,"), "refuted", "end differs"},
        {"no demo", "hello\n", "refuted", "not a demo"},
        {"an invincible craft", RecordDemo(std::string("@50 F12 down\n@51 F12 up\n") + kPlay, dir_), "marked",
         "invincible"},
        {"a changed speed", RecordDemo(std::string("@50 ADD down\n@53 ADD up\n") + kPlay, dir_), "marked",
         "speed changed"},
    };
    // All demos are submitted before any is awaited, so the two workers can replay them side by
    // side. ids keeps the order of kCases, which lets the next loop use one index for both.
    std::vector<long long> ids;
    for (const auto& c : kCases) {
        const Answer a = board_->Submit("tester", c.demo);
        ASSERT_EQ(a.status, 202) << c.what << ": " << a.text;
        ids.push_back(a.body["id"].get<long long>());
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const nlohmann::json entry = board_->AwaitOutcome(ids[i]);
        ASSERT_TRUE(entry.is_object()) << kCases[i].what;
        EXPECT_EQ(entry["status"], kCases[i].status) << kCases[i].what << ": " << entry["reason"];
        EXPECT_NE(entry["reason"].get<std::string>().find(kCases[i].reason), std::string::npos)
            << kCases[i].what << ": " << entry["reason"];
    }
    // The key moved from frame 40 to 44, but a difference shows only where a checkpoint was
    // recorded, here at 66.
    EXPECT_EQ(board_->AwaitOutcome(ids[0])["first_difference"]["frame"], 66);
    EXPECT_TRUE(board_->Get("/api/scores").body["entries"].empty()) << "nothing refuted or marked is ranked";
}

TEST_F(RealVerifierTest, ThePagesWatchLinkPlaysTheDemoOnTheSite) {
    const nlohmann::json entry = SubmitAndAwait("watcher", play_);
    ASSERT_TRUE(entry.is_object());
    // This is the demo's path on the board. The page hands it to the game as a query parameter,
    // and the same path must return the recorded bytes unchanged.
    const std::string demo = entry["demo"];
    const std::string page = board_->Get("/").text;
    EXPECT_NE(page.find("href=\"/play/?demo=" + demo + "\""), std::string::npos) << page;
    EXPECT_EQ(board_->Get(demo).text, play_);
    const Answer index = board_->Get("/play/");
    EXPECT_EQ(index.status, 200);
    EXPECT_NE(index.text.find("the game"), std::string::npos);
    // A plain client is used because the check needs a response header. Browsers compile
    // WebAssembly while it streams in only when it comes with this content type.
    httplib::Client client("127.0.0.1", board_->port());
    const auto wasm = client.Get("/play/game.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
}

}  // namespace
}  // namespace board_test
