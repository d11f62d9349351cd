#include "objects/explosion.h"

#include "base/error.h"
#include "base/globals.h"
#include "objects/kinds.h"

namespace {

// The animation advances on every third call.
constexpr DWORD kCallsPerFrame = 3;

// Frames per run of each kind; 0 for a kind that does not exist.
WORD wFramesOf(WORD wID) {
    switch (wID) {
    case kExplosionSmall:
        return 6;
    case kExplosionMedium:
        return 7;
    case kExplosionBig:
        return 9;
    default:
        return 0;
    }
}

}  // namespace

CExplosion::CExplosion(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer) : m_byPattern(byPattern) {
    SetCommon(iX, iY, wID, byLayer);
}

void CExplosion::Process() {
    ++m_dwCount;
    if (m_dwCount % kCallsPerFrame != 0) return;
    ++m_iX;
    --m_iY;
    const WORD wFrames = wFramesOf(m_wID);
    if (wFrames == 0) {
        ErrorMsg("Invalid Object Type !! : void CExplosion::PutSpriteDX(void)", kErrorCaption, TRUE);
        return;
    }
    ++m_wFrame;
    if (m_wFrame < wFrames) return;
    m_byPattern = static_cast<BYTE>(m_byPattern - 1);
    if (m_byPattern == 0) {
        m_bLive = 0;  // the frame past the last is never drawn
        return;
    }
    // Between runs it jumps further up and right, and starts again.
    m_iX += 3;
    m_iY -= 3;
    m_wFrame = 0;
}

void CExplosion::PutSpriteDX() { PutSpriteClipped(pSpriteExplosion); }

void CExplosion::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpriteExplosion, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
}

WORD CExplosion::GetFrame() { return static_cast<WORD>(m_wID + m_wFrame); }
