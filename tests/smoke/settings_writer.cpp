// settings_writer FILE write|start: the game's own settings store on FILE.
// write: reads it as a start does, then writes a change back, over and over
// (the whole screen and a window in turn), until it is killed. start: reads it
// as the next start does and exits 0 when it reads whole (every setting, no
// report); else prints the reports and exits 1.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/settings.h"
#include "desktop/settings_store.h"
#include "platform/text_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: settings_writer FILE write|start\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string mode = argv[2];
    std::vector<std::string> reports;
    const LoadedSettings loaded = LoadSettings(path, reports);
    for (const std::string& r : reports) std::fprintf(stderr, "settings_writer: %s\n", r.c_str());
    if (mode == "start") {
        if (!reports.empty() || !loaded.bWritable) return 1;
        // Whole: every setting has its line (a file cut at a line's end reads without a report).
        std::string text, error;
        if (plat::ReadTextFile(path, 1 << 20, text, error) != plat::TextFileResult::Read) return 1;
        const SettingsFile file = SettingsFile::Parse(text);
        bool bWhole = reports.empty() && loaded.bWritable && !text.empty() && text.back() == '\n';
        for (const SettingInfo& info : SettingTable())
            if (TakenLine(file, info.name) == 0) {
                std::fprintf(stderr, "settings_writer: %s has no line for %s\n", path.c_str(), info.name.c_str());
                bWhole = false;
            }
        return bWhole ? 0 : 1;
    }
    Settings before = loaded.settings;
    for (unsigned long n = 0;; ++n) {
        Settings now = before;
        now.bFullscreen = !before.bFullscreen;
        now.iScale = 1 + static_cast<int>(n % 8);
        std::string error;
        if (!bSaveSettings(path, now, before, error)) {
            std::fprintf(stderr, "settings_writer: %s\n", error.c_str());
            return 1;
        }
        before = now;
    }
}
