// record_demo DATA_DIR KEYS OUT: the game played on the headless backend by
// the key script KEYS and recorded as `tyvok --record` records it, into OUT.
// The board's tests make their demos with it: real plays, with checkpoints,
// made from the data they are replayed with.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/loop_hooks.h"
#include "app/win_main.h"
#include "base/globals.h"
#include "desktop/demo_recorder.h"
#include "desktop/desktop_hooks.h"
#include "desktop/game_progress.h"
#include "platform/replay/key_script.h"
#include "platform/testing/headless.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: record_demo DATA_DIR KEYS OUT\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto events = plat::replay::ParseKeyScript(text.str(), error);
    if (!in || !events) {
        std::fprintf(stderr, "record_demo: %s: %s\n", argv[2], error.c_str());
        return 2;
    }
    plat::headless::Config config;
    config.events = *events;
    config.progress = GameProgressNow;
    plat::headless::Configure(std::move(config));
    const std::string out = std::filesystem::absolute(argv[3]).string();
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "record_demo: cannot enter %s\n", argv[1]);
        return 2;
    }
    SetLoopHooks(DesktopLoopHooks());
    if (!bStartDemoRecording(out, error)) {
        std::fprintf(stderr, "record_demo: %s\n", error.c_str());
        return 1;
    }
    const int status = WinMain();
    EndDemoRecording();
    return status;
}
