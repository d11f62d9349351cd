// CStone: a falling obstacle (700 light, 701 heavy, sprites 0 and 1 of
// pSpriteStone). It falls straight down until it leaves the play field, or is
// worn down by the craft and its shots and bursts.
#pragma once

#include "objects/vel_obj.h"

class CStone : public CVelObj {
public:
    CStone(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer);

    void Process() override;
    void PutSpriteDX() override;
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override;
    WORD GetFrame() override;

protected:
    void ProcessStone0();
    void ProcessStone1();

    BYTE m_byPattern;  // only 0 is a known movement
};
