// CShotAlipl0: an enemy shot (600, sprite 0 of pSpriteShotAlipl0). It aims
// once, when it is made, at the craft's anchor, flies straight, speeds up
// once at its 100th frame, and bursts small once the craft has worn it down.
#pragma once

#include "objects/vel_obj.h"

class CShotAlipl0 : public CVelObj {
public:
    CShotAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer);

    void Process() override;
    void PutSpriteDX() override;
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override;
    WORD GetFrame() override;

protected:
    void ProcessShotAlipl00();

    BYTE m_byPattern;  // only 0 is a known movement
};
