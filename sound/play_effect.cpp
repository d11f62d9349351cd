/*
 * Rewinds before playing, so an effect still sounding starts over.
 */
#include "base/globals.h"
#include "sound/vel_sound.h"

void PlayEffect(LPDIRECTSOUNDBUFFER pDSB) {
    if (!bSoundOn || pVelSound == nullptr) return;
    pVelSound->SetCurrentPosition(pDSB, 0);
    pVelSound->Play(pDSB, FALSE);
}
