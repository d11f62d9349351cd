// CVelObj: the abstract base of every game object. The hundreds of m_wID tell
// the kind (0-6 ground, 0/6/13 explosions, 300 craft, 400 craft shots, 500-508
// enemy craft, 600 enemy shots, 700-701 stones); the remainder picks the first
// sprite of the kind's set. The rules all kinds share live here, once: the
// anchored rectangle, clipped drawing, the leave test, the overlap test and
// the hit exchange. A kind binds them to its sprite set and its position.
#pragma once

#include "platform/types.h"

struct SSpriteDX;
class CVelList;
namespace plat {
class DirectSoundBuffer;
}

class CVelObj {
public:
    CVelObj();
    CVelObj(const CVelObj&) = delete;
    CVelObj& operator=(const CVelObj&) = delete;

    // The list has unlinked the object before it deletes it; nothing to release.
    virtual ~CVelObj() = default;
    virtual void Process() = 0;
    virtual void PutSpriteDX() = 0;
    virtual void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) = 0;
    virtual WORD GetFrame() = 0;

    WORD wGetID() const { return m_wID; }
    int* pGetEnergy() { return &m_iEnergy; }
    CVelObj* pGetNext() const { return m_pNext; }
    CVelObj* pGetPrev() const { return m_pPrev; }

    // Rectangles (right and bottom exclusive) that only touch do not overlap.
    static BOOL bOverlap(const RECT& rcA, const RECT& rcB);
    // This object's rectangle with the sprite index it took at the start of its
    // Process, against pOther's rectangle with pOther's current frame.
    BOOL bOverlapObject(WORD wOwnFrame, CVelObj* pOther);
    // The same in two steps, for a walk that tests one rectangle of its own
    // against many others: the rectangle with sprite index wFrame, then
    // rcOwn against pOther's rectangle with pOther's current frame.
    RECT GetRectOf(WORD wFrame);
    static BOOL bOverlapOther(const RECT& rcOwn, CVelObj* pOther);
    // This object is the active side (the craft or a craft shot): the score
    // grows by the smaller energy and the weaker side loses everything. The
    // active side's own loss is applied only with bOwnLoss (an invincible craft).
    void HitExchange(CVelObj* pTarget, BOOL bOwnLoss);

protected:
    // The common steps of every kind's constructor.
    void SetCommon(int iX, int iY, WORD wID, BYTE byLayer);

    // Frame wFrame of pSet, or null when there is no set or the set has no such
    // frame (an identifier a kind rejected still reaches the drawing pass).
    static const SSpriteDX* pFrameOf(const SSpriteDX* pSet, WORD wFrame);
    // The anchored rectangle of frame wFrame of pSet for an anchor at (iX, iY);
    // a frame the set lacks gives an empty rectangle at the anchor.
    static void GetAnchoredRect(const SSpriteDX* pSet, WORD wFrame, int iX, int iY, int* pLeft, int* pTop,
                                int* pRight, int* pBottom);
    // The drawing rule: sprite GetFrame() of pSet anchored at (iX, iY), clipped
    // to the play field on the right and to the display on the other sides.
    void PutSpriteClipped(const SSpriteDX* pSet, int iX, int iY);
    void PutSpriteClipped(const SSpriteDX* pSet) { PutSpriteClipped(pSet, m_iX, m_iY); }
    // The leave test, after a move: kills the object (m_bLive = 0) once frame
    // wFrame anchored at (iX, iY) is well outside the play field; TRUE if it did.
    BOOL bLeaveTest(const SSpriteDX* pSet, WORD wFrame, int iX, int iY);
    BOOL bLeaveTest(const SSpriteDX* pSet, WORD wFrame) { return bLeaveTest(pSet, wFrame, m_iX, m_iY); }
    // Destroyed: the object dies and leaves an explosion of kind wKind with
    // byPattern runs at (iX, iY), with its sound.
    void Burst(int iX, int iY, WORD wKind, BYTE byPattern, plat::DirectSoundBuffer* pSound);
    void Burst(WORD wKind, BYTE byPattern, plat::DirectSoundBuffer* pSound) {
        Burst(m_iX, m_iY, wKind, byPattern, pSound);
    }

    int m_iPutX;
    int m_iPutY;
    int m_iX;
    int m_iY;
    SHORT m_sVX;
    SHORT m_sVY;
    BYTE m_bLive;
    CVelObj* m_pPrev;
    CVelObj* m_pNext;
    WORD m_wID;
    BYTE m_byLayer;
    WORD m_wFrame;
    int m_iEnergy;
    WORD m_wProtect;
    DWORD m_dwCount;

private:
    friend class CVelList;
};
