// Which soundfont the MIDI player gets.
#include "platform/common/soundfont.h"

#include <filesystem>
#include <system_error>

namespace plat::common {

namespace {

// The error_code overload turns a failed lookup into false instead of an exception; a directory
// does not count either.
bool bIsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string FindSoundFont(const std::string& preferred, const char* pEnvValue,
                          const std::vector<std::string>& candidates) {
    if (!preferred.empty() && bIsFile(preferred)) return preferred;
    // Returned without a file test, so a set variable wins over the candidates even when its path
    // does not exist.
    if (pEnvValue != nullptr && pEnvValue[0] != '\0') return pEnvValue;
    for (const std::string& path : candidates)
        if (bIsFile(path)) return path;
    return "";
}

const std::vector<std::string>& SystemSoundFonts() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> paths = {
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    return paths;
}

}  // namespace plat::common
