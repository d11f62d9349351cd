/*
 * Moves the ground pieces by the scroll step that CPelox::Steer leaves in sBack1DX. Each Process
 * call shifts a piece against that step and one pixel down, unless a heavier kind is resting, and
 * then runs the leave test.
 */
#include "objects/ground.h"

#include "base/error.h"
#include "base/globals.h"
#include "objects/kinds.h"

namespace {

// The heavier kinds rest on every fourth frame.
constexpr DWORD kRestEvery = 4;

}  // namespace

CGround::CGround(int iX, int iY, WORD wID, BYTE byLayer) {
    SetCommon(iX, iY, wID, byLayer);
    m_wProtect = 0;
    // The first identifier is 0 and a WORD has no sign, so the upper bound alone is enough.
    if (wID > kGroundLast) {
        ErrorMsg("Invalid Object Type !! : CGround::CGround(int iX, int iY, WORD wID, BYTE byLayer)", kErrorCaption,
                 TRUE);
        return;
    }
    m_sVX = 0;
    m_sVY = 0;
    m_iEnergy = wID <= kGroundLightLast ? 100 : 1000;
}

WORD CGround::GetFrame() { return static_cast<WORD>(m_wID + m_wFrame); }

void CGround::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpriteGround, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
}

void CGround::PutSpriteDX() { PutSpriteClipped(pSpriteGround); }

void CGround::Process() {
    ++m_dwCount;
    const WORD wOwnFrame = GetFrame();
    if (m_wID > kGroundLast) {
        ErrorMsg("Invalid Object Type !! : void CGround::Process(void)", kErrorCaption, TRUE);
    } else if (m_wID <= kGroundLightLast || m_dwCount % kRestEvery != 0) {
        // Against the craft's scroll step: the ground slides the other way.
        m_iX -= sBack1DX;
        m_iY += 1;
    }
    // The result is dropped because no step follows that a departed piece would have to skip.
    bLeaveTest(pSpriteGround, wOwnFrame);
}
