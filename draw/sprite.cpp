// Sprite (SPR) files: a count, then per frame a colour key, the anchor, the
// size and run-length rows, which are decoded straight into the frame's locked
// surface at load and again after the display lost its surfaces.
#include "draw/sprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "app/error.h"
#include "draw/vel_draw.h"

namespace {

const char* const kLoadFailed = "SSPrite *CVelDraw::pLoadSprite(char *pFileName)\n- Can't Load the Sprite File !!";
const char* const kRestoreFailed =
    "void CVelDraw::RestoreSprite(SSpriteDX *pSprite, char *pFileName)\n- Can't Open the Sprite File !!";
const char* const kRestoreSurfaceFailed = "pSprite[i].pSurface->Restore()";

// Lengths of the sets made by pNewSpriteSet, by their first record.
std::unordered_map<const SSpriteDX*, WORD>& SetLengths() {
    static std::unordered_map<const SSpriteDX*, WORD> lengths;
    return lengths;
}

// Little-endian fields from a buffered stream. A read past the end of the file
// marks the reader failed and yields 0, so that a short file is found instead
// of decoded.
class SpriteReader {
public:
    explicit SpriteReader(std::FILE* pFile) : m_pFile(pFile), m_left(FileSize(pFile)) {}

    bool bOk() const { return m_bOk; }
    // Whether the rest of the file holds at least n bytes.
    bool bHolds(std::size_t n) const { return n <= m_left; }

    WORD wRead() {
        BYTE b[2] = {0, 0};
        if (!bRead(b, 2)) return 0;
        return static_cast<WORD>(b[0] | (b[1] << 8));
    }
    SHORT sRead() { return static_cast<SHORT>(wRead()); }
    DWORD dwRead() {
        BYTE b[4] = {0, 0, 0, 0};
        if (!bRead(b, 4)) return 0;
        return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
               (static_cast<DWORD>(b[3]) << 24);
    }
    bool bRead(void* pTo, std::size_t n) {
        if (!m_bOk) return false;
        if (n != 0 && std::fread(pTo, 1, n, m_pFile) != n) m_bOk = false;
        m_left -= std::min(n, m_left);
        return m_bOk;
    }
    // Reads and drops n bytes (a seek would not notice the end of the file).
    bool bSkip(std::size_t n) {
        BYTE scratch[256];
        while (n > 0 && m_bOk) {
            const std::size_t part = std::min(n, sizeof scratch);
            bRead(scratch, part);
            n -= part;
        }
        return m_bOk;
    }

private:
    static std::size_t FileSize(std::FILE* pFile) {
        if (std::fseek(pFile, 0, SEEK_END) != 0) return 0;
        const long end = std::ftell(pFile);
        std::rewind(pFile);
        return end > 0 ? static_cast<std::size_t>(end) : 0;
    }

    std::FILE* m_pFile;
    std::size_t m_left;  // bytes after the read position
    bool m_bOk = true;
};

// A frame record's fields before its rows, and the least a row takes (its pair count).
constexpr std::size_t kFrameHeadBytes = 20;
constexpr std::size_t kRowBytes = 2;

// Decodes iRows rows into the locked surface described by desc. Pixels a row
// would place right of the surface, and rows below it, are read but not stored.
bool bDecodeRows(SpriteReader& in, const plat::DDSURFACEDESC& desc, int iRows, BYTE byKey) {
    BYTE* pRow = static_cast<BYTE*>(desc.lpSurface);
    const DWORD dwWidth = desc.dwWidth;
    for (int row = 0; row < iRows; ++row) {
        const bool bInside = static_cast<DWORD>(row) < desc.dwHeight;
        DWORD x = 0;
        const WORD wPairs = in.wRead();
        for (WORD pair = 0; pair < wPairs && in.bOk(); ++pair) {
            const WORD wSkip = in.wRead();
            const DWORD dwKeyed = std::min<DWORD>(wSkip, dwWidth - x);
            if (bInside) std::memset(pRow + x, byKey, dwKeyed);
            x += dwKeyed;
            const WORD wRun = in.wRead();
            const DWORD dwKept = bInside ? std::min<DWORD>(wRun, dwWidth - x) : 0;
            in.bRead(pRow + x, dwKept);
            in.bSkip(wRun - dwKept);
            x += dwKept;
        }
        if (!in.bOk()) return false;
        if (bInside) pRow += desc.lPitch;
    }
    return true;
}

}  // namespace

SSpriteDX::~SSpriteDX() {
    if (pSurface != nullptr) {
        pSurface->Release();
        pSurface = nullptr;
    }
}

