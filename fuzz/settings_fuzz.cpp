// The settings file (tyvok.cfg) as the game reads and writes it back: parsed,
// read into the settings (the reports bounded), a change written back into
// its lines, read again. Oracles: the text comes back out as it went in; the
// change reads back, every other setting and every other line is kept; a
// second write with nothing changed changes nothing.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "desktop/settings.h"

namespace {

void Check(bool bOk, const char* pWhat) {
    if (bOk) return;
    std::fprintf(stderr, "settings: %s\n", pWhat);
    std::abort();
}

std::vector<std::string> Values(const Settings& s) {
    std::vector<std::string> values;
    for (const SettingInfo& info : SettingTable()) values.push_back(SettingText(s, info.name));
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(pData), size);
    const SettingsFile file = SettingsFile::Parse(text);
    // As read, but for the line break a last line without one gets.
    const std::string back = file.Text();
    Check(back.compare(0, text.size(), text) == 0 && back.size() - text.size() <= 2, "the text does not come back");
    std::vector<std::string> reports;
    std::size_t more = 0;
    const Settings before = ReadSettings(file, "f", reports, 10, &more);
    Check(reports.size() <= 10, "more reports kept than asked");

    // The player switches to a window of another scale and turns the music down.
    Settings now = before;
    now.bFullscreen = !before.bFullscreen;
    now.iScale = before.iScale % 8 + 1;
    now.iMusicVolume = (before.iMusicVolume + 37) % 101;
    SettingsFile written = file;
    StoreSettings(now, before, written);
    const std::string first = written.Text();
    std::vector<std::string> again;
    SettingsFile reread = SettingsFile::Parse(first);
    Check(Values(ReadSettings(reread, "f", again)) == Values(now), "the change does not read back, or another moved");
    // Every line of the file is still there, but the three changed ones.
    std::size_t changed = 0;
    for (std::size_t i = 0; i < file.Lines().size(); ++i) {
        Check(i < reread.Lines().size(), "a line went");
        if (reread.Lines()[i].text != file.Lines()[i].text) ++changed;
    }
    Check(changed <= 3, "lines besides the changed ones moved");

    // The reread file is not needed as it was any more: written into in place.
    SettingsFile second = std::move(reread);
    StoreSettings(now, now, second);
    Check(second.Text() == first, "a second write changed the file");
    return 0;
}
