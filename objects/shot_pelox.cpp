/*
 * Flies a craft shot upward, drops it once it has left the field, and otherwise trades energy with
 * each shootable object it overlaps. Process takes its sprite index before the move and uses that
 * one for both tests.
 */
#include "objects/shot_pelox.h"

#include "base/error.h"
#include "base/globals.h"
#include "objects/kinds.h"
#include "objects/vel_list.h"

CShotPelox::CShotPelox(int iX, int iY, WORD wID, BYTE byLayer) {
    SetCommon(iX, iY, wID, byLayer);
    m_wProtect = 0;
    m_sVX = 0;
    m_sVY = 0;
    m_iEnergy = 0;
    if (wID == kCraftShot) {
        m_iEnergy = 30;
    } else {
        ErrorMsg("Invalid Object Type !! : CShotPelox::CShotPelox(int iX, int iY, WORD wID, BYTE byLayer)",
                 kErrorCaption, TRUE);
    }
}

WORD CShotPelox::GetFrame() { return static_cast<WORD>(m_wID - kCraftShot + m_wFrame); }

void CShotPelox::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpriteShotPelox, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
}

void CShotPelox::PutSpriteDX() { PutSpriteClipped(pSpriteShotPelox); }

void CShotPelox::Process() {
    ++m_dwCount;
    const WORD wOwnFrame = GetFrame();
    if (m_wID != kCraftShot) {
        ErrorMsg("Invalid Object Type !! : void CShotPelox::Process(void)", kErrorCaption, TRUE);
    } else {
        // The count was raised above, so frames 1 to 9 climb 45 pixels in all and the tenth is the
        // first at 15.
        m_sVY = static_cast<SHORT>(m_dwCount < 10 ? -5 : -15);
    }
    m_iX += m_sVX;
    m_iY += m_sVY;
    if (bLeaveTest(pSpriteShotPelox, wOwnFrame)) return;

    // Enemy craft and stones; enemy shots pass through.
    for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext()) {
        const WORD id = p->wGetID();
        if (!bIsShootable(id) || !bOverlapObject(wOwnFrame, p)) continue;
        // The overlap test reads m_iY afresh, so each hit lowers the shot one pixel for the
        // objects still to come.
        m_iY += 1;
        // A full shot meeting energy 10 goes on with 20.
        HitExchange(p, TRUE);
    }
    if (m_iEnergy <= 0) Burst(kExplosionSmall, 1, pDSBExpSmall);
}
