/*
 * Fits the picture into the output by comparing the two shapes with cross-multiplied integers,
 * then centres it; sizes of zero or less give an empty rectangle with factor 1.
 */
#include "platform/sdl/helpers/scaling.h"

#include <algorithm>

namespace plat::sdl {

ScaleLayout ComputeScaleLayout(int iOutWidth, int iOutHeight, int iSrcWidth, int iSrcHeight, bool bSmooth) {
    ScaleLayout layout;
    if (iOutWidth <= 0 || iOutHeight <= 0 || iSrcWidth <= 0 || iSrcHeight <= 0) return layout;
    // 64-bit products: a 16k screen times 640 still fits an int, but not by much.
    const long long w = iOutWidth, h = iOutHeight, sw = iSrcWidth, sh = iSrcHeight;
    // For 640x480 on 1920x1080, 921600 exceeds 691200, so the height limits: 1440x1080 at x 240,
    // factor 2. Without smoothing that becomes 1280x960 at 320,60.
    if (w * sh <= h * sw) {
        layout.iWidth = iOutWidth;
        layout.iHeight = static_cast<int>(w * sh / sw);
    } else {
        layout.iWidth = static_cast<int>(h * sw / sh);
        layout.iHeight = iOutHeight;
    }
    layout.iX = (iOutWidth - layout.iWidth) / 2;
    layout.iY = (iOutHeight - layout.iHeight) / 2;
    layout.iFactor = std::max(1, std::min(layout.iWidth / iSrcWidth, layout.iHeight / iSrcHeight));
    if (!bSmooth && layout.iWidth >= iSrcWidth && layout.iHeight >= iSrcHeight) {
        layout.iWidth = iSrcWidth * layout.iFactor;
        layout.iHeight = iSrcHeight * layout.iFactor;
        layout.iX = (iOutWidth - layout.iWidth) / 2;
        layout.iY = (iOutHeight - layout.iHeight) / 2;
    }
    return layout;
}

}  // namespace plat::sdl
