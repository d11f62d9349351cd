#include "objects/shot_alipl0.h"

#include <cmath>

#include "base/error.h"
#include "base/globals.h"
#include "objects/kinds.h"
#include "objects/vel_list.h"

namespace {

// Pixels a frame along x for a target straight to the side, along y for one straight below.
constexpr float kSpeedX = 10.0f;
constexpr float kSpeedY = 8.0f;
constexpr DWORD kSpeedUpAt = 100;
constexpr SHORT kSpeedUp = 2;

// Away from zero; a still component counts as not negative.
SHORT sFaster(SHORT s) { return static_cast<SHORT>(s < 0 ? s - kSpeedUp : s + kSpeedUp); }

}  // namespace

CShotAlipl0::CShotAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer) : m_byPattern(byPattern) {
    SetCommon(iX, iY, wID, byLayer);
    m_wProtect = 0;
    const int iDX = iPeloxX - iX;
    const int iDY = iPeloxY - iY;
    // The distance in single precision, and each component cut on its own.
    const float d = static_cast<float>(
        std::sqrt(static_cast<double>(iDX) * iDX + static_cast<double>(iDY) * iDY));
    if (wID != kAlipl0Shot) {
        ErrorMsg("Invalid Object Type !! : CShotAlipl0::CShotAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE "
                 "byLayer)",
                 kErrorCaption, TRUE);
        return;
    }
    if (d == 0.0f) {
        m_sVX = 0;
        m_sVY = 0;
    } else {
        m_sVX = static_cast<SHORT>(std::trunc(static_cast<float>(iDX) * kSpeedX / d));
        m_sVY = static_cast<SHORT>(std::trunc(static_cast<float>(iDY) * kSpeedY / d));
    }
    m_iEnergy = 10;
}

WORD CShotAlipl0::GetFrame() { return static_cast<WORD>(m_wID - kAlipl0Shot + m_wFrame); }

void CShotAlipl0::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpriteShotAlipl0, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
}

void CShotAlipl0::PutSpriteDX() { PutSpriteClipped(pSpriteShotAlipl0); }

void CShotAlipl0::ProcessShotAlipl00() {
    if (m_byPattern != 0) {
        ErrorMsg("Invalid Pattern !! : void CShotAlipl0::ProcessShotAlipl00(void)", kErrorCaption, TRUE);
        return;
    }
    if (m_dwCount != kSpeedUpAt) return;
    m_sVX = sFaster(m_sVX);
    m_sVY = sFaster(m_sVY);
}

void CShotAlipl0::Process() {
    ++m_dwCount;
    const WORD wOwnFrame = GetFrame();
    if (m_wID == kAlipl0Shot) {
        ProcessShotAlipl00();
    } else {
        ErrorMsg("Invalid Object Type !! : void CShotAlipl0::Process(void)", kErrorCaption, TRUE);
    }
    m_iX += m_sVX;
    m_iY += m_sVY;
    if (bLeaveTest(pSpriteShotAlipl0, wOwnFrame)) return;
    if (m_iEnergy > 0) return;
    // Processed again while still in the chain, a dead shot bursts again.
    Burst(kExplosionSmall, 1, pDSBExpSmall);
}
