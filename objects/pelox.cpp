/*
 * Steers the player's craft from the keyboard, fires its shots and settles its collisions. The
 * position lives in the globals iPeloxX and iPeloxY, not in the coordinates given to SetCommon.
 * Process steers first, so shots and hit tests use the new position, though the hit rectangle
 * keeps the frame from before steering. The protection countdown runs in PutSpriteDX, so it
 * advances with drawing, not with Process.
 */
#include "objects/pelox.h"

#include "base/geometry.h"
#include "base/globals.h"
#include "base/keys.h"
#include "draw/vel_draw.h"
#include "objects/kinds.h"
#include "objects/shot_pelox.h"
#include "objects/vel_list.h"
#include "platform/window.h"
#include "sound/vel_sound.h"

namespace {

constexpr SHORT kMaxSpeed = 30;
constexpr SHORT kMinSpeed = 1;

}  // namespace

CPelox::CPelox(int iX, int iY, WORD wID, BYTE byLayer) : m_sBank(0), m_bInvincible(1) {
    SetCommon(0, 0, wID, byLayer);
    iPeloxX = iX;
    iPeloxY = iY;
    m_sVX = kPeloxStartSpeed;
    m_sVY = kPeloxStartSpeed;
    m_wProtect = 50;
    m_iEnergy = 100;
}

WORD CPelox::GetFrame() { return static_cast<WORD>(m_wID - kCraftFirst + m_wFrame); }

void CPelox::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpritePelox, wFrame, iPeloxX, iPeloxY, pLeft, pTop, pRight, pBottom);
}

void CPelox::Process() {
    ++dwScore;
    const WORD wOwnFrame = GetFrame();
    Steer();
    if (bKeyDown(plat::VK_F11)) m_bInvincible = 0;
    if (bKeyDown(plat::VK_F12)) m_bInvincible = 1;
    Fire();
    Collide(wOwnFrame);
    if (m_iEnergy <= 0) Burst(iPeloxX, iPeloxY, kExplosionBig, 3, pDSBExpBig);
}

void CPelox::Steer() {
    const int iW = static_cast<int>(pVelDraw->dwGetWidth());
    const int iH = static_cast<int>(pVelDraw->dwGetHeight());
    if (bKeyDown(plat::VK_ADD)) {
        m_sVX = static_cast<SHORT>(m_sVX + 1 > kMaxSpeed ? kMaxSpeed : m_sVX + 1);
        m_sVY = static_cast<SHORT>(m_sVY + 1 > kMaxSpeed ? kMaxSpeed : m_sVY + 1);
    }
    if (bKeyDown(plat::VK_SUBTRACT)) {
        m_sVX = static_cast<SHORT>(m_sVX - 1 < kMinSpeed ? kMinSpeed : m_sVX - 1);
        m_sVY = static_cast<SHORT>(m_sVY - 1 < kMinSpeed ? kMinSpeed : m_sVY - 1);
    }
    // A move that would leave the play field is refused whole, not shortened.
    if (bKeyDown(plat::VK_UP) && iPeloxY - m_sVY >= 0) iPeloxY -= m_sVY;
    if (bKeyDown(plat::VK_DOWN) && iPeloxY + m_sVY < iH) iPeloxY += m_sVY;
    sBack1DX = 0;
    sBack2DX = 0;
    m_wFrame = 0;
    if (bKeyDown(plat::VK_LEFT)) {
        if (iPeloxX - m_sVX >= 0) iPeloxX -= m_sVX;
        // The scroll and the bank follow the key even when the move was refused at the edge.
        sBack1DX = sBack2DX = -1;
        ++m_sBank;
    } else if (m_sBank > 0) {
        --m_sBank;
    }
    // With both keys held the bank stays as it was and the scroll is 1. Reversing a bank goes two
    // steps a call, since the opposite branch also levels it.
    if (bKeyDown(plat::VK_RIGHT)) {
        if (iPeloxX + m_sVX < iW - kPanelWidth) iPeloxX += m_sVX;
        sBack1DX = sBack2DX = 1;
        --m_sBank;
    } else if (m_sBank < 0) {
        ++m_sBank;
    }
    // From level, the eleventh call with the key held shows the first banked sprite and the
    // twenty-first the second. The cap of 30 lets a released craft look level again after 20
    // calls.
    if (m_sBank > 10) {
        m_wFrame = 1;
        if (m_sBank > 20) m_wFrame = 2;
        if (m_sBank > 30) m_sBank = 30;
    } else if (m_sBank < -10) {
        m_wFrame = 3;
        if (m_sBank < -20) m_wFrame = 4;
        if (m_sBank < -30) m_sBank = -30;
    }
}

// Here m_dwCount counts calls with the key held. Release resets it, so a new press fires at once,
// then on every tenth call.
void CPelox::Fire() {
    if (!bKeyDown(plat::VK_CONTROL)) {
        m_dwCount = 0;
        return;
    }
    if (m_dwCount % 10 == 0) {
        PlayEffect(pDSBBullet);
        pVelList->CreateObjectTail(new CShotPelox(iPeloxX - 16, iPeloxY - 27, 400, 200));
        pVelList->CreateObjectTail(new CShotPelox(iPeloxX + 17, iPeloxY - 27, 400, 200));
    }
    ++m_dwCount;
}

void CPelox::Collide(WORD wOwnFrame) {
    const int iH = static_cast<int>(pVelDraw->dwGetHeight());
    // The craft's rectangle, made again only when a hit has pushed the craft.
    RECT rcOwn = GetRectOf(wOwnFrame);
    // The next pointer is read after HitExchange, so an exchange must not free p.
    for (CVelObj* p = pVelList->pGetHead(); p != nullptr; p = p->pGetNext()) {
        if (!bIsHostile(p->wGetID()) || !bOverlapOther(rcOwn, p)) continue;
        if (iPeloxY + m_sVY < iH) {
            iPeloxY += 1;
            rcOwn = GetRectOf(wOwnFrame);
        }
        // Port: protection keeps the craft whole to its end even after F11 has
        // cleared the invincibility flag, as the craft is meant to behave.
        HitExchange(p, m_bInvincible || m_wProtect != 0 ? FALSE : TRUE);
    }
}

void CPelox::PutSpriteDX() {
    // From 50, the first call leaves 49 and draws nothing, the next leaves 48 and draws, so the
    // craft blinks. Reaching 0 also clears invincibility set by F12 meanwhile.
    if (m_wProtect != 0) {
        --m_wProtect;
        if (m_wProtect == 0) m_bInvincible = 0;
        if (m_wProtect % 2 == 1) return;
    }
    PutSpriteClipped(pSpritePelox, iPeloxX, iPeloxY);
}
