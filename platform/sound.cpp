/*
 * Keeps the samples of each effect buffer in memory that the buffer owns, and passes writes,
 * starts and stops to the backend through the buffer's voice handle. A device counts its buffers
 * and deletes itself once it has been released and the count is zero, so device and buffers may be
 * released in either order. Live buffers also hang on one global list, through which a device loss
 * reaches them all. A lost buffer refuses Lock and Play until Restore, and its samples then have
 * to be written again through Lock and Unlock.
 */
#include "platform/sound.h"

#include <cstring>
#include <new>

#include "platform/backend/backend.h"
#include "platform/testing/observer.h"

namespace plat {
namespace {

// Newest buffer first. The constructor and the destructor alone change the links, so a buffer is
// on the list for exactly as long as it exists.
DirectSoundBuffer* g_pLiveHead = nullptr;

// The formats the device plays: PCM, 8 or 16 bits, mono or stereo, with a
// rate and a block alignment that fit them. Anything else (zero channels,
// rate or alignment included) is refused rather than guessed at.
bool bValidFormat(const WAVEFORMATEX& f) {
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels < 1 || f.nChannels > 2 || (f.wBitsPerSample != 8 && f.wBitsPerSample != 16)) return false;
    if (f.nSamplesPerSec < 1000 || f.nSamplesPerSec > 192000) return false;
    // 16-bit stereo needs 2 * 2 = 4 bytes, 8-bit mono 1 * 1 = 1. An accepted alignment is thus
    // never zero, which the modulo in SetCurrentPosition relies on.
    return DWORD{f.nBlockAlign} == DWORD{f.nChannels} * (f.wBitsPerSample / 8u);
}

}  // namespace

// ---- buffer ----

DirectSoundBuffer::DirectSoundBuffer(DirectSound* pOwner, const WAVEFORMATEX& format, DWORD dwBytes, BYTE* pSamples,
                                     void* pVoice)
    : m_pOwner(pOwner), m_Format(format), m_dwBytes(dwBytes), m_pSamples(pSamples), m_pVoice(pVoice) {
    m_pNextLive = g_pLiveHead;
    if (g_pLiveHead != nullptr) g_pLiveHead->m_pPrevLive = this;
    g_pLiveHead = this;
}

DirectSoundBuffer::~DirectSoundBuffer() {
    // A null previous link marks the head of the list, so in that case the head itself has to move
    // on.
    if (m_pPrevLive != nullptr) m_pPrevLive->m_pNextLive = m_pNextLive;
    else g_pLiveHead = m_pNextLive;
    if (m_pNextLive != nullptr) m_pNextLive->m_pPrevLive = m_pPrevLive;
    // The voice goes first, while the samples it was set up to play still exist.
    backend::DestroyVoice(m_pVoice);
    delete[] m_pSamples;
}

bool DirectSoundBuffer::bPlaying() const { return backend::bVoicePlaying(m_pVoice); }

HRESULT DirectSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, void** ppPart1, DWORD* pdwBytes1, void** ppPart2,
                                DWORD* pdwBytes2, DWORD dwFlags) {
    (void)dwFlags;
    if (ppPart1 == nullptr || pdwBytes1 == nullptr) return DSERR_INVALIDPARAM;
    // With the offset below the size, the subtraction that follows cannot underflow; with the
    // length at most the size, the range wraps no more than once.
    if (dwOffset >= m_dwBytes || dwBytes == 0 || dwBytes > m_dwBytes) return DSERR_INVALIDPARAM;
    if (m_bLost) return DSERR_BUFFERLOST;
    if (m_bLocked) return DSERR_GENERIC;
    // In a 1000-byte buffer, 300 bytes from offset 900 split into 100 at the end and 200 at the
    // start.
    const DWORD dwFirst = dwBytes <= m_dwBytes - dwOffset ? dwBytes : m_dwBytes - dwOffset;
    const DWORD dwSecond = dwBytes - dwFirst;
    // Refused before any output is written or the lock is taken, so a caller without room for the
    // second part need not unlock.
    if (dwSecond != 0 && (ppPart2 == nullptr || pdwBytes2 == nullptr)) return DSERR_INVALIDPARAM;
    *ppPart1 = m_pSamples + dwOffset;
    *pdwBytes1 = dwFirst;
    if (ppPart2 != nullptr) *ppPart2 = dwSecond != 0 ? m_pSamples : nullptr;
    if (pdwBytes2 != nullptr) *pdwBytes2 = dwSecond;
    m_bLocked = true;
    return DS_OK;
}

HRESULT DirectSoundBuffer::Unlock(void* pPart1, DWORD dwBytes1, void* pPart2, DWORD dwBytes2) {
    (void)dwBytes1;
    (void)pPart2;
    (void)dwBytes2;
    // The lengths are not used: the backend is told of the buffer as a whole, whatever part was
    // written.
    if (!m_bLocked || pPart1 == nullptr) return DSERR_INVALIDPARAM;
    m_bLocked = false;
    backend::UpdateVoice(m_pVoice, *this);
    return DS_OK;
}

