// tyvok-headless: runs the real game on the headless backend and prints a
// summary of the run as one JSON object on the last line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "base/globals.h"
#include "app/lives_at_end.h"
#include "app/loop_hooks.h"
#include "app/loop_rules.h"
#include "app/win_main.h"
#include "desktop/game_progress.h"
#include "objects/vel_list.h"
#include "platform/testing/headless.h"
#include "app/play_marks.h"
#include "tools/harness/harness_options.h"
#include "tools/harness/json_text.h"
#include "tools/harness/verify.h"

namespace {

using namespace plat::headless;
using namespace harness;

// The game's standing, copied by value so that the summary can still be printed after WinMain
// returns, when the object list may be gone.
struct Snapshot {
    int task = 0;
    unsigned long stageFrame = 0;
    unsigned long score = 0;
    int lives = 0;
    int objects = 0;
};

Snapshot g_snapshot;
// Kept outside the snapshot because it grows during the run: it is raised at each present and once
// more when the snapshot is taken.
int g_peakObjects = 0;

void TakeSnapshot() {
    g_snapshot.task = wTask;
    g_snapshot.stageFrame = dwStageFrame;
    g_snapshot.score = dwScore;
    // Without a list, lives and objects keep the values they had, while the three fields above are
    // still refreshed.
    if (pVelList != nullptr) {
        g_snapshot.lives = pVelList->cGetLife();
        g_snapshot.objects = pVelList->iCountObjects();
        g_peakObjects = std::max(g_peakObjects, g_snapshot.objects);
    }
}

// Every end other than Until and Bound is printed as "quit".
const char* EndName(End end) {
    switch (end) {
    case End::Until: return "until";
    case End::Bound: return "bound";
    default: return "quit";
    }
}

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: tyvok-headless [--data DIR] [--keys FILE] [--until-ms MS] [--bound-ms MS] [--shot-ms MS:FILE]...\n"
                 "                      [--shot-frame N:FILE | A-B:FILE]... [--no-sound] [--work-ms N]\n"
                 "                      [--clock-start MS] [--stage N] [--rules 1|2]\n"
                 "       tyvok-headless [--data DIR] --verify DEMO\n");
}

}  // namespace

