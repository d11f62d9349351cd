// What the board takes and refuses at the door, what it ranks and how its page shows it.
#include <gtest/gtest.h>

#include <thread>

#include "tests/board/board_process.h"

namespace board_test {
namespace {

// Runs a board whose verifier obeys the demo itself: the first argument of FakeDemo is the command
// that misbehaving_verifier carries out, so a test chooses each verdict. The second argument keeps
// demos with the same command apart, as equal bytes would count as one entry.
class SubmissionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rate is set high so that no test here runs into the limit; RateLimitTest covers it.
        board_ = std::make_unique<BoardProcess>(std::vector<std::string>{
            "--data", DataDir(), "--db", dir_.path() + "/board.sqlite", "--verifier", MisbehavingVerifier(),
            "--workers", "2", "--rate", "1000"});
        ASSERT_TRUE(board_->started());
    }
    TempDir dir_;
    std::unique_ptr<BoardProcess> board_;
};

TEST_F(SubmissionsTest, BadNamesAreRefusedWithOneLine) {
    // The byte cases, in order: a zero byte inside the name (hence the length 5), U+0085 as a
    // two-byte control character, an overlong form of the slash, the surrogate U+D800, a
    // three-byte character cut after two, and U+110000, one past the last code point.
    const struct {
        std::string name;
        const char* why;
    } kBad[] = {
        {"", "empty"},
        {std::string(25, 'a'), "over 24 characters"},
        {"tab\there", "control character"},
        {std::string("nul\0x", 5), "control character"},
        {"c1\xc2\x85", "control character"},
        {"over\xc0\xaflong", "not UTF-8"},
        {"surrogate\xed\xa0\x80", "not UTF-8"},
        {"cut\xe2\x82", "not UTF-8"},
        {"past\xf4\x90\x80\x80", "not UTF-8"},
    };
    for (const auto& bad : kBad) {
        // The demo is a good one, so the name alone causes the refusal.
        const Answer a = board_->Submit(bad.name, FakeDemo("verify 1", bad.name));
        EXPECT_EQ(a.status, 400) << bad.why;
        EXPECT_NE(a.body.value("error", "").find(bad.why), std::string::npos) << a.text;
    }
    // 24 characters of three bytes each are a good name.
    std::string korean;
    // That makes 72 bytes, so the limit of 24 must count characters and not bytes. The lead byte
    // is the same as in the surrogate case above; only the second byte tells them apart.
    for (int i = 0; i < 24; ++i) korean += "\xed\x95\x9c";
    EXPECT_EQ(board_->Submit(korean, FakeDemo("verify 1", "korean")).status, 202);
}

TEST_F(SubmissionsTest, ADemoOverOneMegabyteIs413) {
    // The filler alone is 1048576 bytes, so the demo is over the limit by just the length of its
    // opening lines.
    const std::string big = FakeDemo("verify 1", "big") + std::string((1 << 20), '#');
    const Answer a = board_->Submit("big", big);
    EXPECT_EQ(a.status, 413) << a.text;
    EXPECT_TRUE(a.body.contains("error"));
    // Far over: cut by the payload limit before the form is read.
    EXPECT_EQ(board_->Submit("huge", std::string(3 << 20, '#')).status, 413);
    // One megabyte exactly is taken.
    std::string exact = FakeDemo("verify 1", "exact");
    // Pads with newlines up to 1048576 bytes, which shows that the limit itself is still allowed.
    exact += std::string((1 << 20) - exact.size(), '\n');
    EXPECT_EQ(board_->Submit("exact", exact).status, 202);
}

TEST_F(SubmissionsTest, AFormWithoutItsFieldsIs400) {
    httplib::Client client("127.0.0.1", board_->port());
    // This body is no multipart form at all; the next one is, but lacks the demo.
    const auto res = client.Post("/api/demos", "name=x", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    const auto noDemo = client.Post("/api/demos", httplib::MultipartFormDataItems{{"name", "x", "", ""}});
    ASSERT_TRUE(noDemo);
    EXPECT_EQ(noDemo->status, 400);
}

// The repeat is answered 200 instead of 202, with the id of the first entry. It does not rename
// that entry.
TEST_F(SubmissionsTest, TheSameDemoTwiceIsOneEntry) {
    const std::string demo = FakeDemo("verify 5", "twice");
    const Answer first = board_->Submit("first", demo);
    ASSERT_EQ(first.status, 202);
    const Answer second = board_->Submit("second", demo);
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body["id"], first.body["id"]);
    EXPECT_EQ(second.body["duplicate"], true);
    EXPECT_EQ(board_->AwaitOutcome(first.body["id"].get<long long>())["name"], "first");
}