HRESULT DirectSoundBuffer::Play(DWORD dwReserved, DWORD dwPriority, DWORD dwFlags) {
    if (dwReserved != 0 || dwPriority != 0) return DSERR_INVALIDPARAM;
    if (m_bLost) return DSERR_BUFFERLOST;
    // Noted ahead of the test for a sounding buffer, so that a repeated request counts too; a lost
    // buffer has already been refused.
    control::NoteEffectPlayed(*this);
    const bool bLoop = (dwFlags & DSBPLAY_LOOPING) != 0;
    // A buffer that sounds already goes on from where it is.
    if (bPlaying()) return DS_OK;
    // Stored only when the voice really starts, so that GetStatus and a later move of the cursor
    // see the mode of the sound being played.
    m_bLooping = bLoop;
    backend::StartVoice(m_pVoice, *this, m_dwPosition, bLoop);
    return DS_OK;
}

HRESULT DirectSoundBuffer::Stop() {
    backend::StopVoice(m_pVoice);
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetCurrentPosition(DWORD dwNewPosition) {
    if (dwNewPosition >= m_dwBytes) return DSERR_INVALIDPARAM;
    // Rounded down to a whole sample block, so that play never begins inside one: with an
    // alignment of 4, position 1003 becomes 1000.
    m_dwPosition = dwNewPosition - dwNewPosition % m_Format.nBlockAlign;
    // Moving the cursor of a buffer that sounds: it goes on from there.
    if (!m_bLost && bPlaying()) backend::StartVoice(m_pVoice, *this, m_dwPosition, m_bLooping);
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetStatus(DWORD* pdwStatus) {
    if (pdwStatus == nullptr) return DSERR_INVALIDPARAM;
    DWORD dwStatus = 0;
    // Lost hides the other flags: such a buffer never reports itself as playing.
    if (m_bLost) dwStatus |= DSBSTATUS_BUFFERLOST;
    else if (bPlaying()) dwStatus |= DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    *pdwStatus = dwStatus;
    return DS_OK;
}

HRESULT DirectSoundBuffer::Restore() {
    if (!m_bLost) return DS_OK;
    // The memory is back, its content is not: whoever restores writes it again.
    m_bLost = false;
    std::memset(m_pSamples, 0, m_dwBytes);
    backend::UpdateVoice(m_pVoice, *this);
    return DS_OK;
}

DWORD DirectSoundBuffer::Release() {
    // The owner is read before the buffer is gone, and told last, because Forget may delete the
    // device.
    DirectSound* pOwner = m_pOwner;
    delete this;
    if (pOwner != nullptr) pOwner->Forget();
    return 0;
}

void MarkAllSoundBuffersLost() {
    for (DirectSoundBuffer* p = g_pLiveHead; p != nullptr; p = p->m_pNextLive) {
        if (p->m_bLost) continue;
        backend::StopVoice(p->m_pVoice);
        p->m_bLost = true;
    }
}

// ---- device ----

HRESULT DirectSoundCreate(void* pGuid, DirectSound** ppDS, void* pOuter) {
    if (ppDS == nullptr) return DSERR_INVALIDPARAM;
    *ppDS = nullptr;
    if (pGuid != nullptr || pOuter != nullptr) return DSERR_INVALIDPARAM;
    // Opened before the object exists; the destructor closes it, so each successful open is paired
    // with one close.
    if (!backend::bOpenSoundDevice()) return DSERR_NODRIVER;
    *ppDS = new DirectSound();
    return DS_OK;
}

DirectSound::~DirectSound() { backend::CloseSoundDevice(); }

HRESULT DirectSound::SetCooperativeLevel(HWND hWnd, DWORD dwLevel) {
    if (m_bReleased) return DSERR_UNINITIALIZED;
    (void)hWnd;
    return dwLevel == DSSCL_NORMAL ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT DirectSound::CreateSoundBuffer(const DSBUFFERDESC* pDesc, DirectSoundBuffer** ppBuffer, void* pOuter) {
    if (ppBuffer == nullptr) return DSERR_INVALIDPARAM;
    *ppBuffer = nullptr;
    if (m_bReleased) return DSERR_UNINITIALIZED;
    // The size is compared with the fixed 20, not with sizeof: an 8-byte pointer makes the record
    // larger than that.
    if (pDesc == nullptr || pOuter != nullptr || pDesc->dwSize != kDSBufferDescSize) return DSERR_INVALIDPARAM;
    if (pDesc->lpwfxFormat == nullptr) return DSERR_INVALIDPARAM;
    if (pDesc->dwBufferBytes < DSBSIZE_MIN || pDesc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    const WAVEFORMATEX format = *pDesc->lpwfxFormat;
    if (!bValidFormat(format)) return DSERR_BADFORMAT;
    BYTE* pSamples = new (std::nothrow) BYTE[pDesc->dwBufferBytes];
    if (pSamples == nullptr) return DSERR_OUTOFMEMORY;
    std::memset(pSamples, 0, pDesc->dwBufferBytes);
    void* pVoice = backend::pCreateVoice(format, pDesc->dwBufferBytes);
    if (pVoice == nullptr) {
        // Until the buffer's constructor takes them over, the samples belong to this function.
        delete[] pSamples;
        return DSERR_OUTOFMEMORY;
    }
    *ppBuffer = new DirectSoundBuffer(this, format, pDesc->dwBufferBytes, pSamples, pVoice);
    ++m_iBuffers;
    return DS_OK;
}

DWORD DirectSound::Release() {
    // With buffers still alive the object stays, but makes no more of them; the last buffer's
    // Forget then deletes it.
    m_bReleased = true;
    if (m_iBuffers == 0) delete this;
    return 0;
}

void DirectSound::Forget() {
    --m_iBuffers;
    if (m_bReleased && m_iBuffers == 0) delete this;
}

}  // namespace plat
