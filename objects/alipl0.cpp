/*
 * Flies the enemy craft and lets it shoot. Each Process call counts a frame, lets the handler for
 * the craft's identifier choose a velocity, adds that velocity to the position, then tests for
 * leaving the field and for spent energy. Two handlers share Hover and Fire, the other seven share
 * Sink. No handler moves the craft itself, and a velocity lasts from one call to the next until a
 * handler writes it again.
 */
#include "objects/alipl0.h"

#include "base/error.h"
#include "base/globals.h"
#include "app/random.h"
#include "objects/kinds.h"
#include "objects/shot_alipl0.h"
#include "objects/vel_list.h"
#include "objects/vel_trig.h"

namespace {


// The hover kinds: dive until frame 50, hover to frame 499, then dive on.
constexpr DWORD kHoverFrom = 51;
constexpr DWORD kHoverTo = 499;
constexpr SHORT kDiveSpeed = 5;
// A turn takes 36 frames, so a right angle comes up on every ninth frame of the hover.
constexpr int kHopDegreesPerFrame = 10;
constexpr SHORT kHop = 10;

// The sinking kinds turn left at frame 170.
constexpr DWORD kTurnAt = 170;
constexpr SHORT kSinkSpeed = 2;
constexpr SHORT kDriftSpeed = -5;

// A cut to a whole number first: only a table value of exactly 1 or -1 hops.
SHORT sHop(float f) { return static_cast<SHORT>(kHop * static_cast<int>(f)); }

}  // namespace

CAlipl0::CAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer) : m_byPattern(byPattern) {
    SetCommon(iX, iY, wID, byLayer);
    m_wProtect = 0;
    if (wID < kAlipl0First || wID > kAlipl0Last) {
        ErrorMsg("Invalid Object Type !! : CAlipl0::CAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer)",
                 kErrorCaption, TRUE);
        return;
    }
    m_sVX = 0;
    m_sVY = 0;
    m_iEnergy = wID == kAlipl0First ? 30 : 50;
}

WORD CAlipl0::GetFrame() { return static_cast<WORD>(m_wID - kAlipl0First + m_wFrame); }

void CAlipl0::GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) {
    GetAnchoredRect(pSpriteAlipl0, wFrame, m_iX, m_iY, pLeft, pTop, pRight, pBottom);
}

void CAlipl0::PutSpriteDX() { PutSpriteClipped(pSpriteAlipl0); }

void CAlipl0::Process() {
    ++m_dwCount;
    const WORD wOwnFrame = GetFrame();
    // The cases spell out kAlipl0First to kAlipl0Last, so a wider range in kinds.h needs new cases
    // here too.
    switch (m_wID) {
    case 500: ProcessAlipl00(); break;
    case 501: ProcessAlipl01(); break;
    case 502: ProcessAlipl02(); break;
    case 503: ProcessAlipl03(); break;
    case 504: ProcessAlipl04(); break;
    case 505: ProcessAlipl05(); break;
    case 506: ProcessAlipl06(); break;
    case 507: ProcessAlipl07(); break;
    case 508: ProcessAlipl08(); break;
    default:
        ErrorMsg("Invalid Object Type !! : void CAlipl0::Process(void)", kErrorCaption, TRUE);
        break;
    }
    m_iX += m_sVX;
    m_iY += m_sVY;
    // Out of the field it goes quietly, hit or not.
    if (bLeaveTest(pSpriteAlipl0, wOwnFrame)) return;
    if (m_iEnergy > 0) return;
    // Processed again while still in the chain, a dead craft bursts again.
    Burst(kExplosionBig, 1, pDSBExpBig);
}

// Both velocities are written on either path, so a hop lasts one frame. At count 54 the angle is
// 540 degrees, sine 0 and cosine -1: with exact table values 500 hops up 10 pixels and 501 left
// 10. Counts 63, 72 and 81 close the square, for 500 by left, down and right.
void CAlipl0::Hover(BOOL bSwap) {
    const DWORD c = m_dwCount;
    if (c < kHoverFrom || c > kHoverTo) {
        m_sVX = 0;
        m_sVY = kDiveSpeed;
        return;
    }
    const int a = kHopDegreesPerFrame * static_cast<int>(c);
    const SHORT sSin = sHop(pVelTrig->fSin(a));
    const SHORT sCos = sHop(pVelTrig->fCos(a));
    m_sVX = bSwap ? sCos : sSin;
    m_sVY = bSwap ? sSin : sCos;
}

void CAlipl0::Fire() {
    // From where the craft is before this frame's step.
    if (iRandom() == 0) return;
    pVelList->CreateObjectTail(new CShotAlipl0(m_iX - 10, m_iY + 30, kAlipl0Shot, 0, kLayerAir));
    pVelList->CreateObjectTail(new CShotAlipl0(m_iX + 10, m_iY + 30, kAlipl0Shot, 0, kLayerAir));
}

// The drift is set on one frame only and lasts because nothing else writes m_sVX for these kinds.
// The step is (0, 2) up to count 169 and (-5, 2) from 170 on.
void CAlipl0::Sink() {
    if (m_dwCount == kTurnAt) m_sVX = kDriftSpeed;
    m_sVY = kSinkSpeed;
}

// Must be asked before a handler touches the velocity: on false the constructor's zero velocity
// stands and the craft hangs still, while Process still runs its leave and energy tests.
bool CAlipl0::bKnownPattern(const char* pMessage) {
    if (m_byPattern == 0) return true;
    ErrorMsg(pMessage, kErrorCaption, TRUE);
    return false;
}

void CAlipl0::ProcessAlipl00() {
    if (!bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl00(void)")) return;
    Hover(FALSE);
    Fire();
}

void CAlipl0::ProcessAlipl01() {
    if (!bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl01(void)")) return;
    Hover(TRUE);
    Fire();
}

// The seven sinking kinds move alike; each keeps its own message.
void CAlipl0::ProcessAlipl02() {
    if (bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl02(void)")) Sink();
}
void CAlipl0::ProcessAlipl03() {
    if (bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl03(void)")) Sink();
}
void CAlipl0::ProcessAlipl04() {
    if (bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl04(void)")) Sink();
}
void CAlipl0::ProcessAlipl05() {
    if (bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl05(void)")) Sink();
}
void CAlipl0::ProcessAlipl06() {
    if (bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl06(void)")) Sink();
}
void CAlipl0::ProcessAlipl07() {
    if (bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl07(void)")) Sink();
}
void CAlipl0::ProcessAlipl08() {
    if (bKnownPattern("Invalid Pattern !! : void CAlipl0::ProcessAlipl08(void)")) Sink();
}
