#include "objects/ground.h"

#include "app/error.h"
#include "app/globals.h"

namespace {

constexpr WORD kLastKind = 6;
// Kinds 0 and 1 move on every frame; the heavier ones rest on every fourth.
constexpr WORD kLastLight = 1;
constexpr DWORD kRestEvery = 4;

}  // namespace

CGround::CGround(int iX, int iY, WORD wID, BYTE byLayer) {
    SetCommon(iX, iY, wID, byLayer);
    m_wProtect = 0;
    if (wID > kLastKind) {
        ErrorMsg("Invalid Object Type !! : CGround::CGround(int iX, int iY, WORD wID, BYTE byLayer)", kErrorCaption,
                 TRUE);
        return;
    }
    m_sVX = 0;
    m_sVY = 0;
    m_iEnergy = wID <= kLastLight ? 100 : 1000;
}

WORD CGround::GetFrame() { return static_cast<WORD>(m_wID + m_wFrame); }

void CGround::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpriteGround, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
}

void CGround::PutSpriteDX() { PutSpriteClipped(pSpriteGround); }

void CGround::Process() {
    ++m_dwCount;
    const WORD wOwnFrame = GetFrame();
    if (m_wID > kLastKind) {
        ErrorMsg("Invalid Object Type !! : void CGround::Process(void)", kErrorCaption, TRUE);
    } else if (m_wID <= kLastLight || m_dwCount % kRestEvery != 0) {
        // Against the craft's scroll step: the ground slides the other way.
        m_iX -= sBack1DX;
        m_iY += 1;
    }
    bLeaveTest(pSpriteGround, wOwnFrame);
}
