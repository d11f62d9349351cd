// The stage script (STAGE1.SCR): loaded into the list and run as a stage runs
// it, with the stage's sprite sets and a player's craft, the objects it
// creates moved, drawn and deleted by the list. Frames with nothing due are
// skipped over, so that records far apart in time still fire; enough frames
// run for an enemy made on the first one to hover, fire and turn. A run ends
// where the game would stop or nothing new can come: at a report (the game
// quits), a while after the last record that can fire, and past the 110th
// frame unless a sinking enemy made early enough has its turn still to come.
//
// The input's last bytes also play the player: its last byte L holds how many
// key changes come before it (L & 15), two bytes each (the frame of the run,
// the keys then held: Ctrl, Left, Right, Up, Down, +, -, F11 from bit 0 up);
// L & 0x40 holds F12 down from the first change on, and L & 0x80 starts the
// craft with its protection over, so that hits cost it energy. The script
// loader reads the same bytes as records past its count, which it ignores.
#include <cstring>

#include "base/globals.h"
#include "app/random.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "objects/kinds.h"
#include "objects/player_craft.h"
#include "objects/script.h"
#include "objects/vel_list.h"
#include "objects/vel_obj.h"
#include "platform/testing/headless.h"
#include "platform/window.h"

namespace {

constexpr int kMaxFrames = 180;  // per input; the sinking enemies turn at their 170th
constexpr int kTurnAt = 170;
// Every other count an object acts on (an enemy's hover from its 51st frame, a
// shot's speed-up at its 100th) comes by this frame for one made in the first
// ten; after it only the turn of a sinking enemy made in them is to come.
constexpr int kLastCountFrame = 110;
constexpr WORD kFirstSinking = kAlipl0First + 2;  // 502 to 508 sink and turn
constexpr int kFramesAfterFiring = 6;
constexpr int kDrawEvery = 8;

// The harness's own walk: not counted as coverage.
__attribute__((no_sanitize("coverage"))) bool bSinkingEnemyInChain() {
    for (const CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext())
        if (p->wGetID() >= kFirstSinking && p->wGetID() <= kAlipl0Last) return true;
    return false;
}

struct Times {
    std::vector<DWORD> t;  // the records' times as the loader keeps them
};

struct KeyChange {
    int frame = 0;
    std::uint8_t keys = 0;
};

struct Player {
    std::vector<KeyChange> changes;
    bool bF12 = false;
    bool bProtectionOver = false;
};

constexpr int kKeys[] = {plat::VK_CONTROL, plat::VK_LEFT, plat::VK_RIGHT, plat::VK_UP,
                         plat::VK_DOWN,    plat::VK_ADD,  plat::VK_SUBTRACT, plat::VK_F11};

Player ReadPlayer(const std::uint8_t* pData, std::size_t size) {
    Player player;
    if (size == 0) return player;
    const std::uint8_t last = pData[size - 1];
    const std::size_t count = last & 15;
    if (size < 1 + 2 * count) return player;
    const std::uint8_t* p = pData + size - 1 - 2 * count;
    for (std::size_t i = 0; i < count; ++i) player.changes.push_back({p[2 * i], p[2 * i + 1]});
    player.bF12 = (last & 0x40) != 0;
    player.bProtectionOver = (last & 0x80) != 0;
    return player;
}

void HoldKeys(std::uint8_t keys, bool bF12) {
    for (int bit = 0; bit < 8; ++bit) plat::headless::SetKey(kKeys[bit], (keys >> bit & 1) != 0);
    plat::headless::SetKey(plat::VK_F12, bF12);
}

Times ReadTimes(const std::uint8_t* pData, std::size_t size) {
    Times times;
    if (size < 4) return times;
    const std::size_t count = static_cast<std::size_t>(pData[0] | (pData[1] << 8));
    for (std::size_t i = 0; i < count && 4 + (i + 1) * sizeof(SScript) <= size; ++i) {
        DWORD t;
        std::memcpy(&t, pData + 4 + i * sizeof(SScript), sizeof t);
        times.t.push_back(t);
    }
    return times;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {.bObjects = true});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    static fuzz::InputFile file("STAGE1.SCR");
    file.Write(pData, size);
    const Times times = ReadTimes(pData, size);
    wTask = TASK_PLAY;
    byLoadedStage = 1;
    if (pSpriteGround == nullptr) fuzz::MakeStageSprites();
    pVelList->LoadScript("STAGE1.SCR");
    pVelList->SetScriptPos(0);
    pVelList->SetPlayState(TRUE, 100, 1000);
    iPeloxX = 250;
    iPeloxY = 400;
    CVelObj* pCraft = pNewPlayerCraft();
    pVelList->CreateObjectTail(pCraft);
    const Player player = ReadPlayer(pData, size);
    // Its protection (and the invincibility it brings) ends as the craft is drawn.
    if (player.bProtectionOver && pCraft != nullptr)
        for (int i = 0; i < 64; ++i) pCraft->PutSpriteDX();
    std::size_t change = 0;
    dwStageFrame = 0;
    // As every start of the game: the same enemies fire alike for the same input.
    dwScore = 0;
    SeedRandom(10);

    // The same walk through the records as the list makes, to know what is due next.
    std::size_t pos = 0;
    int quiet = 0;
    bool bTurnToCome = false;
    for (int frame = 0; frame < kMaxFrames && wTask == TASK_PLAY; ++frame) {
        for (; change < player.changes.size() && player.changes[change].frame <= frame; ++change)
            HoldKeys(player.changes[change].keys, player.bF12);
        if (quiet >= kFramesAfterFiring && pos < times.t.size() && times.t[pos] > dwStageFrame + 1) {
            dwStageFrame = times.t[pos] - 1;
        }
        ++dwStageFrame;
        pVelList->ProcessObject();
        pVelList->ProcessScript();
        const std::size_t before = pos;
        while (pos < times.t.size() && times.t[pos] == dwStageFrame) ++pos;
        quiet = pos != before ? 0 : quiet + 1;
        // As on a machine too slow for every frame: the objects move on every
        // frame and are drawn (and the dead ones deleted) on some.
        if (frame % kDrawEvery == 0) pVelList->PutSpriteObject();
        // Every report of the list is fatal: the game takes its quit request
        // at the next turn of its loop and plays no further frame.
        if (!plat::headless::Reports().empty()) break;
        // A sinking enemy in the chain this early turns before the run's end.
        if (frame < kMaxFrames - kTurnAt && bSinkingEnemyInChain()) bTurnToCome = true;
        // A while after the last record that can fire the run ends; past
        // kLastCountFrame, only a sinking enemy's turn is still to come.
        const bool bNoneToFire = pos >= times.t.size() || times.t[pos] < dwStageFrame;
        if (bNoneToFire && quiet > kFramesAfterFiring * 4) break;
        if (frame >= kLastCountFrame && !(bTurnToCome && bSinkingEnemyInChain())) break;
    }
    pVelList->PutSpriteObject();
    pVelList->RemoveAllObject();
    HoldKeys(0, false);
    fuzz::EndCase();
    return 0;
}
