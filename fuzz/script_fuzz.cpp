// The stage script (STAGE1.SCR): loaded into the list and run as a stage runs
// it, with the stage's sprite sets and a player's craft, the objects it
// creates moved, drawn and deleted by the list. Frames with nothing due are
// skipped over, so that records far apart in time still fire; enough frames
// run for an enemy made on the first one to hover, fire and turn.
#include <cstring>

#include "app/globals.h"
#include "draw/vel_draw.h"
#include "fuzz/fuzz_engine.h"
#include "objects/player_craft.h"
#include "objects/script.h"
#include "objects/vel_list.h"

namespace {

constexpr int kMaxFrames = 180;  // per input; the sinking enemies turn at their 170th
constexpr int kFramesAfterFiring = 6;
constexpr int kDrawEvery = 8;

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

    // The same walk through the records as the list makes, to know what is due next.
    std::size_t pos = 0;
    int quiet = 0;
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
        if (pos >= times.t.size() && quiet > kFramesAfterFiring * 4) break;
        if (pos < times.t.size() && times.t[pos] < dwStageFrame && quiet > kFramesAfterFiring * 4) break;
    }
    pVelList->PutSpriteObject();
    pVelList->RemoveAllObject();
    fuzz::EndCase();
    return 0;
}
