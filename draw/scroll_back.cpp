// The two picture layers: a 500-column window panning across a 640-column
// picture that loops vertically (its top row continues its bottom row).
#include "base/geometry.h"
#include "base/globals.h"
#include "draw/vel_draw.h"

namespace {

constexpr int kPictureWidth = 640;
constexpr int kBack1Height = 800;
constexpr int kBack2Height = 700;

// first and last are both inclusive picture rows, while the RECT's bottom is exclusive, hence the
// + 1. An empty range is skipped, so callers need not test for it.
void Copy(LPDIRECTDRAWSURFACE pBack, LPDIRECTDRAWSURFACE pPicture, int left, int first, int last, int toY,
          DWORD dwFlags) {
    if (last < first) return;
    RECT rc{left, first, left + kFieldWidth, last + 1};
    pBack->BltFast(0, static_cast<DWORD>(toY), pPicture, &rc, dwFlags);
}

// Moves the position first, so it advances even when a surface is null and nothing is drawn. iX
// stops at the picture's edges; iY loops.
void Scroll(LPDIRECTDRAWSURFACE pBack, LPDIRECTDRAWSURFACE pPicture, int& iX, int& iY, SHORT sDX, SHORT sDY,
            int iHeight, int iScreenH, DWORD dwFlags) {
    iX += sDX;
    iY += sDY;
    if (iX < 0) iX = 0;
    else if (iX + kFieldWidth > kPictureWidth) iX = kPictureWidth - kFieldWidth;
    // Far outside the loop (never reached by the game's steps): back into it.
    if (iY >= iHeight || iY <= -iScreenH) iY = ((iY % iHeight) + iHeight) % iHeight;
    if (pBack == nullptr || pPicture == nullptr) return;
    const int y = iY;
    if (y < 0) {
        Copy(pBack, pPicture, iX, 0, y + iScreenH - 1, -y, dwFlags);
        iY = y + iHeight;
        Copy(pBack, pPicture, iX, iY, iHeight - 1, 0, dwFlags);
    } else if (y + iScreenH > iHeight) {
        Copy(pBack, pPicture, iX, y, iHeight - 1, 0, dwFlags);
        Copy(pBack, pPicture, iX, 0, y - (iHeight - iScreenH) - 1, iHeight - y, dwFlags);
    } else {
        Copy(pBack, pPicture, iX, y, y + iScreenH - 1, 0, dwFlags);
    }
}

}  // namespace

// Shares iBack1X and iBack1Y with ScrollMap, so the position carries over between the two.
void CVelDraw::ScrollBack1(LPDIRECTDRAWSURFACE pDDS, SHORT sDX, SHORT sDY, BOOL bFlip) {
    Scroll(m_pDDSB, pDDS, iBack1X, iBack1Y, sDX, sDY, kBack1Height, static_cast<int>(m_dwHeight),
           plat::DDBLTFAST_WAIT);
    if (bFlip) Flip();
}

// The source colour key leaves the pixels already on the back buffer showing through, so this
// layer has to be drawn after the one behind it.
void CVelDraw::ScrollBack2(LPDIRECTDRAWSURFACE pDDS, SHORT sDX, SHORT sDY, BOOL bFlip) {
    Scroll(m_pDDSB, pDDS, iBack2X, iBack2Y, sDX, sDY, kBack2Height, static_cast<int>(m_dwHeight),
           plat::DDBLTFAST_WAIT | plat::DDBLTFAST_SRCCOLORKEY);
    if (bFlip) Flip();
}
