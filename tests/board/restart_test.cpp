// The board killed (SIGKILL) in the middle of a burst of submissions and
// started again on the same database: every demo it answered 202 ends
// verified, none lost, none twice.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "tests/board/board_process.h"
#include "tests/board/postgres_server.h"

namespace board_test {
namespace {

constexpr int kBurst = 60;
constexpr int kKillAfter = 25;

class RestartTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RestartTest, ABoardKilledInABurstLosesNoAcceptedDemo) {
    TempDir dir;
    std::vector<std::string> args = {"--verifier", MisbehavingVerifier(), "--data", DataDir(), "--workers", "2",
                                     "--rate", "0"};
    std::unique_ptr<PostgresServer> postgres;
    if (std::string(GetParam()) == "sqlite") {
        args.insert(args.end(), {"--db", dir.path() + "/board.sqlite"});
    } else {
        postgres = std::make_unique<PostgresServer>();
        if (!postgres->missing().empty()) GTEST_SKIP() << "PostgreSQL: " << postgres->missing();
        ASSERT_TRUE(postgres->running());
        // The killed board's leases run out after 3 s; then the new board takes their demos.
        args.insert(args.end(), {"--db", postgres->url(), "--lease", "3", "--verify-seconds", "2"});
    }
    auto board = std::make_unique<BoardProcess>(args);
    ASSERT_TRUE(board->started());
    const int port = board->port();
    std::mutex mutex;
    std::map<long long, int> accepted;  // id, score
    std::atomic<int> count{0};
    std::thread burst([&] {
        for (int i = 1; i <= kBurst; ++i) {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(2);
            client.set_read_timeout(5);
            const auto res = client.Post("/api/demos", httplib::MultipartFormDataItems{
                                                           {"name", "n" + std::to_string(i), "", ""},
                                                           {"demo", FakeDemo("slow " + std::to_string(i), "burst"),
                                                            "run.demo", "text/plain"}});
            if (!res) continue;  // the board is gone: nothing was promised
            if (res->status == 202) {
                std::lock_guard lock(mutex);
                accepted[nlohmann::json::parse(res->body)["id"].get<long long>()] = i;
                ++count;
            }
        }
    });
    for (int i = 0; i < 1000 && count < kKillAfter; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    board->Kill();
    burst.join();
    ASSERT_GE(accepted.size(), static_cast<std::size_t>(kKillAfter));

    board = std::make_unique<BoardProcess>(args);
    ASSERT_TRUE(board->started());
    for (const auto& [id, score] : accepted) {
        const nlohmann::json entry = board->AwaitOutcome(id);
        ASSERT_TRUE(entry.is_object());
        EXPECT_EQ(entry["status"], "verified") << id << ": " << entry["reason"];
        EXPECT_EQ(entry["score"], score);
        EXPECT_EQ(entry["name"], "n" + std::to_string(score));
    }
    // Each demo once in the ranking, whatever the board had taken when it was killed.
    std::map<int, int> seen;
    const Answer scores = board->Get("/api/scores?limit=500");
    for (const auto& e : scores.body["entries"]) ++seen[e["score"].get<int>()];
    for (const auto& [id, score] : accepted) EXPECT_EQ(seen[score], 1) << "score " << score;
    for (const auto& [score, times] : seen) EXPECT_EQ(times, 1) << "score " << score;
}

INSTANTIATE_TEST_SUITE_P(Stores, RestartTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace board_test
