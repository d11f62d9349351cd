// tyvok in the browser: the game on the web backend, in the data folder the
// page preloads. The page reads how far the game is through the functions
// below.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "app/globals.h"
#include "app/win_main.h"

namespace {

constexpr const char* kDataDir = "/data";

}  // namespace

extern "C" {

// The stage frame while a stage plays, -1 elsewhere.
EMSCRIPTEN_KEEPALIVE int tyvok_stage_frame() {
    return wTask == TASK_PLAY ? static_cast<int>(dwStageFrame) : -1;
}

}  // extern "C"

int main() {
    if (chdir(kDataDir) != 0) {
        std::fprintf(stderr, "tyvok: the game's data is missing (%s)\n", kDataDir);
        return 1;
    }
    return WinMain();
}
