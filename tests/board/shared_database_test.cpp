// Two boards sharing one PostgreSQL database: demos sent to either are each
// replayed exactly once, by one of them.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/board/board_process.h"
#include "tests/board/postgres_server.h"

namespace board_test {
namespace {

constexpr int kDemos = 200;
constexpr int kClients = 4;

TEST(SharedDatabaseTest, TwoBoardsReplayEachDemoOnce) {
    PostgresServer postgres;
    if (!postgres.missing().empty()) GTEST_SKIP() << "PostgreSQL: " << postgres.missing();
    ASSERT_TRUE(postgres.running());
    const std::vector<std::string> args = {"--data",    DataDir(), "--db", postgres.url(), "--verifier",
                                           MisbehavingVerifier(), "--workers", "3", "--rate", "0"};
    BoardProcess a(args), b(args);
    ASSERT_TRUE(a.started() && b.started());
    std::mutex mutex;
    std::vector<std::pair<long long, int>> accepted;  // id, score
    std::atomic<int> next{1};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            for (int i = next++; i <= kDemos; i = next++) {
                BoardProcess& board = i % 2 == 0 ? a : b;
                const Answer answer = board.Submit("s" + std::to_string(i), FakeDemo("verify " + std::to_string(i), "shared"));
                EXPECT_EQ(answer.status, 202) << answer.text;
                if (answer.status != 202) continue;
                std::lock_guard lock(mutex);
                accepted.emplace_back(answer.body["id"].get<long long>(), i);
            }
        });
    }
    for (auto& t : clients) t.join();
    ASSERT_EQ(accepted.size(), static_cast<std::size_t>(kDemos));
    for (const auto& [id, score] : accepted) {
        const nlohmann::json entry = (id % 2 == 0 ? a : b).AwaitOutcome(id);
        ASSERT_TRUE(entry.is_object());
        EXPECT_EQ(entry["status"], "verified");
        EXPECT_EQ(entry["score"], score);
        EXPECT_EQ(entry["replays"], 1) << "entry " << id;
    }
    const Answer scores = a.Get("/api/scores?limit=500");
    EXPECT_EQ(scores.body["entries"].size(), static_cast<std::size_t>(kDemos));
}

}  // namespace
}  // namespace board_test
