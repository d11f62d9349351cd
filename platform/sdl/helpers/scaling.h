// Where the picture goes in a window or screen of any size: the largest
// rectangle of the picture's shape (4:3), centred, black bars around it, and
// the whole multiple the picture is first enlarged by with nearest-neighbour
// before a smooth step fills the rest. At a whole multiple the smooth step
// changes nothing, so pixels stay sharp; between multiples it only blends
// the edges of the enlarged pixels, so nothing shimmers.
#pragma once

namespace plat::sdl {

struct ScaleLayout {
    int iFactor = 1;  // nearest-neighbour multiple, at least 1
    int iX = 0;       // the picture's rectangle in the output, in pixels
    int iY = 0;
    int iWidth = 0;
    int iHeight = 0;
};

// bSmooth false: the picture at the largest whole multiple only, pixel for
// pixel, with a wider border; an output smaller than the picture still gets
// it shrunk to fit, as no whole multiple does.
ScaleLayout ComputeScaleLayout(int iOutWidth, int iOutHeight, int iSrcWidth = 640, int iSrcHeight = 480,
                               bool bSmooth = true);

}  // namespace plat::sdl
