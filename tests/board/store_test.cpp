// Both stores, SQLite and PostgreSQL, against the same cases: one entry per
// demo, the queue in order, leases that hold and run out, outcomes kept once.
#include <gtest/gtest.h>

#include <memory>

#include "board/store.h"
#include "tests/board/postgres_server.h"

namespace board {
namespace {

using board_test::PostgresServer;

// Builds an entry whose key is its own text, so two calls with the same text are the same demo to
// the store, whatever the name. The stage is 1, which the ranking checks rely on.
NewEntry Demo(const std::string& text, const std::string& name = "n") {
    NewEntry e;
    e.sha256 = text;  // any unique key does for the store
    e.name = name;
    e.demo = text;
    e.stage = 1;
    e.submittedAt = 1766140000;
    return e;
}

Outcome Verified(std::int64_t score) {
    Outcome o;
    o.status = Status::kVerified;
    o.reason = "ok";
    o.score = score;
    o.frames = 100;
    o.firstDifference = R"({"frame": 1})";
    return o;
}

// Runs each case once per store; the parameter picks which one SetUp opens. A skip in SetUp skips
// the test body too, so store_ is set whenever a body runs.
class StoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "sqlite") {
            store_ = OpenStore(dir_.path() + "/board.sqlite", 2);
            return;
        }
        postgres_ = std::make_unique<PostgresServer>();
        if (!postgres_->missing().empty()) GTEST_SKIP() << "PostgreSQL: " << postgres_->missing();
        ASSERT_TRUE(postgres_->running());
        store_ = OpenStore(postgres_->url(), 2);
    }
    // The order matters on teardown: store_ is destroyed first, while its server and folder still
    // exist.
    TempDir dir_;
    std::unique_ptr<PostgresServer> postgres_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, TheSameDemoIsOneEntryAndItsBytesComeBack) {
    // The length is given because the text has a zero byte inside. It counts 4 + 1 + 16 + 1 bytes
    // and the literal's own closing zero, so the 23 bytes also end in a zero.
    const std::string bytes("demo\0with a zero byte\xff", 23);
    const Store::Added first = store_->Add(Demo(bytes, "first"));
    EXPECT_TRUE(first.isNew);
    const Store::Added again = store_->Add(Demo(bytes, "again"));
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(store_->Demo(first.id), bytes);
    const auto entry = store_->Find(first.id);
    ASSERT_TRUE(entry);
    // The second Add changed nothing: the name of the first submission stays.
    EXPECT_EQ(entry->name, "first");
    EXPECT_EQ(entry->status, Status::kPending);
    EXPECT_EQ(entry->demoBytes, 23);
    // The repeated Add made no second entry under the next id.
    EXPECT_FALSE(store_->Find(first.id + 1));
}

TEST_P(StoreTest, DemosAreTakenInOrderOnceAndTheOutcomeKeptByTheHolder) {
    // The declarations are evaluated from left to right, so a is queued before b.
    const auto a = store_->Add(Demo("a")).id, b = store_->Add(Demo("b")).id;
    const auto first = store_->Take("w1", 60, 3);
    const auto second = store_->Take("w2", 60, 3);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, a);
    EXPECT_EQ(second->id, b);
    EXPECT_EQ(first->demo, "a");
    // Both demos are held under 60-second leases, so a third worker gets nothing.
    EXPECT_FALSE(store_->Take("w3", 60, 3));
    EXPECT_FALSE(store_->Finish(a, "w2", Verified(1)));  // not w2's
    EXPECT_TRUE(store_->Finish(a, "w1", Verified(500)));
    EXPECT_FALSE(store_->Finish(a, "w1", Verified(501)));  // kept once
    EXPECT_TRUE(store_->Finish(b, "w2", Verified(700)));
    const auto ranked = store_->Ranked(1, 10);
    ASSERT_EQ(ranked.size(), 2u);
    // b scored 700 and a 500, so the ranking reverses the order in which they were added.
    EXPECT_EQ(ranked[0].id, b);
    EXPECT_EQ(ranked[1].outcome.score, 500);
    EXPECT_EQ(ranked[1].outcome.firstDifference, R"({"frame": 1})");
    EXPECT_EQ(ranked[1].attempts, 1);
    EXPECT_TRUE(store_->Ranked(2, 10).empty());
    EXPECT_EQ(store_->RankedStages(), std::vector<std::int64_t>{1});
}

TEST_P(StoreTest, ALeaseThatRanOutIsTakenAgainAndTriesAreBounded) {
    const auto id = store_->Add(Demo("dead")).id;
    // A lease already over: its holder died.
    ASSERT_TRUE(store_->Take("dead-worker", -1, 2));
    // The first take counted as try 1 and its lease was over at once, so this one is try 2, the
    // last that the limit allows.
    const auto again = store_->Take("w", -1, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, id);
    EXPECT_EQ(again->attempts, 2);
    // The demo now belongs to w, so a late result from the earlier holder is turned away.
    EXPECT_FALSE(store_->Finish(id, "dead-worker", Verified(1)));
    // Two tries that never finished: the demo is refuted instead of taken a third time.
    EXPECT_FALSE(store_->Take("w", 60, 2));
    // No call but the empty Take came in between, so it was Take itself that closed the entry as
    // refuted.
    const auto entry = store_->Find(id);
    EXPECT_EQ(entry->status, Status::kRefuted);
    EXPECT_EQ(entry->outcome.reason, "the replay did not finish in 2 tries");
    EXPECT_EQ(store_->Latest(Status::kRefuted, 5).size(), 1u);
}

TEST_P(StoreTest, AReleasedDemoIsTakenAgainAsIfNeverTaken) {
    const auto id = store_->Add(Demo("released")).id;
    ASSERT_TRUE(store_->Take("w", 60, 3));
    store_->Release(id, "w");
    const auto again = store_->Take("v", 60, 3);
    ASSERT_TRUE(again);
    // The count is 1 and not 2: Release gives the try back, so a demo handed back does not use up
    // its limit.
    EXPECT_EQ(again->attempts, 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace board
