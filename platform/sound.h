// The sound-effect service: a device object that makes static buffers from a
// PCM format and a byte count; buffers that are locked and filled, rewound,
// played once or looping, and that can be lost and restored. The samples live
// here; the backend is told when they change and when a buffer starts or stops.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window.h"

namespace plat {

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_BUFFERLOST = MakeResult(0x88780096);
// Our own codes for the other refusals the game only tests for failure.
inline constexpr HRESULT DSERR_GENERIC = MakeResult(0x88780001);
inline constexpr HRESULT DSERR_INVALIDPARAM = MakeResult(0x88780002);
inline constexpr HRESULT DSERR_BADFORMAT = MakeResult(0x88780003);
inline constexpr HRESULT DSERR_NODRIVER = MakeResult(0x88780004);
inline constexpr HRESULT DSERR_OUTOFMEMORY = MakeResult(0x88780005);
inline constexpr HRESULT DSERR_UNINITIALIZED = MakeResult(0x88780006);

inline constexpr DWORD DSSCL_NORMAL = 1;

inline constexpr DWORD DSBCAPS_STATIC = 0x00000002;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

// The smallest and largest buffer the device makes.
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

inline constexpr WORD WAVE_FORMAT_PCM = 1;

// The first 18 bytes of a WAVE file's "fmt " chunk, as read from the file.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
};
inline constexpr DWORD kDSBufferDescSize = 20;  // the size the record had on the original system

class DirectSound;

class DirectSoundBuffer {
public:
    // Up to two regions from dwOffset for dwBytes, the second one when the
    // range wraps past the end of the buffer.
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppPart1, DWORD* pdwBytes1, void** ppPart2, DWORD* pdwBytes2,
                 DWORD dwFlags);
    HRESULT Unlock(void* pPart1, DWORD dwBytes1, void* pPart2, DWORD dwBytes2);
    HRESULT Play(DWORD dwReserved, DWORD dwPriority, DWORD dwFlags);
    HRESULT Stop();
    HRESULT SetCurrentPosition(DWORD dwNewPosition);
    HRESULT GetStatus(DWORD* pdwStatus);
    HRESULT Restore();
    DWORD Release();

    // The name of the file the samples came from, for the records.
    void SetLabel(const char* pLabel) { m_Label = pLabel != nullptr ? pLabel : ""; }

    // Read-only views for the backends and the tests.
    const std::string& Label() const { return m_Label; }
    const WAVEFORMATEX& Format() const { return m_Format; }
    DWORD dwBytes() const { return m_dwBytes; }
    const BYTE* pSamples() const { return m_pSamples; }
    DWORD dwPosition() const { return m_dwPosition; }
    bool bLost() const { return m_bLost; }
    bool bLooping() const { return m_bLooping; }
    void* pVoice() const { return m_pVoice; }

private:
    friend class DirectSound;
    friend void MarkAllSoundBuffersLost();
    DirectSoundBuffer(DirectSound* pOwner, const WAVEFORMATEX& format, DWORD dwBytes, BYTE* pSamples, void* pVoice);
    ~DirectSoundBuffer();
    bool bPlaying() const;

    DirectSound* m_pOwner;
    WAVEFORMATEX m_Format;
    DWORD m_dwBytes;
    BYTE* m_pSamples;
    void* m_pVoice;  // the backend's handle
    std::string m_Label;
    DWORD m_dwPosition = 0;  // where the next Play starts
    bool m_bLooping = false;
    bool m_bLost = false;
    bool m_bLocked = false;
    DirectSoundBuffer* m_pNextLive = nullptr;
    DirectSoundBuffer* m_pPrevLive = nullptr;
};

class DirectSound {
public:
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwLevel);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* pDesc, DirectSoundBuffer** ppBuffer, void* pOuter);
    // The device closes once this object and all its buffers are released.
    DWORD Release();

private:
    friend HRESULT DirectSoundCreate(void* pGuid, DirectSound** ppDS, void* pOuter);
    friend class DirectSoundBuffer;
    DirectSound() = default;
    ~DirectSound();
    void Forget();

    bool m_bReleased = false;
    int m_iBuffers = 0;
};

// Starts the default device; DSERR_NODRIVER when there is no sound device.
HRESULT DirectSoundCreate(void* pGuid, DirectSound** ppDS, void* pOuter);

// Every live buffer becomes lost, as when another program takes the device.
void MarkAllSoundBuffersLost();

}  // namespace plat

using LPDIRECTSOUND = plat::DirectSound*;
using LPDIRECTSOUNDBUFFER = plat::DirectSoundBuffer*;