TEST_F(SubmissionsTest, VerifiedEntriesAreRankedBestFirstAndTheDemoComesBack) {
    // Submitted out of order, so neither the order of arrival nor its reverse gives the expected
    // ranking.
    const int kScores[] = {300, 100, 200};
    std::vector<long long> ids;
    for (int s : kScores) {
        const Answer a = board_->Submit("p" + std::to_string(s), FakeDemo("verify " + std::to_string(s), "rank"));
        ASSERT_EQ(a.status, 202);
        ids.push_back(a.body["id"].get<long long>());
    }
    const Answer refuted = board_->Submit("liar", FakeDemo("refute", "rank"));
    // With 900 points this play would lead the ranking if marked plays were let in.
    const Answer marked = board_->Submit("cheater", FakeDemo("cheat 900", "rank"));
    // The ranking is read only after all five outcomes are in; a demo still pending would be
    // absent from it.
    for (long long id : ids) board_->AwaitOutcome(id);
    board_->AwaitOutcome(refuted.body["id"].get<long long>());
    board_->AwaitOutcome(marked.body["id"].get<long long>());

    const Answer scores = board_->Get("/api/scores?stage=1&limit=10");
    ASSERT_EQ(scores.status, 200);
    std::vector<int> ranked;
    for (const auto& e : scores.body["entries"]) ranked.push_back(e["score"].get<int>());
    EXPECT_EQ(ranked, (std::vector<int>{300, 200, 100}));
    EXPECT_EQ(scores.body["entries"][0]["rank"], 1);
    EXPECT_EQ(board_->Get("/api/scores?limit=2").body["entries"].size(), 2u);
    // A limit out of range is refused, not cut down to the largest allowed.
    EXPECT_EQ(board_->Get("/api/scores?limit=100000").status, 400);
    EXPECT_EQ(board_->Get("/api/scores?stage=x").status, 400);

    const nlohmann::json entry = board_->Get("/api/entries/" + std::to_string(refuted.body["id"].get<long long>())).body;
    EXPECT_EQ(entry["status"], "refuted");
    // Frame 400 is what misbehaving_verifier writes in its refuted verdict, so the difference has
    // come through the board and its database.
    EXPECT_EQ(entry["first_difference"]["frame"], 400);
    // ids follows kScores, so the first id is the demo with 300 points.
    const Answer demo = board_->Get("/api/demos/" + std::to_string(ids[0]));
    EXPECT_EQ(demo.status, 200);
    EXPECT_EQ(demo.text, FakeDemo("verify 300", "rank"));
    EXPECT_EQ(board_->Get("/api/entries/999999").status, 404);

    const std::string page = board_->Get("/").text;
    const auto at300 = page.find(">p300<"), at200 = page.find(">p200<"), at100 = page.find(">p100<");
    // Checking the last position is enough: find gives npos, the largest value, for a missing
    // name, so a missing p300 or p200 fails one of the comparisons below.
    ASSERT_NE(at100, std::string::npos);
    EXPECT_LT(at300, at200);
    EXPECT_LT(at200, at100);
    const auto notRanked = page.find("Not ranked");
    ASSERT_NE(notRanked, std::string::npos);
    EXPECT_GT(page.find(">cheater<"), notRanked);
    EXPECT_GT(page.find(">liar<"), notRanked);
}

TEST_F(SubmissionsTest, AHostileNameIsEscapedOnThePage) {
    // At 21 characters the name is within the limit and has no control character, so the board
    // must accept it and deal with it when showing it.
    const std::string hostile = "<script>x</script>&\"'";
    const Answer a = board_->Submit(hostile, FakeDemo("verify 42", "hostile"));
    ASSERT_EQ(a.status, 202);
    board_->AwaitOutcome(a.body["id"].get<long long>());
    const std::string page = board_->Get("/").text;
    // This also requires that the page has no plain script tag of its own.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;x&lt;/script&gt;&amp;&quot;&#39;"), std::string::npos);
    // The API returns the name as it was sent: escaping belongs to the page, not to the stored
    // entry.
    EXPECT_EQ(board_->Get("/api/entries/" + std::to_string(a.body["id"].get<long long>())).body["name"], hostile);
}

TEST(RateLimitTest, SubmissionsOverTheRateAre429) {
    TempDir dir;
    BoardProcess board({"--data", DataDir(), "--db", dir.path() + "/board.sqlite", "--verifier", MisbehavingVerifier(),
                        "--rate", "3"});
    ASSERT_TRUE(board.started());
    // Each demo gets its own text, so these are three new entries and not repeats of one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(board.Submit("r", FakeDemo("verify 1", "rate " + std::to_string(i))).status, 202);
    const Answer over = board.Submit("r", FakeDemo("verify 1", "rate over"));
    EXPECT_EQ(over.status, 429);
    EXPECT_TRUE(over.body.contains("error"));
    // Only submissions are limited; the same client can still read the page.
    EXPECT_EQ(board.Get("/").status, 200);
}

TEST(RateLimitTest, BehindAProxyEachForwardedClientHasItsOwnRate) {
    TempDir dir;
    BoardProcess board({"--data", DataDir(), "--db", dir.path() + "/board.sqlite", "--verifier", MisbehavingVerifier(),
                        "--rate", "2", "--behind-proxy"});
    ASSERT_TRUE(board.started());
    // The proxy adds the client's address last; what the client wrote before it does not count.
    EXPECT_EQ(board.Submit("a", FakeDemo("verify 1", "p1"), "10.0.0.1").status, 202);
    // The last address is the same as before, so this is that client's second submission, and the
    // next is a third against a rate of 2.
    EXPECT_EQ(board.Submit("a", FakeDemo("verify 1", "p2"), "9.9.9.9, 10.0.0.1").status, 202);
    EXPECT_EQ(board.Submit("a", FakeDemo("verify 1", "p3"), "8.8.8.8, 10.0.0.1").status, 429);
    // Here the used-up address comes first and a new one last. It is accepted, so the last one
    // alone is counted.
    EXPECT_EQ(board.Submit("b", FakeDemo("verify 1", "p4"), "10.0.0.1, 10.0.0.2").status, 202);
}

}  // namespace
}  // namespace board_test
