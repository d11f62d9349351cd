/*
 * Finds the folder that holds the game's data by trying places in turn until one contains the
 * marker file. CurrentDataLookup gathers the folders and environment of the process, FindDataDir
 * walks the places through Candidates, which writes straight into the result, and NoDataLine turns
 * the places tried into a message. The environment values travel as plain pointers from getenv, so
 * a lookup should be used before the environment is changed.
 */
#include "desktop/data_dir.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

#ifndef TYVOK_DATA_FROM_BIN
#define TYVOK_DATA_FROM_BIN "../share/tyvok"
#endif
const char* const kInstalledDataFromBin = TYVOK_DATA_FROM_BIN;

namespace {

bool bHoldsData(const fs::path& dir) {
    // With the error code overload, a folder that cannot be examined counts as one without the
    // data instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / kDataMarker, ec);
}

bool bSet(const char* p) { return p != nullptr && *p != '\0'; }

class Candidates {
public:
    explicit Candidates(DataDirResult& result) : m_result(result) {}

    // True when this folder holds the data (and becomes the result).
    bool bTry(const fs::path& dir) {
        if (dir.empty()) return false;
        // Normalising is textual: /opt/bin/../share/tyvok becomes /opt/share/tyvok. Places spelled
        // differently can then be recognised as repeats, and a repeat is neither tested nor listed
        // again.
        const fs::path normal = dir.lexically_normal();
        if (std::find(m_result.looked.begin(), m_result.looked.end(), normal) != m_result.looked.end()) return false;
        m_result.looked.push_back(normal);
        if (!bHoldsData(normal)) return false;
        m_result.bFound = true;
        m_result.dir = normal;
        return true;
    }

private:
    DataDirResult& m_result;
};

}  // namespace

DataDirResult FindDataDir(const DataLookup& lookup) {
    DataDirResult result;
    Candidates c(result);
    if (!lookup.dataDir.empty()) {
        fs::path dir = lookup.dataDir;
        if (dir.is_relative()) dir = lookup.currentDir / dir;
        // The answer is already in result, found or not. A folder given by name never falls
        // through to the other places.
        c.bTry(dir);
        return result;
    }
    if (c.bTry(lookup.currentDir)) return result;
    if (!lookup.programDir.empty() && c.bTry(lookup.programDir / lookup.installedData)) return result;
    // Port: the build writes the data beside the binary, so that a freshly
    // built game runs from anywhere.
    if (!lookup.programDir.empty() && c.bTry(lookup.programDir / "data")) return result;

    fs::path dataHome;
    if (bSet(lookup.pXdgDataHome) && fs::path(lookup.pXdgDataHome).is_absolute()) dataHome = lookup.pXdgDataHome;
    else if (bSet(lookup.pHome)) dataHome = fs::path(lookup.pHome) / ".local" / "share";
    if (!dataHome.empty() && c.bTry(dataHome / "tyvok")) return result;

    const std::string dirs = bSet(lookup.pXdgDataDirs) ? lookup.pXdgDataDirs : "/usr/local/share/:/usr/share/";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // Without another colon, find gives npos and min turns it into the size. For "/a:/b" the
        // ends are 2 and 5, then start is 6 and the loop stops.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir.is_absolute() && c.bTry(dir / "tyvok")) return result;
        start = end + 1;
    }
    return result;
}

DataLookup CurrentDataLookup(const std::string& dataDir) {
    DataLookup lookup;
    lookup.dataDir = dataDir;
    std::error_code ec;
    lookup.currentDir = fs::current_path(ec);
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // read_symlink clears ec when it succeeds, so an earlier failure of current_path does not
    // count here.
    if (!ec) lookup.programDir = exe.parent_path();
    lookup.pXdgDataHome = std::getenv("XDG_DATA_HOME");
    lookup.pXdgDataDirs = std::getenv("XDG_DATA_DIRS");
    lookup.pHome = std::getenv("HOME");
    return lookup;
}

std::string NoDataLine(const DataDirResult& result) {
    std::string line = std::string("no game data (") + kDataMarker + ") in ";
    for (std::size_t i = 0; i < result.looked.size(); ++i) {
        if (i > 0) line += ", ";
        line += result.looked[i].string();
    }
    if (result.looked.empty()) line += "any folder";
    return line + "; name the folder that holds it with --data-dir DIR";
}
