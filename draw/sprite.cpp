// Sprite (SPR) files: a count, then per frame a colour key, the anchor, the
// size and run-length rows, which are decoded straight into the frame's locked
// surface at load and again after the display lost its surfaces.
#include "draw/sprite.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/error.h"
#include "draw/vel_draw.h"
#include "util/file.h"
#include "util/little_endian.h"

namespace {

// Original: the reports' texts letter for letter, the misspelt "SSPrite" and
// the C signatures included.
const char* const kLoadFailed = "SSPrite *CVelDraw::pLoadSprite(char *pFileName)\n- Can't Load the Sprite File !!";
const char* const kRestoreFailed =
    "void CVelDraw::RestoreSprite(SSpriteDX *pSprite, char *pFileName)\n- Can't Open the Sprite File !!";
const char* const kRestoreSurfaceFailed = "pSprite[i].pSurface->Restore()";

// Port: a set knows its length, so that a frame number it does not have is not
// drawn and a restore never touches records it does not have. Lengths of the
// sets made by pNewSpriteSet, by their first record.
std::unordered_map<const SSpriteDX*, WORD>& SetLengths() {
    static std::unordered_map<const SSpriteDX*, WORD> lengths;
    return lengths;
}

// The set looked up last and its length: objects ask for the same few sets
// over and over. Only a live set is kept here.
struct SLastSet {
    const SSpriteDX* pSet = nullptr;
    WORD wLength = 0;
};
SLastSet g_last;

// A frame record's fields before its rows, and the least a row takes (its pair count).
constexpr std::size_t kFrameHeadBytes = 20;
constexpr std::size_t kRowBytes = 2;

// Decodes iRows rows into the locked surface described by desc. Pixels a row
// would place right of the surface, and rows below it, are read but not stored.
bool bDecodeRows(util::LeReader& in, const plat::DDSURFACEDESC& desc, int iRows, BYTE byKey) {
    BYTE* pRow = static_cast<BYTE*>(desc.lpSurface);
    const DWORD dwWidth = desc.dwWidth;
    for (int row = 0; row < iRows; ++row) {
        const bool bInside = static_cast<DWORD>(row) < desc.dwHeight;
        DWORD x = 0;
        const WORD wPairs = in.U16();
        for (WORD pair = 0; pair < wPairs && in.bOk(); ++pair) {
            const WORD wSkip = in.U16();
            const DWORD dwKeyed = std::min<DWORD>(wSkip, dwWidth - x);
            if (bInside) std::memset(pRow + x, byKey, dwKeyed);
            x += dwKeyed;
            const WORD wRun = in.U16();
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
    if (g_last.pSet == pSprite) g_last = SLastSet{};
    SetLengths().erase(pSprite);
    delete[] pSprite;
}

DWORD dwSpriteCount(const SSpriteDX* pSprite) {
    if (pSprite == nullptr) return 0;
    if (pSprite == g_last.pSet) return g_last.wLength;
    const auto found = SetLengths().find(pSprite);
    if (found == SetLengths().end()) return 0;
    g_last = SLastSet{pSprite, found->second};
    return found->second;
}

SSpriteDX* CVelDraw::pLoadSprite(const char* pFileName) {
    util::File file(pFileName, "rb");
    if (!file) {
        ErrorMsg(kLoadFailed, kErrorCaption, TRUE);
        return nullptr;
    }
    util::LeReader in(file.get());
    const WORD wCount = in.U16();
    // Port: a count or a height the file cannot hold is refused before the
    // set or the frame's surface is made, so that a damaged header costs nothing.
    SSpriteDX* pSprite = in.bOk() && in.bHolds(wCount * kFrameHeadBytes) ? pNewSpriteSet(wCount) : nullptr;
    // Any failure below stops the load; what was built so far goes back.
    auto stop = [&](const char* pReport) {
        if (pReport != nullptr) ErrorMsg(pReport, kErrorCaption, TRUE);
        DeleteSpriteSet(pSprite);
        return static_cast<SSpriteDX*>(nullptr);
    };
    if (pSprite == nullptr) return stop(kLoadFailed);

    for (WORD f = 0; f < wCount; ++f) {
        SSpriteDX& s = pSprite[f];
        in.bSkip(4);
        const DWORD dwKeyLow = in.U32();
        const DWORD dwKeyHigh = in.U32();
        s.sHotX = in.S16();
        s.sHotY = in.S16();
        s.sWidth = in.S16();
        s.sHeight = in.S16();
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
    return pSprite;
}

void CVelDraw::RestoreSprite(SSpriteDX* pSprite, const char* pFileName) {
    if (pSprite == nullptr) return;
    util::File file(pFileName, "rb");
    if (!file) {
        ErrorMsg(kRestoreFailed, kErrorCaption, TRUE);
        return;
    }
    util::LeReader in(file.get());
    const WORD wCount = in.U16();
    // Frames the file holds beyond the set's own are left unread.
    const DWORD dwFrames = std::min<DWORD>(wCount, dwSpriteCount(pSprite));
    for (DWORD f = 0; f < dwFrames && in.bOk(); ++f) {
        SSpriteDX& s = pSprite[f];
        in.bSkip(4);
        const DWORD dwKeyLow = in.U32();
        in.bSkip(10);
        const SHORT sRows = in.S16();
        if (!in.bOk()) break;
        if (s.pSurface != nullptr && s.pSurface->IsLost() == plat::DDERR_SURFACELOST &&
            plat::Failed(s.pSurface->Restore())) {
            ErrorMsg(kRestoreSurfaceFailed, kErrorCaption, TRUE);
            return;
        }
        if (!Lock(s.pSurface)) return;
        bDecodeRows(in, m_DDSD, sRows, static_cast<BYTE>(dwKeyLow));
        Unlock(s.pSurface);
    }
    if (!in.bOk()) ErrorMsg(kRestoreFailed, kErrorCaption, TRUE);
}

void CVelDraw::ReleaseSprite(SSpriteDX* pSprite) { DeleteSpriteSet(pSprite); }
