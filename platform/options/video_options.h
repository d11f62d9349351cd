// How the game window is shown: set by the command line before start-up.
#pragma once

namespace plat {

// Waiting for the display's refresh before a frame is shown (no tearing):
// auto where the renderer has a real vertical sync, off where it has not.
enum class VSync { Auto, On, Off };

struct VideoOptions {
    bool bWindowed = false;  // a window instead of desktop fullscreen
    int iScale = 1;          // window size in multiples of 640 x 480
    int iWindowWidth = 0;    // the window's size when kept from an earlier run; 0: from the scale
    int iWindowHeight = 0;
    bool bSmoothScaling = true;  // past the largest whole multiple, smoothly to fill; else a border
    bool bGrabKeyboard = true;   // on the whole screen, the game holds the keyboard
    VSync vsync = VSync::Auto;
};

void SetVideoOptions(const VideoOptions& options);

// What the player made of the window while the game ran, for the next run:
// bChanged when they switched between window and whole screen or resized the
// window; the size is the window's last one as a window.
struct WindowChoice {
    bool bChanged = false;
    bool bFullscreen = false;
    int iWidth = 0;
    int iHeight = 0;
};

WindowChoice GetWindowChoice();

}  // namespace plat
