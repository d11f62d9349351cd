#include "objects/vel_obj.h"

#include <algorithm>

#include "base/geometry.h"
#include "base/globals.h"
#include "draw/sprite.h"
#include "draw/vel_draw.h"
#include "objects/explosion.h"
#include "objects/kinds.h"
#include "objects/vel_list.h"
#include "sound/vel_sound.h"

namespace {
// The side panel's width: the play field ends this far left of the display's edge.
// How far beyond the left and top edges a frame may go before its object dies.
constexpr int kLeaveMargin = 5;
}  // namespace

// Everything starts at 0 so that a kind rejecting its identifier leaves its
// speeds and energy at 0; the kind's constructor sets the rest.
CVelObj::CVelObj()
    : m_iPutX(0), m_iPutY(0), m_iX(0), m_iY(0), m_sVX(0), m_sVY(0), m_bLive(0), m_pPrev(nullptr), m_pNext(nullptr),
      m_wID(0), m_byLayer(0), m_wFrame(0), m_iEnergy(0), m_wProtect(0), m_dwCount(0) {}

void CVelObj::SetCommon(int iX, int iY, WORD wID, BYTE byLayer) {
    m_iX = iX;
    m_iY = iY;
    m_wID = wID;
    m_byLayer = byLayer;
    m_wFrame = 0;
    m_dwCount = 0;
    m_bLive = 1;
}

const SSpriteDX* CVelObj::pFrameOf(const SSpriteDX* pSet, WORD wFrame) {
    if (wFrame >= dwSpriteCount(pSet)) return nullptr;
    return &pSet[wFrame];
}

void CVelObj::GetAnchoredRect(const SSpriteDX* pSet, WORD wFrame, int iX, int iY, int* pLeft, int* pTop,
                              int* pRight, int* pBottom) {
    const SSpriteDX* s = pFrameOf(pSet, wFrame);
    *pLeft = s != nullptr ? iX - s->sHotX : iX;
    *pTop = s != nullptr ? iY - s->sHotY : iY;
    *pRight = *pLeft + (s != nullptr ? s->sWidth : 0);
    *pBottom = *pTop + (s != nullptr ? s->sHeight : 0);
}

void CVelObj::PutSpriteClipped(const SSpriteDX* pSet, int iX, int iY) {
    const SSpriteDX* s = pFrameOf(pSet, GetFrame());
    if (s == nullptr) return;
    const int iW = static_cast<int>(pVelDraw->dwGetWidth());
    const int iH = static_cast<int>(pVelDraw->dwGetHeight());
    const int iField = iW - kPanelWidth;
    const int iLeft = iX - s->sHotX;
    const int iTop = iY - s->sHotY;

    if (iX + (s->sWidth - s->sHotX) < 0 || iY + (s->sHeight - s->sHotY) < 0 || iLeft > iField || iTop > iH) return;
    m_iPutX = iLeft;
    m_iPutY = iTop;
    RECT rcSource{0, 0, s->sWidth, s->sHeight};
    if (m_iPutX < 0) {
        rcSource.left = -m_iPutX;
        m_iPutX = 0;
    }
    if (m_iPutY < 0) {
        rcSource.top = -m_iPutY;
        m_iPutY = 0;
    }
    if (iLeft + s->sWidth > iField) rcSource.right = iField - iLeft;
    if (iTop + s->sHeight > iH) rcSource.bottom = iH - iTop;
    // A frame that only touches an edge leaves an empty rectangle, which draws nothing.
    pVelDraw->pGetDDSB()->BltFast(static_cast<DWORD>(m_iPutX), static_cast<DWORD>(m_iPutY), s->pSurface, &rcSource,
                                  plat::DDBLTFAST_WAIT | plat::DDBLTFAST_SRCCOLORKEY);
}

BOOL CVelObj::bLeaveTest(const SSpriteDX* pSet, WORD wFrame, int iX, int iY) {
    const SSpriteDX* s = pFrameOf(pSet, wFrame);
    const int iWidth = s != nullptr ? s->sWidth : 0;
    const int iHeight = s != nullptr ? s->sHeight : 0;
    const int iHotX = s != nullptr ? s->sHotX : 0;
    const int iHotY = s != nullptr ? s->sHotY : 0;
    const int iW = static_cast<int>(pVelDraw->dwGetWidth());
    const int iH = static_cast<int>(pVelDraw->dwGetHeight());
    // Left and top: the frame's far edge a margin beyond the edge. Right and
    // bottom: the anchor itself beyond the edge, the margin and the whole frame.
    if (iX + (iWidth - iHotX) < -kLeaveMargin || iY + (iHeight - iHotY) < -kLeaveMargin ||
        iX > iW - kPanelWidth + kLeaveMargin + iWidth || iY > iH + kLeaveMargin + iHeight) {
        m_bLive = 0;
        return TRUE;
    }
    return FALSE;
}

BOOL CVelObj::bOverlap(const RECT& rcA, const RECT& rcB) {
    return std::min(rcA.right, rcB.right) > std::max(rcA.left, rcB.left) &&
                   std::min(rcA.bottom, rcB.bottom) > std::max(rcA.top, rcB.top)
               ? TRUE
               : FALSE;
}

BOOL CVelObj::bOverlapObject(WORD wOwnFrame, CVelObj* pOther) { return bOverlapOther(GetRectOf(wOwnFrame), pOther); }

RECT CVelObj::GetRectOf(WORD wFrame) {
    int l = 0, t = 0, r = 0, b = 0;
    GetRect(wFrame, &l, &t, &r, &b);
    return RECT{l, t, r, b};
}

BOOL CVelObj::bOverlapOther(const RECT& rcOwn, CVelObj* pOther) {
    return bOverlap(rcOwn, pOther->GetRectOf(pOther->GetFrame()));
}

void CVelObj::HitExchange(CVelObj* pTarget, BOOL bOwnLoss) {
    const int a = m_iEnergy;
    int* pTargetEnergy = pTarget->pGetEnergy();
    const int b = *pTargetEnergy;
    if (b >= a) {
        dwScore += static_cast<DWORD>(a);
        *pTargetEnergy = b - a;
        if (bOwnLoss) m_iEnergy = 0;
    } else {
        dwScore += static_cast<DWORD>(b);
        if (bOwnLoss) m_iEnergy = a - b;
        *pTargetEnergy = 0;
    }
}

void CVelObj::Burst(int iX, int iY, WORD wKind, BYTE byPattern, plat::DirectSoundBuffer* pSound) {
    m_bLive = 0;
    pVelList->CreateObjectTail(new CExplosion(iX, iY, wKind, byPattern, kLayerAir));
    PlayEffect(pSound);
}