// Reads the options, fixes the paths, enters the data folder, then either verifies a demo or plays
// the game and prints the summary. Bad options return 2, and so does a data folder that can't be
// entered when nothing is to be verified.
int main(int argc, char** argv) {
    std::string error;
    auto options = ParseHarnessOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "tyvok-headless: %s\n", error.c_str());
        PrintUsage();
        return 2;
    }
    // Shots are named from where the harness was started, not from the data folder.
    for (Shot& shot : options->shots) shot.file = std::filesystem::absolute(shot.file).string();
    // Made absolute before chdir, or a relative name would be looked up in the data folder. Empty
    // means no verifying and "-" is passed on as it stands; absolute() would turn "-" into the
    // path of a file.
    const std::string verifyFile =
        options->verifyFile.empty() || options->verifyFile == "-" ? options->verifyFile
                                                                  : std::filesystem::absolute(options->verifyFile).string();
    if (chdir(options->dataDir.c_str()) != 0) {
        // When verifying, even this early failure is answered through RefuseVerify, not with the
        // plain message and the 2 below.
        if (!verifyFile.empty()) return RefuseVerify("cannot enter the data folder " + options->dataDir);
        std::fprintf(stderr, "tyvok-headless: cannot enter %s\n", options->dataDir.c_str());
        return 2;
    }
    // Verifying ends here, so the stage, the rules and the shots given as options are not applied
    // to it.
    if (!verifyFile.empty()) return RunVerify(verifyFile);
    if (options->stage) byStage = static_cast<BYTE>(*options->stage);
    SetLoopRules(options->rules);

    // The config is moved out, so options->config must not be read from here on. The shots are a
    // separate member and are still whole on the next line but one.
    Config config = std::move(options->config);
    config.progress = GameProgressNow;
    Shots shots(options->shots);
    // The callbacks hold shots by reference, so it has to outlive the run; as a local of main it
    // does. Timed shots are checked on each turn and again before each present, both against the
    // virtual clock.
    config.onTurn = [&shots] { shots.TakeTimed(VirtualMs()); };
    config.beforePresent = [&shots] { shots.TakeTimed(VirtualMs()); };
    config.onPresent = [&shots] {
        // Shots by frame go by the game's play frame and are taken at the present, unlike the
        // timed ones.
        shots.TakeFramed(GameProgressNow().playFrame);
        if (pVelList != nullptr) g_peakObjects = std::max(g_peakObjects, pVelList->iCountObjects());
    };
    // The backend and the hooks must be in place before WinMain, which runs the whole game and
    // returns when it is over.
    Configure(std::move(config));
    LoopHooks hooks;
    hooks.gameEnds = TakeSnapshot;  // the window's teardown: the game's standing
    SetLoopHooks(std::move(hooks));

    const int exitCode = WinMain();
    // A list that still exists means the hook's snapshot was not the last word, so the standing is
    // read now. If it is gone, the values the hook stored are kept.
    if (pVelList != nullptr) TakeSnapshot();  // ended without the window's teardown
    shots.Finish();

    std::string out = "{";
    out += "\"exit_code\": " + std::to_string(exitCode);
    out += ", \"ended\": \"" + std::string(EndName(EndReason())) + "\"";
    out += ", \"virtual_ms\": " + std::to_string(VirtualMs());
    out += ", \"task\": " + std::to_string(g_snapshot.task);
    out += ", \"stage_frame\": " + std::to_string(g_snapshot.stageFrame);
    out += ", \"score\": " + std::to_string(g_snapshot.score);
    out += ", \"lives\": " + std::to_string(g_snapshot.lives);
    // An empty value is printed as null, which keeps "not known" apart from a count of 0.
    const auto livesAtEnd = LivesAtEnd();
    out += ", \"lives_at_end\": " + (livesAtEnd ? std::to_string(*livesAtEnd) : std::string("null"));
    out += ", \"objects\": " + std::to_string(g_snapshot.objects);
    out += ", \"peak_objects\": " + std::to_string(g_peakObjects);
    out += ", \"frames_drawn\": " + std::to_string(dwFramesDrawn);
    out += ", \"frames_late\": " + std::to_string(dwFramesLate);
    out += ", \"messages\": [";
    // The comma goes in front of every entry but the first, so an empty log gives [] and no comma
    // is left at the end. The texts pass through Json, since they may hold any characters.
    for (std::size_t i = 0; i < Reports().size(); ++i)
        out += (i ? ", " : "") + std::string("{\"caption\": ") + Json(Reports()[i].caption) +
               ", \"text\": " + Json(Reports()[i].text) + "}";
    out += "], \"music\": [";
    for (std::size_t i = 0; i < MusicLog().size(); ++i)
        out += (i ? ", " : "") + std::string("{\"command\": ") + Json(MusicLog()[i].command) +
               ", \"result\": " + (MusicLog()[i].bResult ? "true" : "false") + "}";
    out += "], \"effects\": {";
    // This loop has no index to test, so a flag tells the first entry from the others.
    bool bFirst = true;
    for (const auto& [name, count] : EffectCounts()) {
        out += (bFirst ? "" : ", ") + Json(name) + ": " + std::to_string(count);
        bFirst = false;
    }
    out += "}";
    // Whether the craft was ever made invincible, its speed ever changed, in the run.
    out += std::string(", \"invincible\": ") + (RunMarks().bInvincible ? "true" : "false");
    out += std::string(", \"speed_changed\": ") + (RunMarks().bSpeedChanged ? "true" : "false");
    out += "}";
    std::printf("%s\n", out.c_str());
    // Zero says that the run was completed and summarised. The game's own result is in exit_code,
    // so a script has to look there for it.
    return 0;
}