SSpriteDX* pNewSpriteSet(WORD wCount) {
    SSpriteDX* pSprite = new SSpriteDX[wCount];
    SetLengths()[pSprite] = wCount;
    return pSprite;
}

void DeleteSpriteSet(SSpriteDX* pSprite) {
    if (pSprite == nullptr) return;
    SetLengths().erase(pSprite);
    delete[] pSprite;
}

DWORD dwSpriteCount(const SSpriteDX* pSprite) {
    if (pSprite == nullptr) return 0;
    const auto found = SetLengths().find(pSprite);
    return found == SetLengths().end() ? 0 : found->second;
}

SSpriteDX* CVelDraw::pLoadSprite(const char* pFileName) {
    std::FILE* pFile = std::fopen(pFileName, "rb");
    if (pFile == nullptr) {
        ErrorMsg(kLoadFailed, kErrorCaption, TRUE);
        return nullptr;
    }
    SpriteReader in(pFile);
    const WORD wCount = in.wRead();
    // Port: a count or a height the file cannot hold is refused before the
    // set or the frame's surface is made, so that a damaged header costs nothing.
    SSpriteDX* pSprite = in.bOk() && in.bHolds(wCount * kFrameHeadBytes) ? pNewSpriteSet(wCount) : nullptr;
    // Any failure below stops the load; what was built so far goes back.
    auto stop = [&](const char* pReport) {
        if (pReport != nullptr) ErrorMsg(pReport, kErrorCaption, TRUE);
        DeleteSpriteSet(pSprite);
        std::fclose(pFile);
        return static_cast<SSpriteDX*>(nullptr);
    };
    if (pSprite == nullptr) return stop(kLoadFailed);

    for (WORD f = 0; f < wCount; ++f) {
        SSpriteDX& s = pSprite[f];
        in.bSkip(4);
        const DWORD dwKeyLow = in.dwRead();
        const DWORD dwKeyHigh = in.dwRead();
        s.sHotX = in.sRead();
        s.sHotY = in.sRead();
        s.sWidth = in.sRead();
        s.sHeight = in.sRead();
        if (!in.bOk() || (s.sHeight > 0 && !in.bHolds(static_cast<std::size_t>(s.sHeight) * kRowBytes)))
            return stop(kLoadFailed);

        // A width or height below 1 is refused (and reported) by the surface creation.
        s.pSurface = pCreateOffScreen(static_cast<DWORD>(static_cast<LONG>(s.sWidth)),
                                      static_cast<DWORD>(static_cast<LONG>(s.sHeight)));
        if (s.pSurface == nullptr) return stop(nullptr);
        hSetColorKey(s.pSurface, dwKeyLow, dwKeyHigh);
        if (!Lock(s.pSurface)) return stop(nullptr);
        const bool bDecoded = bDecodeRows(in, m_DDSD, s.sHeight, static_cast<BYTE>(dwKeyLow));
        Unlock(s.pSurface);
        if (!bDecoded) return stop(kLoadFailed);
    }
    std::fclose(pFile);
    return pSprite;
}

void CVelDraw::RestoreSprite(SSpriteDX* pSprite, const char* pFileName) {
    if (pSprite == nullptr) return;
    std::FILE* pFile = std::fopen(pFileName, "rb");
    if (pFile == nullptr) {
        ErrorMsg(kRestoreFailed, kErrorCaption, TRUE);
        return;
    }
    SpriteReader in(pFile);
    const WORD wCount = in.wRead();
    // Frames the file holds beyond the set's own are left unread.
    const DWORD dwFrames = std::min<DWORD>(wCount, dwSpriteCount(pSprite));
    for (DWORD f = 0; f < dwFrames && in.bOk(); ++f) {
        SSpriteDX& s = pSprite[f];
        in.bSkip(4);
        const DWORD dwKeyLow = in.dwRead();
        in.bSkip(10);
        const SHORT sRows = in.sRead();
        if (!in.bOk()) break;
        if (s.pSurface != nullptr && s.pSurface->IsLost() == plat::DDERR_SURFACELOST &&
            plat::Failed(s.pSurface->Restore())) {
            ErrorMsg(kRestoreSurfaceFailed, kErrorCaption, TRUE);
            std::fclose(pFile);
            return;
        }
        if (!Lock(s.pSurface)) {
            std::fclose(pFile);
            return;
        }
        bDecodeRows(in, m_DDSD, sRows, static_cast<BYTE>(dwKeyLow));
        Unlock(s.pSurface);
    }
    if (!in.bOk()) ErrorMsg(kRestoreFailed, kErrorCaption, TRUE);
    std::fclose(pFile);
}

void CVelDraw::ReleaseSprite(SSpriteDX* pSprite) { DeleteSpriteSet(pSprite); }
