// The generated stage script as the game reads it: whole records in running
// order, only identifiers that create something, and a stage that builds up
// and keeps coming past the last closing line.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "objects/kinds.h"
#include "tests/game/harness.h"

namespace {

// Decodes STAGE1.SCR straight from the data folder and checks its contents without running the
// game. Records turns the bytes into a list of Rec, reporting a malformed file as it goes; one
// test then walks the list for order and valid values, the other sorts the identifiers into kinds
// and counts them.
struct Rec {
    std::uint32_t time;
    std::uint16_t id;
    std::uint8_t pattern, edge;
    std::int32_t pos;
};

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    // Low byte first: 01 02 00 00 gives 513. The top byte is widened before its shift because 128
    // or more shifted by 24 would not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::vector<Rec> Records() {
    const std::vector<unsigned char> b = ReadFile(std::string(TYVOK_DATA_DIR) + "/STAGE1.SCR");
    EXPECT_GE(b.size(), 4u);
    // EXPECT does not stop the function, and reading the count needs four bytes.
    if (b.size() < 4) return {};
    const std::uint32_t count = U32(b, 0);
    EXPECT_LT(count, 65536u);
    EXPECT_EQ(b.size(), 4 + 12 * static_cast<std::size_t>(count)) << "whole records only";
    std::vector<Rec> recs;
    // Bounded by the file's size, not its count, so a wrong count is reported without reading past
    // the end; 28 bytes give records at 4 and 16.
    for (std::size_t at = 4; at + 12 <= b.size(); at += 12)
        recs.push_back({U32(b, at), static_cast<std::uint16_t>(b[at + 4] | (b[at + 5] << 8)), b[at + 6], b[at + 7],
                        static_cast<std::int32_t>(U32(b, at + 8))});
    return recs;
}

bool bGround(int id) { return bIsKind(kKindGround, id); }
// The enemy craft: two gunships, then those that sink and turn.
bool bGunship(int id) { return bIsKind(kKindAlipl0, id) && id < kAlipl0First + 2; }
bool bSinker(int id) { return bIsKind(kKindAlipl0, id) && id >= kAlipl0First + 2; }
bool bStone(int id) { return bIsKind(kKindStone, id); }

TEST(StageScriptTest, EveryRecordRunsInOrderAndCreatesSomethingInView) {
    const std::vector<Rec> recs = Records();
    ASSERT_FALSE(recs.empty());
    // Starting at 1 makes a first time of 0 fail; equal times in a row pass.
    std::uint32_t last = 1;
    for (const Rec& r : recs) {
        ASSERT_GE(r.time, last) << "a time of 0 or one before the last would stop the script";
        last = r.time;
        EXPECT_TRUE(bScriptMakes(r.id)) << r.id << " at " << r.time;
        EXPECT_EQ(r.pattern, 0) << "only pattern 0 moves; at " << r.time;
        EXPECT_EQ(r.edge, 0) << "everything comes from the top; at " << r.time;
        EXPECT_GE(r.pos, 0) << r.time;
        EXPECT_LT(r.pos, 500) << "inside the play field; at " << r.time;
    }
    EXPECT_GT(last, 3750u) << "the stage keeps coming after the last closing line";
}

TEST(StageScriptTest, TheStageMixesItsKindsAndUsesGunshipsSparingly) {
    std::map<std::string, int> n;
    // 0 stands for none met yet, so a script without gunships also fails the last check.
    int firstGunship = 0;
    for (const Rec& r : Records()) {
        if (bGround(r.id)) ++n["ground"];
        if (bSinker(r.id)) ++n["sinker"];
        if (bStone(r.id)) ++n["stone"];
        if (bGunship(r.id)) {
            ++n["gunship"];
            if (firstGunship == 0) firstGunship = static_cast<int>(r.time);
        }
    }
    EXPECT_GE(n["ground"], 30);
    EXPECT_GE(n["sinker"], 60);
    EXPECT_GE(n["stone"], 40);
    EXPECT_GE(n["gunship"], 4);
    EXPECT_LE(n["gunship"], 12);
    EXPECT_GT(firstGunship, 500) << "the first waves come without one";
}

}  // namespace
