// tyvok in the browser: the game on the web backend, in the data folder the
// page preloads. The page gives a replay's options as a command line, in the
// harness's words (web/page.js), read by the harness's own parser
// (platform/replay/replay_args.h): --keys FILE, --clock-start MS, --work-ms N,
// --stage N, --no-sound; the page's own: --hold-ms MS / --hold-frame N (repeatable);
// --playdemo FILE, a demo watched in real time as the desktop's --playdemo
// plays it (desktop/demo_playback.h); --effects-volume N and --music-volume N
// (0 to 100), the page's settings.
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "desktop/demo_playback.h"
#include "desktop/desktop_hooks.h"
#include "desktop/game_progress.h"
#include "app/frame_clock.h"
#include "base/globals.h"
#include "app/loop_rules.h"
#include "desktop/demo_rules.h"
#include "app/win_main.h"
#include "platform/options/audio_options.h"
#include "platform/replay/key_script.h"
#include "platform/replay/replay_args.h"
#include "platform/web/replay_options.h"
#include "platform/web/web.h"
#include "platform/window.h"
#include "util/parse.h"

namespace {

constexpr const char* kDataDir = "/data";

// The page's own options, after the replay's (platform/replay/replay_args.h).
bool bParse(const std::vector<std::string>& args, plat::web::ReplayOptions& replay, plat::AudioOptions& audio,
            std::string& demoFile, std::string& error) {
    plat::replay::ReplayArgs common;
    for (std::size_t i = 0; i < args.size(); ++i) {
        switch (plat::replay::TakeReplayArg(args, i, common, error)) {
        case plat::replay::ArgTaken::Yes: continue;
        case plat::replay::ArgTaken::Bad: return false;
        case plat::replay::ArgTaken::No: break;
        }
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            error = a + " needs a value, or is unknown";
            return false;
        }
        const std::string& v = args[++i];
        bool bGood = true;
        std::uint64_t at = 0;
        if (a == "--effects-volume" || a == "--music-volume") {
            int volume = 0;
            bGood = util::bParseNumber(v, volume) && volume >= 0 && volume <= 100;
            (a == "--effects-volume" ? audio.iEffectsVolume : audio.iMusicVolume) = volume;
        } else if (a == "--playdemo") {
            demoFile = v;
        } else if (a == "--hold-ms" || a == "--hold-frame") {
            bGood = util::bParseNumber(v, at);
            (a == "--hold-ms" ? replay.holdMs : replay.holdFrames).push_back(at);
        } else {
            error = "unknown option " + a;
            return false;
        }
        if (!bGood) {
            error = "bad value for " + a + ": " + v;
            return false;
        }
    }
    if (common.bNoSound) audio.bNoEffects = true;
    if (common.stage) byStage = static_cast<BYTE>(*common.stage);
    replay.clockStartMs = common.clockStartMs;
    replay.workMs = common.workMs;
    if (!common.keysFile.empty()) {
        if (!plat::replay::bReadKeyScriptFile(common.keysFile, replay.keyScript, error)) return false;
        replay.keyScriptName = common.keysFile;
        // A demo replays under the rules it was recorded with.
        std::string why;
        const auto rules = ScriptLoopRules(replay.keyScript, why);
        if (!rules) {
            error = common.keysFile + ": " + why;
            return false;
        }
        SetLoopRules(*rules);
    }
    return true;
}

}  // namespace

extern "C" {

// The stage frame while a stage plays, -1 elsewhere (for the page's tests and its touch), as a replay counts it.
int tyvok_stage_frame() { return static_cast<int>(GameProgressNow().playFrame); }

// The title menu's item the player is on (0 start, 1 나가기): a tap on the
// other item moves there first (web/touch.js).
int tyvok_menu_item() { return byMenu; }

// Whether the game reads this virtual key as held (for the page's tests of touch).
int tyvok_key_held(int iVirtKey) { return (plat::GetAsyncKeyState(iVirtKey) & 0x8000) != 0 ? 1 : 0; }

}  // extern "C"

int main(int argc, char** argv) {
    plat::web::ReplayOptions replay;
    plat::AudioOptions audio;
    std::string error;
    std::string demoFile;
    if (!bParse(std::vector<std::string>(argv + 1, argv + argc), replay, audio, demoFile, error)) {
        std::fprintf(stderr, "tyvok: %s\n", error.c_str());
        tyvok_page_exited(2);
        return 2;
    }
    replay.progress = GameProgressNow;  // as the harness counts
    plat::web::SetReplayOptions(replay);
    // A play frame is due when its period begins: made early in the
    // period, it waits for that on the page.
    plat::web::SetFrameDue([]() -> std::optional<DWORD> {
        if (!GameProgressNow().bDrawingPlayFrame) return std::nullopt;
        return dwBaseTime;
    });
    plat::SetAudioOptions(audio);
    SetLoopHooks(DesktopLoopHooks());  // a demo watched (--playdemo) ends as on the desktop
    if (chdir(kDataDir) != 0) {
        std::fprintf(stderr, "tyvok: the game's data is missing (%s)\n", kDataDir);
        tyvok_page_exited(1);
        return 1;
    }
    // In the data folder: a demo names the data files it was recorded with.
    if (!demoFile.empty() && !bStartDemoPlayback(demoFile, false, error)) {
        std::fprintf(stderr, "tyvok: %s\n", error.c_str());
        tyvok_page_exited(1);
        return 1;
    }
    const int iCode = WinMain();
    // The page shows the end, or the failure with the lines above.
    tyvok_page_exited(iCode);
    return iCode;
}
