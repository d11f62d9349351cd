// The object list: its chain, the processing pass, the drawing pass that
// deletes the dead and ends play, and the play state.
#include <string>
#include <vector>

#include "tests/objects/objects_fixture.h"

namespace {

using objtest::CProbe;
using objtest::Log;
using Strings = std::vector<std::string>;

class VelListTest : public ObjectsTest {
protected:
    CProbe* Tail(const char* name, WORD wID = 1) {
        auto* p = new CProbe(name, 100, 100, wID);
        pVelList->CreateObjectTail(p);
        return p;
    }
    CProbe* Head(const char* name, WORD wID = 1) {
        auto* p = new CProbe(name, 100, 100, wID);
        pVelList->CreateObjectHead(p);
        return p;
    }
    // The names along the chain, checked both ways.
    static Strings Chain() {
        Strings forward;
        const CVelObj* pLast = nullptr;
        for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext()) {
            EXPECT_EQ(p->pGetPrev(), pLast);
            forward.push_back(Name(p));
            pLast = p;
        }
        EXPECT_EQ(pVelList->pGetTail(), pLast);
        EXPECT_EQ(pVelList->iCountObjects(), static_cast<int>(forward.size()));
        return forward;
    }
    static std::string Name(CVelObj* p) { return static_cast<CProbe*>(p)->Name(); }
    // One drawn play frame's passes.
    static void Frame() {
        pVelList->ProcessObject();
        pVelList->PutSpriteObject();
    }
};

TEST_F(VelListTest, AnEmptyListStartsPlaying) {
    EXPECT_EQ(pVelList->pGetHead(), nullptr);
    EXPECT_EQ(pVelList->pGetTail(), nullptr);
    EXPECT_EQ(pVelList->iCountObjects(), 0);
    EXPECT_TRUE(pVelList->bGetPlay());
    EXPECT_EQ(pVelList->cGetLife(), 2);
    EXPECT_EQ(pVelList->wGetDelay(), 100);
    pVelList->ProcessObject();
    pVelList->PutSpriteObject();
    pVelList->ProcessScript();  // no script: nothing
    EXPECT_EQ(wTask, TASK_PLAY);
}

TEST_F(VelListTest, HeadAndTailInsertionsBuildTheChainAtBothEnds) {
    Tail("b");
    Head("a");
    Tail("c");
    Head("z");
    EXPECT_EQ(Chain(), (Strings{"z", "a", "b", "c"}));
    // Drawing follows the chain: what went in at the head lies under the rest.
    pVelList->PutSpriteObject();
    EXPECT_EQ(Log(), (Strings{"Dz", "Da", "Db", "Dc"}));
}

TEST_F(VelListTest, ANullObjectIsReportedAndLeavesTheChainAlone) {
    Tail("a");
    pVelList->CreateObjectTail(nullptr);
    pVelList->CreateObjectHead(nullptr);
    EXPECT_EQ(Chain(), (Strings{"a"}));
    const auto& r = plat::headless::Reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text, "Memory Allocation Error !!\n: void CVelList::CreateObjectTail(CVelObj *pObject)");
    EXPECT_EQ(r[1].text, "Memory Allocation Error !!\n: void CVelList::CreateObjectHead(CVelObj *pObject)");
    EXPECT_EQ(r[0].caption, "Error !! - Galvane");
}

TEST_F(VelListTest, RemovingRelinksTheNeighboursAndReturnsTheSuccessor) {
    // Removing the only object empties the chain.
    CProbe* pOnly = Tail("only");
    EXPECT_EQ(pVelList->RemoveObject(pOnly), nullptr);
    EXPECT_EQ(Chain(), Strings{});

    CProbe* a = Tail("a");
    CProbe* b = Tail("b");
    CProbe* c = Tail("c");
    CProbe* d = Tail("d");
    EXPECT_EQ(pVelList->RemoveObject(b), c);  // middle
    EXPECT_EQ(Chain(), (Strings{"a", "c", "d"}));
    EXPECT_EQ(pVelList->RemoveObject(d), nullptr);  // tail
    EXPECT_EQ(Chain(), (Strings{"a", "c"}));
    EXPECT_EQ(pVelList->RemoveObject(a), c);  // head
    EXPECT_EQ(Chain(), (Strings{"c"}));
    EXPECT_EQ(Log(), (Strings{"~only", "~b", "~d", "~a"}));

    Tail("e");
    Log().clear();
    pVelList->RemoveAllObject();
    EXPECT_EQ(Log(), (Strings{"~c", "~e"}));
    EXPECT_EQ(Chain(), Strings{});
}

