// CVelSound: the sound-effect device, WAV files loaded into static buffers,
// and the rewind and start of a buffer. The buffers belong to whoever asked
// for them.
#pragma once

#include "platform/sound.h"
#include "platform/types.h"
#include "platform/window.h"

// The buffer controls every effect is made with.
inline constexpr DWORD kEffectBufferFlags = plat::DSBCAPS_STATIC | plat::DSBCAPS_CTRLFREQUENCY |
                                            plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_CTRLVOLUME |
                                            plat::DSBCAPS_GETCURRENTPOSITION2;

class CVelSound {
public:
    CVelSound();
    ~CVelSound();
    CVelSound(const CVelSound&) = delete;
    CVelSound& operator=(const CVelSound&) = delete;

    // FALSE, quietly, when there is no sound device.
    BOOL bInit(plat::HWND hWindow);
    LPDIRECTSOUNDBUFFER pCreateSoundBuffer(plat::WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags);
    LPDIRECTSOUNDBUFFER pLoadWave(const char* pFileName);
    BOOL bFillSoundBuffer(LPDIRECTSOUNDBUFFER pDSB, const BYTE* pData, DWORD dwBytes);
    void Play(LPDIRECTSOUNDBUFFER pDSB, BOOL bIsLoop);
    void SetCurrentPosition(LPDIRECTSOUNDBUFFER pDSB, DWORD dwNewPosition);

private:
    plat::DSBUFFERDESC m_DSBD;
    LPDIRECTSOUND m_pDS;
};

// An effect from its start, once, while effects are available.
void PlayEffect(LPDIRECTSOUNDBUFFER pDSB);
