// tyvok: the game on SDL.
#include <cstdio>
#include <cstring>

#include "app/win_main.h"
#include "platform/video_options.h"

int main(int argc, char** argv) {
    plat::VideoOptions video;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0 || std::strcmp(argv[i], "-window") == 0) {
            video.bWindowed = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: tyvok [--window]\n");
            return 0;
        } else {
            std::fprintf(stderr, "tyvok: unknown option %s\nusage: tyvok [--window]\n", argv[i]);
            return 2;
        }
    }
    plat::SetVideoOptions(video);
    return WinMain();
}
