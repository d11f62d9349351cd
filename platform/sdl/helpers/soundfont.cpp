// Which soundfont the MIDI player gets.
#include "platform/sdl/helpers/soundfont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace plat::sdl {

namespace {

namespace fs = std::filesystem;

// The error_code form keeps a missing or unreadable path from throwing; it is simply not a file.
bool bIsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A RIFF file of form "sfbk", as every SoundFont 2 (and sf3) file is: a
// synthesiser handed anything else plays nothing, and the search for one
// that works would never start.
bool bIsSoundFontFile(const std::string& path) {
    // Checked before opening, because fopen on a FIFO could block until something writes to it.
    if (!bIsFile(path)) return false;
    std::FILE* pFile = std::fopen(path.c_str(), "rb");
    if (pFile == nullptr) return false;
    char head[12] = {};
    const bool bRead = std::fread(head, 1, sizeof head, pFile) == sizeof head;
    std::fclose(pFile);
    // A RIFF header is the tag, four bytes of size, then the form type, so the form is at offset
    // 8. A file shorter than 12 bytes fails through bRead.
    return bRead && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

bool bSet(const char* p) { return p != nullptr && *p != '\0'; }

bool bSoundFontName(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".sf2" || ext == ".sf3";
}

// The soundfont a place gives, or "".
std::string InPlace(const std::string& place) {
    std::error_code ec;
    // A place may be a file or a folder. A file that is no soundfont gives "" and is not searched
    // further.
    if (bIsFile(place)) return bIsSoundFontFile(place) ? place : "";
    if (!fs::is_directory(place, ec)) return "";
    // Well-known names are tried in this order before the folder is listed, so default-GM.sf3 wins
    // over a file that merely sorts earlier.
    for (const char* name : {"default-GM.sf3", "default-GM.sf2", "default.sf3", "default.sf2", "FluidR3_GM.sf2",
                             "TimGM6mb.sf2"}) {
        const std::string path = (fs::path(place) / name).string();
        if (bIsSoundFontFile(path)) return path;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(place, ec), end; !ec && it != end; it.increment(ec))
        if (bSoundFontName(it->path()) && bIsSoundFontFile(it->path().string())) found.push_back(it->path().string());
    // Directory order is unspecified; sorting makes the same folder give the same soundfont each
    // time.
    std::sort(found.begin(), found.end());
    return found.empty() ? "" : found.front();
}

}  // namespace

// Tries the preferred file, then the environment's list, then the places, and stops at the first
// real soundfont. Notes record a preferred file or list that failed, even when a later step
// succeeds. An empty path means that nothing was found.
SoundFontChoice ChooseSoundFont(const std::string& preferred, const std::string& preferredFrom,
                                const char* pEnvValue, const std::vector<std::string>& places) {
    SoundFontChoice choice;
    if (!preferred.empty()) {
        if (bIsSoundFontFile(preferred)) {
            choice.path = preferred;
            return choice;
        }
        choice.notes.push_back("soundfont " + preferred + " (" + (preferredFrom.empty() ? "asked for" : preferredFrom) +
                               (bIsFile(preferred) ? ") is not a soundfont (RIFF sfbk)" : ") not found") +
                               ", looking for another");
    }
    if (bSet(pEnvValue)) {
        const std::string list = pEnvValue;
        std::size_t start = 0;
        while (start <= list.size()) {
            // With no separator left, the search gives npos, which min cuts to the list's length;
            // start then passes the end and the loop stops. "/a.sf2;/b.sf2" (13 characters) gives
            // pieces 0 to 6 and 7 to 13, then start is 14. Empty pieces are skipped.
            const std::size_t end = std::min(list.find_first_of(":;", start), list.size());
            const std::string path = list.substr(start, end - start);
            if (!path.empty() && bIsSoundFontFile(path)) {
                choice.path = path;
                return choice;
            }
            start = end + 1;
        }
        choice.notes.push_back("SDL_SOUNDFONTS names no soundfont that exists (" + list + "), looking for another");
    }
    for (const std::string& place : places) {
        choice.path = InPlace(place);
        if (!choice.path.empty()) return choice;
    }
    return choice;
}

// The order is the order of preference, as ChooseSoundFont takes the first place that works: the
// user's own folder, the usual system files and folders, then the data folders.
std::vector<std::string> SoundFontPlaces(const char* pXdgDataHome, const char* pHome, const char* pXdgDataDirs) {
    std::vector<std::string> places;
    auto add = [&places](const fs::path& p) {
        // Normalised before comparing, so two spellings of one path are listed once, at the
        // earlier position.
        const std::string s = p.lexically_normal().string();
        if (std::find(places.begin(), places.end(), s) == places.end()) places.push_back(s);
    };
    if (bSet(pXdgDataHome) && fs::path(pXdgDataHome).is_absolute()) add(fs::path(pXdgDataHome) / "soundfonts");
    else if (bSet(pHome)) add(fs::path(pHome) / ".local" / "share" / "soundfonts");
    for (const char* p : {"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
                          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                          "/usr/share/sounds/sf3", "/usr/share/sounds/sf2"})
        add(p);
    const std::string dirs = bSet(pXdgDataDirs) ? pXdgDataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path dir = dirs.substr(start, end - start);
        // Empty and relative entries are ignored.
        if (!dir.empty() && dir.is_absolute()) add(dir / "soundfonts");
        start = end + 1;
    }
    // Already present with the default data folders, and then dropped as a duplicate; it matters
    // when XDG_DATA_DIRS leaves out /usr/share.
    add("/usr/share/soundfonts");
    return places;
}

}  // namespace plat::sdl
