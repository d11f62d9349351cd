// CVelSound::pLoadWave: one PCM WAV file into a new static buffer.
#include <cstring>
#include <new>

#include "base/error.h"
#include "platform/riff.h"
#include "sound/vel_sound.h"
#include "util/little_endian.h"

namespace {

// The fields of the format as they lie in the file (little-endian).
plat::WAVEFORMATEX FormatFrom(const BYTE* p) {
    using util::Le16;
    using util::Le32;
    return plat::WAVEFORMATEX{Le16(p), Le16(p + 2), Le32(p + 4), Le32(p + 8), Le16(p + 12), Le16(p + 14), Le16(p + 16)};
}

// The part of the format a PCM file must hold inside its "fmt " chunk.
constexpr DWORD kPcmFormatBytes = 16;
// Original: 18 bytes are read even from a 16-byte "fmt " chunk.
constexpr LONG kFormatReadBytes = 18;

// What a failed load still holds; the destructor lets go of it.
struct WaveLoad {
    const char* pFileName;
    plat::HMMIO hmmio = nullptr;
    BYTE* pData = nullptr;
    LPDIRECTSOUNDBUFFER pDSB = nullptr;

    ~WaveLoad() {
        if (hmmio != nullptr) plat::mmioClose(hmmio, 0);
        delete[] pData;
        if (pDSB != nullptr) pDSB->Release();
    }
    LPDIRECTSOUNDBUFFER Fail(const char* pFormat) {
        ErrorVar(pFormat, pFileName);
        return nullptr;
    }
};

}  // namespace

LPDIRECTSOUNDBUFFER CVelSound::pLoadWave(const char* pFileName) {
    WaveLoad load{pFileName};
    load.hmmio = plat::mmioOpen(pFileName, nullptr, plat::MMIO_ALLOCBUF | plat::MMIO_READ);
    if (load.hmmio == nullptr) return load.Fail("Can't Open Wave File : %s !!");

    plat::MMCKINFO riff{};
    riff.fccType = plat::mmioFOURCC('W', 'A', 'V', 'E');
    if (plat::mmioDescend(load.hmmio, &riff, nullptr, plat::MMIO_FINDRIFF) != plat::MMSYSERR_NOERROR)
        return load.Fail("Can't Descend into Wave File : %s !!");

    plat::MMCKINFO chunk{};
    chunk.ckid = plat::mmioFOURCC('f', 'm', 't', ' ');
    if (plat::mmioDescend(load.hmmio, &chunk, &riff, plat::MMIO_FINDCHUNK) != plat::MMSYSERR_NOERROR)
        return load.Fail("Can't Descend into Format of Wave File : %s !!");

    // 18 bytes are read as the format even from a 16-byte chunk (the last
    // field means nothing for PCM); a chunk too short for the PCM fields would
    // hand over bytes of the next chunk, so it counts as unreadable.
    BYTE raw[kFormatReadBytes];
    if (plat::mmioRead(load.hmmio, reinterpret_cast<char*>(raw), kFormatReadBytes) != kFormatReadBytes ||
        chunk.cksize < kPcmFormatBytes)
        return load.Fail("Can't Read Wave Format : %s !!");
    plat::WAVEFORMATEX format = FormatFrom(raw);
    if (format.wFormatTag != plat::WAVE_FORMAT_PCM) return load.Fail("Invalid Wave Format : %s !!");

    if (plat::mmioAscend(load.hmmio, &chunk, 0) != plat::MMSYSERR_NOERROR) return load.Fail("Can't Ascend : %s !!");

    chunk.ckid = plat::mmioFOURCC('d', 'a', 't', 'a');
    if (plat::mmioDescend(load.hmmio, &chunk, &riff, plat::MMIO_FINDCHUNK) != plat::MMSYSERR_NOERROR)
        return load.Fail("Can't Descend into Data of Wave File : %s !!");

    // A size beyond the end of the file cannot be read: refused before a
    // buffer or a block of that size is asked for.
    const DWORD dwSize = chunk.cksize;
    const DWORD dwFileSize = plat::mmioFileSize(load.hmmio);
    if (chunk.dwDataOffset > dwFileSize || dwSize > dwFileSize - chunk.dwDataOffset)
        return load.Fail("Can't Read Data of Wave File : %s !!");

    load.pDSB = pCreateSoundBuffer(&format, dwSize, kEffectBufferFlags);

    load.pData = new (std::nothrow) BYTE[dwSize];
    if (load.pData == nullptr) return load.Fail("Can't Allocate Memory for Wave File : %s !!");

    if (plat::mmioRead(load.hmmio, reinterpret_cast<char*>(load.pData), static_cast<LONG>(dwSize)) !=
        static_cast<LONG>(dwSize))
        return load.Fail("Can't Read Data of Wave File : %s !!");

    if (load.pDSB == nullptr) return load.Fail("Can't Create Sound Buffer for Wave File : %s !!");
    if (!bFillSoundBuffer(load.pDSB, load.pData, dwSize)) return load.Fail("Can't Read Wave File : %s !!");

    load.pDSB->SetLabel(pFileName);
    LPDIRECTSOUNDBUFFER pDSB = load.pDSB;
    load.pDSB = nullptr;  // the caller's now
    return pDSB;
}
