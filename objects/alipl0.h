// CAlipl0: the enemy craft, 500-508 (sprites 0-8 of pSpriteAlipl0). 500 and
// 501 dive in, hover hopping round a small square, dive on, and fire aimed
// pairs of shots on almost every frame; 502-508 sink and later drift left.
// Others find them and take their energy; a craft worn to nothing bursts.
#pragma once

#include "objects/vel_obj.h"

class CAlipl0 : public CVelObj {
public:
    CAlipl0(int iX, int iY, WORD wID, BYTE byPattern, BYTE byLayer);

    void Process() override;
    void PutSpriteDX() override;
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override;
    WORD GetFrame() override;

protected:
    void ProcessAlipl00();
    void ProcessAlipl01();
    void ProcessAlipl02();
    void ProcessAlipl03();
    void ProcessAlipl04();
    void ProcessAlipl05();
    void ProcessAlipl06();
    void ProcessAlipl07();
    void ProcessAlipl08();

    BYTE m_byPattern;  // only 0 is a known movement

private:
    // TRUE for pattern 0; otherwise reports pMessage, and the step stays.
    bool bKnownPattern(const char* pMessage);
    // The hover kinds' step for this frame; bSwap gives 501's other sense.
    void Hover(BOOL bSwap);
    // A pair of shots aimed at the craft, unless the generator says 0.
    void Fire();
    // The sinking kinds' step.
    void Sink();
};
