// tyvok: the game on SDL. The command line and the data folder are settled
// here, before the game starts; the game then runs in its data folder.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/data_dir.h"
#include "app/options.h"
#include "app/win_main.h"
#include "platform/options/audio_options.h"
#include "platform/options/video_options.h"

int main(int argc, char** argv) {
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
        return 2;
    case CommandAction::Run:
        break;
    }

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

    plat::SetVideoOptions(parsed.options.video);
    plat::SetAudioOptions(parsed.options.audio);
    return WinMain();
}
