// Stage scripts the fuzzers found faults with, kept as cases.
#include <climits>
#include <string>
#include <vector>

#include "objects/script.h"
#include "tests/objects/script_file.h"

namespace {

using objtest::Bytes;

Bytes Record(std::uint32_t time, std::uint16_t id, std::uint8_t edge, std::int32_t pos) {
    // The record alone: the file's count comes first, written by the case.
    const Bytes file = objtest::ScriptFile(0, {{time, id, 0, edge, pos}});
    return Bytes(file.begin() + 4, file.end());
}

class ObjectsFuzzRegressionTest : public ScriptFileTest {
protected:
    void SetUp() override {
        ScriptFileTest::SetUp();
        const std::vector<objtest::FrameSpec> shape{{15, 12, 34, 30}};
        pSpriteGround = objtest::pMakeSet(std::vector<objtest::FrameSpec>(7, shape[0]));
        pSpriteAlipl0 = objtest::pMakeSet(std::vector<objtest::FrameSpec>(9, shape[0]));
        pSpriteShotAlipl0 = objtest::pMakeSet(std::vector<objtest::FrameSpec>(1, {3, 3, 6, 6}));
        pSpriteStone = objtest::pMakeSet(std::vector<objtest::FrameSpec>(2, shape[0]));
        pSpriteExplosion = objtest::pMakeSet(std::vector<objtest::FrameSpec>(22, shape[0]));
    }
    // Play frames as the play frame runs them: objects, script, drawing.
    static void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++dwStageFrame;
            pVelList->ProcessObject();
            pVelList->ProcessScript();
            pVelList->PutSpriteObject();
        }
    }
};

TEST_F(ObjectsFuzzRegressionTest, PositionsAtTheEndsOfTheirRangeBringObjectsThatLeaveAtOnce) {
    // The fuzzer's input was the first two records (a count of 70000 keeps
    // 4464, of which the file holds two); the rest take every kind to both
    // ends of the 32-bit range on every edge. Drawing or moving any of them
    // once overflowed the position's sums.
    Bytes b;
    objtest::Put32(b, 70000);
    for (const Bytes& r : {Record(1, 502, 0, 250), Record(1, 503, 2, INT_MIN), Record(2, 500, 0, INT_MAX),
                           Record(2, 501, 1, INT_MIN), Record(2, 700, 2, INT_MAX), Record(2, 701, 3, INT_MIN),
                           Record(2, 3, 0, INT_MIN), Record(2, 6, 3, INT_MAX)})
        b.insert(b.end(), r.begin(), r.end());
    Load(b);
    Play(2);
    // Only the craft placed on the screen is still there after its first move.
    Play(2);
    std::vector<WORD> ids;
    for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext()) ids.push_back(p->wGetID());
    EXPECT_EQ(ids, (std::vector<WORD>{502}));
    EXPECT_TRUE(plat::headless::Reports().empty());
}

}  // namespace
