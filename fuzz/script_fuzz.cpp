// The stage script (STAGE1.SCR): loaded into the list and run as a stage runs
// it, with the stage's sprite sets and a player's craft, the objects it
// creates moved, drawn and deleted by the list. Frames with nothing due are
// skipped over, so that records far apart in time still fire; enough frames
// run for an enemy made on the first one to hover, fire and turn. A run ends
// where the game would stop or nothing new can come: at a report (the game
// quits), a while after the last record that can fire, and past the 110th
// frame unless a sinking enemy made early enough has its turn still to come.
#include <cstring>

#include "app/globals.h"
#include "app/random.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "objects/kinds.h"
#include "objects/player_craft.h"
#include "objects/script.h"
#include "objects/vel_list.h"
#include "objects/vel_obj.h"
#include "platform/testing/headless.h"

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
    pVelList->CreateObjectTail(pNewPlayerCraft());
    dwStageFrame = 0;
    // As every start of the game: the same enemies fire alike for the same input.
    dwScore = 0;
    SeedRandom(10);

    // The same walk through the records as the list makes, to know what is due next.
    std::size_t pos = 0;
    int quiet = 0;
    bool bTurnToCome = false;
    for (int frame = 0; frame < kMaxFrames && wTask == TASK_PLAY; ++frame) {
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
    fuzz::EndCase();
    return 0;
}
