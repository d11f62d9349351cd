// The stage script: records read from hand-made files, run in file order at
// their frame numbers, and the objects they bring in at the edges.
#include <string>
#include <vector>

#include "objects/script.h"
#include "tests/objects/script_file.h"

namespace {

using objtest::Bytes;

Bytes File(std::uint32_t count, const std::vector<objtest::Rec>& recs) { return objtest::ScriptFile(count, recs); }
Bytes File(const std::vector<objtest::Rec>& recs) { return objtest::ScriptFile(recs); }

// What the chain holds: identifier and anchor of every object, head first.
struct Placed {
    WORD id;
    int x, y;
    bool operator==(const Placed&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "{" << p.id << ", " << p.x << ", " << p.y << "}";
}

class ScriptTest : public ScriptFileTest {
protected:
    // Every kind's frames share one shape here, so the anchor follows from the rectangle.
    static constexpr objtest::FrameSpec kShape{6, 4, 20, 10};

    void SetUp() override {
        ScriptFileTest::SetUp();
        pSpriteGround = objtest::pMakeSet(std::vector<objtest::FrameSpec>(7, kShape));
        pSpriteAlipl0 = objtest::pMakeSet(std::vector<objtest::FrameSpec>(9, kShape));
        pSpriteStone = objtest::pMakeSet(std::vector<objtest::FrameSpec>(2, kShape));
    }
    // Runs the script for frames 1 to `last`, as the play frame does.
    static void RunTo(DWORD last) {
        while (dwStageFrame < last) {
            ++dwStageFrame;
            pVelList->ProcessScript();
        }
    }
    static std::vector<Placed> Chain() {
        std::vector<Placed> out;
        for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext()) {
            int l = 0, t = 0, r = 0, b = 0;
            p->GetRect(p->GetFrame(), &l, &t, &r, &b);
            out.push_back({p->wGetID(), l + kShape.hotX, t + kShape.hotY});
        }
        return out;
    }
    static std::vector<WORD> Ids() {
        std::vector<WORD> out;
        for (const Placed& p : Chain()) out.push_back(p.id);
        return out;
    }
};

TEST_F(ScriptTest, EqualTimesFireInFileOrderAndTopGroundGoesToTheHead) {
    Load(File({{1, 502, 0, 0, 100}, {1, 700, 0, 0, 200}, {1, 3, 0, 0, 50}, {1, 4, 0, 2, 60}, {2, 501, 0, 0, 300}}));
    RunTo(1);
    EXPECT_EQ(Ids(), (std::vector<WORD>{3, 502, 700, 4}));
    RunTo(2);
    EXPECT_EQ(Ids(), (std::vector<WORD>{3, 502, 700, 4, 501}));
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(ScriptTest, EachEdgePlacesTheFrameJustOutsideTheDisplay) {
    // Frame 20 x 10 anchored at (6, 4) on a 640 x 480 display.
    Load(File({{1, 502, 0, 0, 123}, {1, 502, 0, 1, 124}, {1, 502, 0, 2, 77}, {1, 502, 0, 3, 78},
               {1, 700, 0, 1, 5}, {1, 5, 0, 3, 9}}));
    RunTo(1);
    EXPECT_EQ(Chain(), (std::vector<Placed>{{502, 123, 4 - 10},
                                            {502, 124, 480 + 10 - 4},
                                            {502, 6 - 20, 77},
                                            {502, 640 + 20 - 6, 78},  // behind the side panel
                                            {700, 5, 486},
                                            {5, 654, 9}}));
}

TEST_F(ScriptTest, ATimeOfZeroStopsTheScript) {
    Load(File({{0, 502, 0, 0, 100}, {1, 502, 0, 0, 100}}));
    RunTo(20);
    EXPECT_TRUE(Ids().empty());
}

TEST_F(ScriptTest, ATimeLowerThanTheOneBeforeStopsTheScript) {
    Load(File({{2, 502, 0, 0, 100}, {1, 700, 0, 0, 100}, {3, 701, 0, 0, 100}}));
    RunTo(20);
    EXPECT_EQ(Ids(), (std::vector<WORD>{502}));
}

TEST_F(ScriptTest, TheCraftsAndItsShotsIdentifiersAreConsumedSilently) {
    Load(File({{1, 300, 0, 0, 100}, {1, 400, 0, 0, 100}, {1, 7, 0, 0, 100}, {1, 509, 0, 0, 100},
               {1, 702, 0, 0, 100}, {1, 701, 0, 0, 100}}));
    RunTo(1);
    EXPECT_EQ(Ids(), (std::vector<WORD>{701}));
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(ScriptTest, AnInvalidDirectionIsReportedAndItsRecordConsumed) {
    Load(File({{1, 502, 0, 4, 100}, {1, 700, 0, 0, 100}}));
    RunTo(1);
    EXPECT_EQ(Ids(), (std::vector<WORD>{700}));
    const auto& r = plat::headless::Reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "Invalid Direction : void CVelList::ProcessScript(void)");
    EXPECT_EQ(r[0].caption, "Error !! - Galvane");
}

TEST_F(ScriptTest, ACountOf70000KeepsIts4464LowRecords) {
    // Records 1 to 5000 at their own frames; only the one at frame 4464 and
    // the one after it create anything.
    std::vector<objtest::Rec> recs;
    for (std::uint32_t i = 1; i <= 5000; ++i) recs.push_back({i, 999, 0, 0, 100});
    recs[4463].id = 700;
    recs[4464].id = 701;
    Load(File(70000, recs));
    RunTo(5000);
    EXPECT_EQ(Ids(), (std::vector<WORD>{700}));
}

TEST_F(ScriptTest, AFileThatEndsEarlyKeepsTheWholeRecordsOnly) {
    Bytes b = File(3, {{1, 700, 0, 0, 10}, {2, 701, 0, 0, 20}, {3, 502, 0, 0, 30}});
    b.resize(b.size() - 1);  // the third record lacks its last byte
    Load(b);
    RunTo(5);
    EXPECT_EQ(Ids(), (std::vector<WORD>{700, 701}));
}

TEST_F(ScriptTest, AnEmptyOrCountlessFileDoesNothing) {
    for (const Bytes& b : {File({}), Bytes{1, 0}}) {
        Load(b);
        dwStageFrame = 0;
        RunTo(3);
        EXPECT_TRUE(Ids().empty());
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(ScriptTest, LoadingAgainReplacesTheRecordsAndStartsAtTheFirst) {
    Load(File({{1, 700, 0, 0, 10}}));
    RunTo(1);
    Load(File({{1, 701, 0, 0, 10}, {2, 502, 0, 0, 10}}));
    dwStageFrame = 0;
    RunTo(2);
    EXPECT_EQ(Ids(), (std::vector<WORD>{700, 701, 502}));

    // The stage start sets the position back; the records stay.
    pVelList->RemoveAllObject();
    pVelList->SetScriptPos(0);
    dwStageFrame = 0;
    RunTo(2);
    EXPECT_EQ(Ids(), (std::vector<WORD>{701, 502}));
}

TEST_F(ScriptTest, AMissingFileIsReportedWithItsNameAndLeavesNoRecords) {
    Load(File({{1, 700, 0, 0, 10}}));
    pVelList->LoadScript("NOSUCH.SCR");
    RunTo(1);
    EXPECT_TRUE(Ids().empty());
    const auto& r = plat::headless::Reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "Can't Open Script File !! : NOSUCH.SCR");
    EXPECT_EQ(r[0].caption, "Error !! - Galvane");
}

}  // namespace
