// Where the game's data is: the folder the game runs in, so that every file
// name the game opens names a file in the current directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The file whose presence marks a folder as holding the data.
inline constexpr const char* kDataMarker = "Tyvok.Pal";

// Where an installed game's data is, seen from the folder of its binary
// (share/tyvok beside bin/ unless the build was configured otherwise).
extern const char* const kInstalledDataFromBin;

// Everything the lookup depends on, so that it can be tried with made-up
// folders and environments.
struct DataLookup {
    std::string dataDir;                 // --data-dir, or empty
    std::filesystem::path currentDir;    // the folder the game was started in
    std::filesystem::path programDir;    // the folder of the running binary, or empty if unknown
    std::filesystem::path installedData = kInstalledDataFromBin;  // the installed data, from programDir
    const char* pXdgDataHome = nullptr;  // the environment's values, null when unset
    const char* pXdgDataDirs = nullptr;
    const char* pHome = nullptr;
};

struct DataDirResult {
    bool bFound = false;
    std::filesystem::path dir;
    std::vector<std::filesystem::path> looked;  // in order, without repeats
};

// --data-dir alone when given; else the current folder when it holds the
// marker, ../share/tyvok beside the binary (an install), data beside the
// binary (a build), $XDG_DATA_HOME/tyvok (default
// ~/.local/share), then each of $XDG_DATA_DIRS/tyvok (default
// /usr/local/share:/usr/share). A relative XDG entry counts as unset.
DataDirResult FindDataDir(const DataLookup& lookup);

// The lookup as this process sees it.
DataLookup CurrentDataLookup(const std::string& dataDir);

// One line for stderr when nothing was found: where it looked, and the option to use.
std::string NoDataLine(const DataDirResult& result);
