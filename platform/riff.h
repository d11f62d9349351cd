// RIFF file reading: open a file for buffered reading, descend into a RIFF
// form or a chunk (searching for it by identifier), ascend to the chunk's end
// past its pad byte, read bytes, close.
#pragma once

#include "platform/types.h"

namespace plat {

using FOURCC = DWORD;
using MMRESULT = UINT;

struct MMIOFile;
using HMMIO = MMIOFile*;

struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;       // the form type of a RIFF or LIST chunk
    DWORD dwDataOffset;   // where the chunk's data starts in the file
    DWORD dwFlags;
};

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMIOERR_FILENOTFOUND = 257;
inline constexpr MMRESULT MMIOERR_CANNOTSEEK = 266;
inline constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = 265;
inline constexpr MMRESULT MMIOERR_INVALIDPARAM = 267;

inline constexpr DWORD MMIO_READ = 0x00000000;
inline constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
inline constexpr UINT MMIO_FINDCHUNK = 0x0010;
inline constexpr UINT MMIO_FINDRIFF = 0x0020;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) | (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}

// Null when the file cannot be opened. Only reading is offered.
HMMIO mmioOpen(const char* pFileName, void* pInfo, DWORD dwOpenFlags);
MMRESULT mmioClose(HMMIO hmmio, UINT uFlags);
// Bytes read, fewer at the end of the file, -1 on an error.
LONG mmioRead(HMMIO hmmio, char* pBuffer, LONG lBytes);
// Searches from the current position (within pParent when given) for the chunk
// named in pck: with MMIO_FINDRIFF a "RIFF" chunk of form type pck->fccType,
// with MMIO_FINDCHUNK a chunk of identifier pck->ckid, with neither the next
// chunk. Leaves the position at the chunk's data (after a form type).
MMRESULT mmioDescend(HMMIO hmmio, MMCKINFO* pck, const MMCKINFO* pParent, UINT uFlags);
// Moves to the end of the chunk, past the pad byte of an odd size.
MMRESULT mmioAscend(HMMIO hmmio, MMCKINFO* pck, UINT uFlags);
// The file's size in bytes.
DWORD mmioFileSize(HMMIO hmmio);

}  // namespace plat
