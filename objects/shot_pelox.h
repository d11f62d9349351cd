// CShotPelox: one shot of the player's craft, straight up, slow at first.
#pragma once

#include "objects/vel_obj.h"

class CShotPelox : public CVelObj {
public:
    CShotPelox(int iX, int iY, WORD wID, BYTE byLayer);
    void Process() override;
    void PutSpriteDX() override;
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override;
    WORD GetFrame() override;
};
