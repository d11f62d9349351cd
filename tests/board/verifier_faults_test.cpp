// A verifier child that crashes, hangs, burns CPU, eats memory or prints
// something else refutes its demo with that reason; the board answers all the while.
#include <gtest/gtest.h>

#include "tests/board/board_process.h"

namespace board_test {
namespace {

struct Fault {
    const char* command;
    const char* status;
    const char* reason;  // a part of the reason
};

const Fault kFaults[] = {
    {"crash", "refuted", "killed by signal 11"},
    {"spin", "refuted", "over 1 s of CPU time"},
    {"eat", "refuted", "ran out of memory (256 MB)"},
    {"talk", "refuted", "printed over 65536 bytes"},
    {"garbage", "refuted", "not a verdict"},
    {"fork 77", "verified", "every checkpoint and the end matched"},
    {"refute", "refuted", "end differs"},
    {"cheat 500", "marked", "played with cheats (invincible)"},
};

TEST(VerifierFaultsTest, EachFaultRefutesItsDemoAndTheBoardGoesOn) {
    TempDir dir;
    // The wall time is far from the CPU time, so that a loaded machine's spinning child reaches its CPU limit first.
    BoardProcess board({"--data", DataDir(), "--db", dir.path() + "/board.sqlite", "--verifier", MisbehavingVerifier(),
                        "--workers", "2", "--verify-seconds", "30", "--verify-cpu", "1", "--verify-memory", "256"});
    ASSERT_TRUE(board.started());
    std::vector<long long> ids;
    for (const Fault& f : kFaults) {
        const Answer a = board.Submit("fault", FakeDemo(f.command, "fault test"));
        ASSERT_EQ(a.status, 202) << f.command << ": " << a.text;
        ids.push_back(a.body["id"].get<long long>());
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(board.Get("/").status, 200) << "the page while " << kFaults[i].command << " is replayed";
        const nlohmann::json entry = board.AwaitOutcome(ids[i]);
        ASSERT_TRUE(entry.is_object()) << kFaults[i].command;
        EXPECT_EQ(entry["status"], kFaults[i].status) << kFaults[i].command;
        EXPECT_NE(entry["reason"].get<std::string>().find(kFaults[i].reason), std::string::npos)
            << kFaults[i].command << ": " << entry["reason"];
    }
    // The one verified play is ranked; the marked one is not.
    const Answer scores = board.Get("/api/scores");
    ASSERT_EQ(scores.status, 200);
    ASSERT_EQ(scores.body["entries"].size(), 1u);
    EXPECT_EQ(scores.body["entries"][0]["score"], 77);
}

TEST(VerifierFaultsTest, AHangingVerifierIsKilledAtItsWallTime) {
    TempDir dir;
    BoardProcess board({"--data", DataDir(), "--db", dir.path() + "/board.sqlite", "--verifier", MisbehavingVerifier(),
                        "--workers", "1", "--verify-seconds", "1"});
    ASSERT_TRUE(board.started());
    const Answer a = board.Submit("hang", FakeDemo("hang", "wall"));
    ASSERT_EQ(a.status, 202);
    EXPECT_EQ(board.Get("/").status, 200);
    const nlohmann::json entry = board.AwaitOutcome(a.body["id"].get<long long>());
    ASSERT_TRUE(entry.is_object());
    EXPECT_EQ(entry["status"], "refuted");
    EXPECT_EQ(entry["reason"], "the replay took over 1 s");
}

TEST(VerifierFaultsTest, AVerifierThatIsNoProgramStopsTheBoardAtStart) {
    TempDir dir;
    EXPECT_EQ(RunProgram({TYVOK_BOARD, "--data", DataDir(), "--db", dir.path() + "/b.sqlite", "--verifier",
                          dir.path() + "/none", "--listen", "127.0.0.1:0"}),
              1);
}

}  // namespace
}  // namespace board_test
