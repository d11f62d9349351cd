// CGround: scenery that drifts with the ground under the craft (kinds 0-6 of
// pSpriteGround). It sinks one pixel per moving frame, slides against the
// craft's sideways scroll and dies once out of the play field. Nothing hits it.
#pragma once

#include "objects/vel_obj.h"

class CGround : public CVelObj {
public:
    CGround(int iX, int iY, WORD wID, BYTE byLayer);

    void Process() override;
    void PutSpriteDX() override;
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override;
    WORD GetFrame() override;
};
