/*
 * Runs a stone from creation to its end. The constructor sets the energy by identifier, and
 * Process picks the matching step for the fall speed, moves the stone, then tests for leaving and
 * for spent energy. The energy is lowered from outside, by HitExchange on the craft's side, so
 * Process only notices the loss.
 */
#include "objects/stone.h"

#include "base/error.h"
#include "base/globals.h"
#include "objects/kinds.h"
#include "objects/vel_list.h"

namespace {

constexpr SHORT kFallSpeed = 5;

}  // namespace

CStone::CStone(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer) : m_byPattern(byPattern) {
    SetCommon(iX, iY, wID, byLayer);
    m_wProtect = 0;
    switch (wID) {
    case 700:
        m_iEnergy = 30;
        break;
    case 701:
        m_iEnergy = 50;
        break;
    default:
        ErrorMsg("Invalid Object Type !! : CStone::CStone(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer)",
                 kErrorCaption, TRUE);
        // Energy stays at the base's 0, so the first Process that finds this object still in the
        // field bursts it.
        return;
    }
    m_sVX = 0;
    m_sVY = 0;
}

WORD CStone::GetFrame() { return static_cast<WORD>(m_wID - kStoneFirst + m_wFrame); }

void CStone::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpriteStone, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
}

void CStone::PutSpriteDX() { PutSpriteClipped(pSpriteStone); }

// The two messages name CAlipl0: that is the text the program has always shown.
void CStone::ProcessStone0() {
    if (m_byPattern != 0) {
        ErrorMsg("Invalid Pattern !! : void CAlipl0::ProcessStone0(void)", kErrorCaption, TRUE);
        // The speed keeps the 0 from the constructor, so a stone with an unknown pattern does not
        // fall.
        return;
    }
    m_sVY = kFallSpeed;
}

void CStone::ProcessStone1() {
    if (m_byPattern != 0) {
        ErrorMsg("Invalid Pattern !! : void CAlipl0::ProcessStone1(void)", kErrorCaption, TRUE);
        return;
    }
    m_sVY = kFallSpeed;
}

void CStone::Process() {
    ++m_dwCount;
    const WORD wOwnFrame = GetFrame();
    switch (m_wID) {
    case 700:
        ProcessStone0();
        break;
    case 701:
        ProcessStone1();
        break;
    default:
        ErrorMsg("Invalid Object Type !! : void CStone::Process(void)", kErrorCaption, TRUE);
        break;
    }
    m_iX += m_sVX;
    m_iY += m_sVY;
    // A stone that leaves the field goes quietly, whatever its energy.
    if (bLeaveTest(pSpriteStone, wOwnFrame)) return;
    // A shot earlier in the chain has its hit noticed in the same pass, one later in the chain
    // only in the next.
    if (m_iEnergy > 0) return;
    // Processed again while still in the chain, a dead stone bursts again.
    Burst(kExplosionBig, 1, pDSBExpBig);
}
