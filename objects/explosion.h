// CExplosion: the animation left where something was destroyed. Kind 0 small
// (sprites 0-5), 6 medium (6-12), 13 big (13-21) of pSpriteExplosion; it
// drifts up and right, runs its animation m_byPattern times and dies.
#pragma once

#include "objects/vel_obj.h"

class CExplosion : public CVelObj {
public:
    CExplosion(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer);

    void Process() override;
    void PutSpriteDX() override;
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override;
    WORD GetFrame() override;

protected:
    BYTE m_byPattern;  // runs still to play, the current one included; 0 means 256
};
