/*
 * Walks the chunks of a RIFF file through a C stream whose position is the only cursor. mmioOpen
 * returns a handle that mmioClose must free. mmioDescend reads headers from the current position
 * and stops at the data of a match, where mmioRead goes on; mmioAscend then jumps past that chunk,
 * so that the next search starts at its sibling.
 */
#include "platform/riff.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "util/file.h"
#include "util/little_endian.h"

namespace plat {

struct MMIOFile {
    util::File file;
    std::int64_t size;
};

namespace {

constexpr FOURCC kRiff = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC kList = mmioFOURCC('L', 'I', 'S', 'T');
// Offsets are 32-bit signed in this interface, as on the original system.
constexpr std::int64_t kMaxOffset = 0x7FFFFFFF;

std::int64_t Tell(HMMIO h) { return std::ftell(h->file.get()); }

bool bSeek(HMMIO h, std::int64_t offset) {
    if (offset < 0 || offset > kMaxOffset) return false;
    return std::fseek(h->file.get(), static_cast<long>(offset), SEEK_SET) == 0;
}

// The end of a chunk's data, its pad byte included.
std::int64_t ChunkEnd(const MMCKINFO& ck) {
    // The sum is made in 64 bits, so a large cksize cannot wrap it. Data at 20 with size 5 ends at
    // 26, pad byte included.
    return static_cast<std::int64_t>(ck.dwDataOffset) + ck.cksize + (ck.cksize & 1u);
}

}  // namespace

HMMIO mmioOpen(const char* pFileName, void* pInfo, DWORD dwOpenFlags) {
    (void)pInfo;
    if (pFileName == nullptr || (dwOpenFlags & 0x3) != MMIO_READ) return nullptr;
    util::File f(pFileName, "rb");
    if (!f) return nullptr;
    std::int64_t size = -1;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) size = std::ftell(f.get());
    // A failed seek above leaves size at -1 and ends here too. The rewind matters because the
    // first mmioDescend starts at the current position.
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return nullptr;
    return new MMIOFile{std::move(f), size};
}

MMRESULT mmioClose(HMMIO hmmio, UINT uFlags) {
    (void)uFlags;
    if (hmmio == nullptr) return MMIOERR_INVALIDPARAM;
    delete hmmio;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO hmmio, char* pBuffer, LONG lBytes) {
    if (hmmio == nullptr || pBuffer == nullptr || lBytes < 0) return -1;
    const std::size_t n = std::fread(pBuffer, 1, static_cast<std::size_t>(lBytes), hmmio->file.get());
    // A short count alone is the end of the file, not an error.
    if (n < static_cast<std::size_t>(lBytes) && std::ferror(hmmio->file.get())) return -1;
    return static_cast<LONG>(n);
}

MMRESULT mmioDescend(HMMIO hmmio, MMCKINFO* pck, const MMCKINFO* pParent, UINT uFlags) {
    if (hmmio == nullptr || pck == nullptr) return MMIOERR_INVALIDPARAM;
    // A search never leaves the parent's data.
    const std::int64_t limit = pParent != nullptr ? static_cast<std::int64_t>(pParent->dwDataOffset) + pParent->cksize
                                                  : hmmio->size;
    for (;;) {
        const std::int64_t at = Tell(hmmio);
        // The 8-byte header must fit: with a limit of 100, one at 92 is read and one at 93 ends
        // the search.
        if (at < 0 || at + 8 > limit) return MMIOERR_CHUNKNOTFOUND;
        BYTE header[12];
        if (std::fread(header, 1, 8, hmmio->file.get()) != 8) return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO ck{};
        ck.ckid = util::Le32(header);
        ck.cksize = util::Le32(header + 4);
        if (at + 8 > kMaxOffset) return MMIOERR_CHUNKNOTFOUND;
        ck.dwDataOffset = static_cast<DWORD>(at + 8);
        const bool bForm = ck.ckid == kRiff || ck.ckid == kList;
        if (bForm) {
            // The form type counts in cksize. dwDataOffset points at the type, while the stream
            // now stands 4 bytes further on.
            if (ck.cksize < 4 || std::fread(header + 8, 1, 4, hmmio->file.get()) != 4) return MMIOERR_CHUNKNOTFOUND;
            ck.fccType = util::Le32(header + 8);
        }
        bool bMatch = true;
        if ((uFlags & MMIO_FINDRIFF) != 0) bMatch = ck.ckid == kRiff && ck.fccType == pck->fccType;
        else if ((uFlags & MMIO_FINDCHUNK) != 0) bMatch = ck.ckid == pck->ckid;
        if (bMatch) {
            *pck = ck;
            return MMSYSERR_NOERROR;
        }
        // Jumps over the whole chunk with all that is nested in it, so a search compares siblings
        // only.
        if (!bSeek(hmmio, ChunkEnd(ck))) return MMIOERR_CHUNKNOTFOUND;
    }
}

MMRESULT mmioAscend(HMMIO hmmio, MMCKINFO* pck, UINT uFlags) {
    (void)uFlags;
    if (hmmio == nullptr || pck == nullptr) return MMIOERR_INVALIDPARAM;
    return bSeek(hmmio, ChunkEnd(*pck)) ? MMSYSERR_NOERROR : MMIOERR_CANNOTSEEK;
}

DWORD mmioFileSize(HMMIO hmmio) {
    if (hmmio == nullptr) return 0;
    return hmmio->size > kMaxOffset ? static_cast<DWORD>(kMaxOffset) : static_cast<DWORD>(hmmio->size);
}

}  // namespace plat
