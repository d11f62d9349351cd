/*
 * Holds the DirectSound device and does the buffer work on it: creating, filling, rewinding and
 * starting. bInit has to come first, since pCreateSoundBuffer gives null without a device. A new
 * buffer gets its samples from bFillSoundBuffer before Play can make them heard. Play and
 * SetCurrentPosition pass over a null buffer, while a failing device call there is reported
 * through ErrorMsg.
 */
#include "sound/vel_sound.h"

#include <cstring>

#include "base/error.h"

CVelSound::CVelSound() : m_DSBD{}, m_pDS(nullptr) {}

CVelSound::~CVelSound() {
    if (m_pDS != nullptr) {
        m_pDS->Release();
        m_pDS = nullptr;
    }
}

BOOL CVelSound::bInit(plat::HWND hWindow) {
    if (plat::Failed(plat::DirectSoundCreate(nullptr, &m_pDS, nullptr))) return FALSE;
    // On failure here the device stays in m_pDS, and the destructor releases it.
    return plat::Failed(m_pDS->SetCooperativeLevel(hWindow, plat::DSSCL_NORMAL)) ? FALSE : TRUE;
}

LPDIRECTSOUNDBUFFER CVelSound::pCreateSoundBuffer(plat::WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags) {
    if (m_pDS == nullptr) return nullptr;
    std::memset(&m_DSBD, 0, sizeof m_DSBD);
    m_DSBD.dwSize = plat::kDSBufferDescSize;
    m_DSBD.dwFlags = dwFlags;
    m_DSBD.dwBufferBytes = dwBytes;
    m_DSBD.lpwfxFormat = pFormat;
    LPDIRECTSOUNDBUFFER pDSB = nullptr;
    if (plat::Failed(m_pDS->CreateSoundBuffer(&m_DSBD, &pDSB, nullptr))) return nullptr;
    return pDSB;
}

BOOL CVelSound::bFillSoundBuffer(LPDIRECTSOUNDBUFFER pDSB, const BYTE* pData, DWORD dwBytes) {
    void* pPart1 = nullptr;
    void* pPart2 = nullptr;
    DWORD dwBytes1 = 0;
    DWORD dwBytes2 = 0;
    // Lock may hand the range back in two pieces, the second when it wraps past the buffer's end.
    HRESULT hr = pDSB->Lock(0, dwBytes, &pPart1, &dwBytes1, &pPart2, &dwBytes2, 0);
    // A lost buffer cannot be locked until its memory is restored; one retry is made, and another
    // failure ends the fill.
    if (hr == plat::DSERR_BUFFERLOST) {
        pDSB->Restore();
        hr = pDSB->Lock(0, dwBytes, &pPart1, &dwBytes1, &pPart2, &dwBytes2, 0);
    }
    if (plat::Failed(hr)) {
        ErrorMsg("Can't Lock Sound Buffer for Wave File !!", kErrorCaption, TRUE);
        return FALSE;
    }
    std::memcpy(pPart1, pData, dwBytes1);
    // The second piece continues where the first ended: 1000 bytes split into 600 and 400 resume
    // at pData + 600.
    if (dwBytes2 != 0) std::memcpy(pPart2, pData + dwBytes1, dwBytes2);
    if (plat::Failed(pDSB->Unlock(pPart1, dwBytes1, pPart2, dwBytes2)))
        ErrorMsg("Can't Unlock Sound Buffer for Wave File !!", kErrorCaption, TRUE);
    return TRUE;
}

void CVelSound::Play(LPDIRECTSOUNDBUFFER pDSB, BOOL bIsLoop) {
    if (pDSB == nullptr) return;
    const DWORD dwFlags = bIsLoop ? plat::DSBPLAY_LOOPING : 0;
    const HRESULT hr = pDSB->Play(0, 0, dwFlags);
    if (!plat::Failed(hr)) return;
    // A lost buffer comes back silent: its samples are not written again.
    if (hr == plat::DSERR_BUFFERLOST && !plat::Failed(pDSB->Restore()) && !plat::Failed(pDSB->Play(0, 0, dwFlags)))
        return;
    ErrorMsg("void CVelSound::Play(LPDIRECTSOUNDBUFFER pDSB, BOOL bIsLoop)", kErrorCaption, TRUE);
}

void CVelSound::SetCurrentPosition(LPDIRECTSOUNDBUFFER pDSB, DWORD dwNewPosition) {
    if (pDSB == nullptr) return;
    if (plat::Failed(pDSB->SetCurrentPosition(dwNewPosition)))
        ErrorMsg("pDSB->SetCurrentPosition(dwNewPosition)", kErrorCaption, TRUE);
}
