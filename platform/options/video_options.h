// How the game window is shown: set by the command line before start-up.
#pragma once

namespace plat {

struct VideoOptions {
    bool bWindowed = false;  // a window instead of desktop fullscreen
    int iScale = 1;          // window size in multiples of 640 x 480
};

void SetVideoOptions(const VideoOptions& options);

}  // namespace plat
