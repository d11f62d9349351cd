// WAV files: load into an effect buffer as a stage load does, play it as the
// objects do, lose every buffer and play again (restored), release.
#include "base/globals.h"
#include "fuzz/fuzz_engine.h"
#include "platform/sound.h"
#include "sound/vel_sound.h"

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    fuzz::StartEngine(pArgc, pArgv, {.bSound = true});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    fuzz::WriteFile("SBULLET1.WAV", pData, size);
    if (LPDIRECTSOUNDBUFFER pDSB = pVelSound->pLoadWave("SBULLET1.WAV")) {
        pVelSound->SetCurrentPosition(pDSB, 0);
        pVelSound->Play(pDSB, FALSE);
        plat::MarkAllSoundBuffersLost();
        pVelSound->SetCurrentPosition(pDSB, 0);
        pVelSound->Play(pDSB, FALSE);
        pVelSound->Play(pDSB, TRUE);
        pDSB->Release();
    }
    fuzz::EndCase();
    return 0;
}