TEST_F(VelListTest, ObjectsAppendedDuringAPassAreReachedInThatPass) {
    CProbe* a = Tail("a");
    Tail("b");
    a->m_SpawnName = "a1";  // a spawns a1 at the tail, which spawns a2
    pVelList->ProcessObject();
    EXPECT_EQ(Log(), (Strings{"Pa", "Pb", "Pa1"}));
    auto* pA1 = static_cast<CProbe*>(pVelList->pGetTail());
    pA1->m_SpawnName = "a2";
    Log().clear();
    pVelList->ProcessObject();
    EXPECT_EQ(Log(), (Strings{"Pa", "Pb", "Pa1", "Pa2"}));
}

TEST_F(VelListTest, TheDrawingPassDrawsTheLiveAndDeletesTheDead) {
    Tail("a")->m_iDieAt = 1;
    Tail("b");
    Tail("c")->m_iDieAt = 1;
    Frame();
    EXPECT_EQ(Log(), (Strings{"Pa", "Pb", "Pc", "~a", "Db", "~c"}));
    EXPECT_EQ(Chain(), (Strings{"b"}));
}

TEST_F(VelListTest, ADeadObjectIsProcessedAgainUntilADrawingPassRuns) {
    Tail("a")->m_iDieAt = 1;
    Tail("b");
    pVelList->ProcessObject();
    pVelList->ProcessObject();  // the frame's drawing was skipped
    EXPECT_EQ(Log(), (Strings{"Pa", "Pb", "Pa", "Pb"}));
    EXPECT_EQ(pVelList->iCountObjects(), 2);
    Log().clear();
    pVelList->PutSpriteObject();
    EXPECT_EQ(Log(), (Strings{"~a", "Db"}));
}

TEST_F(VelListTest, LostCraftCountDownTheSpareCraftAndTheLastEndsPlay) {
    // No replacement craft exists yet, so each loss is one craft object.
    for (int loss = 0; loss < 3; ++loss) {
        Tail("craft", static_cast<WORD>(300 + loss))->m_iDieAt = 1;
        Frame();
        EXPECT_EQ(pVelList->cGetLife(), 1 - loss);
        EXPECT_EQ(pVelList->bGetPlay() != FALSE, loss < 2);
    }
    // Other identifiers are no craft: 299 and 305 cost nothing.
    Tail("x", 299)->m_iDieAt = 1;
    Tail("y", 305)->m_iDieAt = 1;
    Frame();
    EXPECT_EQ(pVelList->cGetLife(), -1);
}

TEST_F(VelListTest, PlayEndsAHundredDrawnFramesAfterTheLastCraft) {
    pVelList->SetPlayState(TRUE, 0, 100);
    Tail("craft", 300)->m_iDieAt = 1;
    Tail("rock");
    Frame();  // the craft goes: the first of the 100 frames
    EXPECT_FALSE(pVelList->bGetPlay());
    EXPECT_EQ(pVelList->wGetDelay(), 99);
    for (int i = 0; i < 98; ++i) {
        pVelList->ProcessObject();
        if (i % 2 == 0) pVelList->PutSpriteObject();  // frames not drawn do not count
    }
    EXPECT_EQ(pVelList->wGetDelay(), 50);
    for (int i = 0; i < 49; ++i) Frame();
    EXPECT_EQ(pVelList->wGetDelay(), 1);
    EXPECT_EQ(wTask, TASK_PLAY);
    EXPECT_EQ(pVelList->iCountObjects(), 1);
    Log().clear();
    Frame();
    // Everything is still drawn on the last frame, then the stage goes.
    EXPECT_EQ(Log(), (Strings{"Prock", "Drock", "~rock"}));
    EXPECT_EQ(wTask, TASK_MENU);
    EXPECT_EQ(pVelList->iCountObjects(), 0);
}

TEST_F(VelListTest, EscapeEndsPlayAfterOneMoreDrawnFrame) {
    Tail("a");
    Tail("craft", 300);
    pVelList->SetPlayState(FALSE, 0, 1);
    pVelList->ProcessObject();  // a frame that is not drawn changes nothing
    EXPECT_EQ(wTask, TASK_PLAY);
    Log().clear();
    pVelList->PutSpriteObject();
    EXPECT_EQ(Log(), (Strings{"Da", "Dcraft", "~a", "~craft"}));
    EXPECT_EQ(wTask, TASK_MENU);
}

}  // namespace
