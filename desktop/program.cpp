/*
 * Settles what a run needs, plays it and puts away what it leaves. Control runs straight down:
 * options that need no game are answered first, then the settings file and the command line are
 * combined, the data folder is entered, the choices go to the platform and the demos are set up
 * before WinMain takes over. A missing data folder or a demo that cannot start ends the run with
 * status 1, while settings or plays that cannot be kept are just reported. After WinMain the
 * recording is closed, and the window choice and the figures are stored.
 */
#include "desktop/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "desktop/data_dir.h"
#include "desktop/demo_playback.h"
#include "desktop/demo_recorder.h"
#include "desktop/desktop_hooks.h"
#include "desktop/kept_plays.h"
#include "desktop/play_keeper.h"
#include "base/globals.h"
#include "desktop/options.h"
#include "desktop/run_stats.h"
#include "desktop/settings_store.h"
#include "desktop/start_env.h"
#include "desktop/start_options.h"
#include "app/win_main.h"
#include "platform/options/audio_options.h"
#include "platform/options/key_bindings.h"
#include "platform/options/video_options.h"

int TyvokMain(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
    case CommandAction::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case CommandAction::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case CommandAction::Fail:
        std::fprintf(stderr, "tyvok: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        // 2 tells a faulty command line apart from the 1 that the failures further down return.
        return 2;
    case CommandAction::Run:
        break;
    }

    const CommandLine& command = parsed.options;
    // Done while the working directory is still the one the program was started in: current_path
    // below changes it, and a relative path would then name another place.
    MakeEnvironmentPathsAbsolute();
    // Port: the kept plays are the only record of the scores.
    const std::string keptFolder = KeptPlaysFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // Answered before the settings and the data folder are looked for, so the list can be printed
    // without either.
    if (command.bScores) {
        if (keptFolder.empty()) {
            std::fprintf(stderr, "tyvok: neither HOME nor XDG_DATA_HOME is set: no plays are kept\n");
            return 1;
        }
        std::fputs(ScoresText(ListKeptPlays(keptFolder)).c_str(), stdout);
        return 0;
    }
    std::string playDemoFile = command.playDemoFile;
    // A word for a kept play is replaced by that play's file here; other text is taken as a file's
    // path and stays as it is.
    if (bKeptPlayWord(playDemoFile)) {
        std::string error;
        const auto file = KeptPlayFile(playDemoFile, ListKeptPlays(keptFolder), error);
        if (!file) {
            std::fprintf(stderr, "tyvok: --playdemo %s: %s\n", playDemoFile.c_str(), error.c_str());
            return 1;
        }
        playDemoFile = *file;
    }
    // The figures' wall clock starts here, so reading the settings and finding the data count
    // towards it.
    if (!command.statsFile.empty()) EnableRunStats();
    const std::string settingsPath = !command.configFile.empty()
                                         ? command.configFile
                                         : DefaultSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    LoadedSettings loaded;
    if (settingsPath.empty()) {
        std::fprintf(stderr, "tyvok: neither HOME nor XDG_CONFIG_HOME is set: the settings are not kept "
                             "(--config FILE keeps them)\n");
    } else {
        std::vector<std::string> reports;
        loaded = LoadSettings(settingsPath, reports);
        for (const std::string& line : reports) std::fprintf(stderr, "tyvok: %s\n", line.c_str());
    }
    const StartOptions start =
        CombineOptions(loaded.settings, command, std::filesystem::path(settingsPath).parent_path().string());

    const DataDirResult data = FindDataDir(CurrentDataLookup(parsed.options.dataDir));
    if (!data.bFound) {
        std::fprintf(stderr, "tyvok: %s\n", NoDataLine(data).c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::current_path(data.dir, ec);
    if (ec) {
        std::fprintf(stderr, "tyvok: cannot enter %s: %s\n", data.dir.c_str(), ec.message().c_str());
        return 1;
    }

    plat::SetVideoOptions(start.video);
    plat::SetAudioOptions(start.audio);
    plat::SetKeyBindings(start.keys);
    SetLoopHooks(DesktopLoopHooks());
    // 0 stands for no --stage and leaves byStage as it is.
    if (command.iStage != 0) byStage = static_cast<BYTE>(command.iStage);
    std::string demoError;
    // A demo plays its own stage; a recording names the stage it starts.
    if (!playDemoFile.empty() && !bStartDemoPlayback(playDemoFile, command.bForce, demoError)) {
        std::fprintf(stderr, "tyvok: %s\n", demoError.c_str());
        return 1;
    }
    if (!command.recordFile.empty() && !bStartDemoRecording(command.recordFile, demoError)) {
        std::fprintf(stderr, "tyvok: %s\n", demoError.c_str());
        return 1;
    }
    // Every play is kept, unless the settings say `record = no` (a demo watched is not a play).
    if (loaded.settings.bRecord && playDemoFile.empty()) {
        if (keptFolder.empty()) {
            std::fprintf(stderr, "tyvok: neither HOME nor XDG_DATA_HOME is set: the plays are not kept\n");
        } else {
            // The folder comes first: KeepPlaysIn resets the keeper, and KeepRunText drops what it
            // is given while no folder is set, so lines recorded earlier would be lost.
            KeepPlaysIn(keptFolder);
            StartKeptPlayRecording();
        }
    }
    const int status = WinMain();
    // However the run ended (the menu, the window closed, a fatal report), the demo is complete.
    EndDemoRecording();

    // What the player changed of the window is kept for the next run.
    const plat::WindowChoice choice = plat::GetWindowChoice();
    // Built from loaded.settings and not from start, so that an option for this run, such as
    // --sfx-volume, does not end up in the file.
    if (choice.bChanged && loaded.bWritable && !settingsPath.empty()) {
        std::string error;
        if (!bSaveSettings(settingsPath, WithWindowChoice(loaded.settings, choice), loaded.settings, error))
            std::fprintf(stderr, "tyvok: cannot keep the settings: %s\n", error.c_str());
    }
    if (!command.statsFile.empty()) {
        std::string error;
        if (!bWriteRunStats(command.statsFile, error)) std::fprintf(stderr, "tyvok: %s\n", error.c_str());
    }
    // The game's own status: settings or figures that could not be written have been reported
    // above and do not change it.
    return status;
}
