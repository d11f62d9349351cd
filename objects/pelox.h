// CPelox: the player's craft. Its anchor lives in iPeloxX, iPeloxY, where the
// enemy shots aim.
#pragma once

#include "objects/vel_obj.h"

// The craft's speed (pixels a frame, both ways) when it is made; the speed keys change it.
inline constexpr SHORT kPeloxStartSpeed = 5;

class CPelox : public CVelObj {
public:
    CPelox(int iX, int iY, WORD wID, BYTE byLayer);
    void Process() override;
    void PutSpriteDX() override;
    void GetRect(WORD wFrame, int* pLeft, int* pTop, int* pRight, int* pBottom) override;
    WORD GetFrame() override;

    SHORT sGetBank() const { return m_sBank; }
    BOOL bGetInvincible() const { return m_bInvincible; }
    SHORT sGetSpeed() const { return m_sVX; }

private:
    void Steer();
    void Fire();
    void Collide(WORD wOwnFrame);

    SHORT m_sBank;        // -30 .. 30: Left raises it, Right lowers it, otherwise it drifts to 0
    BOOL m_bInvincible;   // collisions do not lower the energy
};
