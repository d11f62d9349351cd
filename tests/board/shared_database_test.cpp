// Two boards sharing one PostgreSQL database: 200 real demos sent to either
// are each replayed exactly once, by one of them, with the game's verifier.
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
    TempDir dir;
    // A short play; each copy a demo of its own by a comment line, which changes nothing in its replay.
    const std::string play = RecordDemo("@10 CONTROL down\n@80 ESCAPE down\n@80 ESCAPE up\n", dir);
    ASSERT_FALSE(play.empty());
    const auto copy = [&](int i) {
        std::string demo = play;
        return demo.insert(demo.find('\n') + 1, "# copy " + std::to_string(i) + "\n");
    };
    std::vector<std::string> args = {"--data", DataDir(), "--db", postgres.url(), "--workers", "2", "--rate", "0"};
    for (const auto& arg : RealVerifierArgs()) args.push_back(arg);
    BoardProcess a(args), b(args);
    ASSERT_TRUE(a.started() && b.started());
    std::mutex mutex;
    std::vector<std::pair<long long, int>> accepted;  // id, copy
    std::atomic<int> next{1};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            for (int i = next++; i <= kDemos; i = next++) {
                BoardProcess& board = i % 2 == 0 ? a : b;
                const Answer answer = board.Submit("s" + std::to_string(i), copy(i));
                EXPECT_EQ(answer.status, 202) << answer.text;
                if (answer.status != 202) continue;
                std::lock_guard lock(mutex);
                accepted.emplace_back(answer.body["id"].get<long long>(), i);
            }
        });
    }
    for (auto& t : clients) t.join();
    ASSERT_EQ(accepted.size(), static_cast<std::size_t>(kDemos));
    for (const auto& [id, i] : accepted) {
        const nlohmann::json entry = (id % 2 == 0 ? a : b).AwaitOutcome(id);
        ASSERT_TRUE(entry.is_object());
        EXPECT_EQ(entry["status"], "verified") << entry["reason"];
        EXPECT_EQ(entry["name"], "s" + std::to_string(i));
        EXPECT_EQ(entry["replays"], 1) << "entry " << id;
    }
    const Answer scores = a.Get("/api/scores?limit=500");
    EXPECT_EQ(scores.body["entries"].size(), static_cast<std::size_t>(kDemos));
}

}  // namespace
}  // namespace board_test
