/*
 * Turns the file on disk into settings and back. LoadSettings and bSaveSettings both go through
 * Read, which tells a missing file from one that could not be read: the first is made anew, the
 * second is never overwritten. Parsing and line editing are left to SettingsFile, and writing to
 * bWriteFileAtomic.
 */
#include "app/settings_store.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// A settings file is a few kilobytes; anything this big is something else.
constexpr std::streamoff kMaxFileBytes = 1 << 20;
// A file of garbage is named once, not line by line.
constexpr std::size_t kMaxReports = 10;

enum class ReadResult { Read, Missing, Failed };

ReadResult Read(const std::string& path, std::string& text, std::string& error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return ReadResult::Missing;
        // The stream need not set errno, which was cleared above, so EIO fills the gap.
        error = std::strerror(errno != 0 ? errno : EIO);
        return ReadResult::Failed;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot be read";
        return ReadResult::Failed;
    }
    // Checked before reading, so that a huge file is not pulled into memory; exactly 1048576 bytes
    // still pass.
    if (size > kMaxFileBytes) {
        error = "larger than 1 MB, no settings file";
        return ReadResult::Failed;
    }
    in.seekg(0);
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return ReadResult::Failed;
    }
    text = all.str();
    return ReadResult::Read;
}

}  // namespace

LoadedSettings LoadSettings(const std::string& path, std::vector<std::string>& reports) {
    LoadedSettings loaded;
    std::string text, error;
    switch (Read(path, text, error)) {
    case ReadResult::Missing:
        // Failing to write the new file costs only a report; the defaults are returned either way.
        if (!bWriteFileAtomic(path, NewSettingsFile(loaded.settings).Text(), error))
            reports.push_back("cannot write the settings file: " + error);
        return loaded;
    case ReadResult::Failed:
        reports.push_back(path + ": " + error + "; playing with the default settings");
        loaded.bWritable = false;
        return loaded;
    case ReadResult::Read:
        break;
    }
    std::vector<std::string> lines;
    loaded.settings = ReadSettings(SettingsFile::Parse(text), path, lines);
    for (std::size_t i = 0; i < lines.size() && i < kMaxReports; ++i) reports.push_back(lines[i]);
    // With 13 entries, 10 are reported and this line says 3 more.
    if (lines.size() > kMaxReports)
        reports.push_back(path + ": " + std::to_string(lines.size() - kMaxReports) + " more lines not read");
    return loaded;
}

bool bSaveSettings(const std::string& path, const Settings& now, const Settings& before, std::string& error) {
    std::string text;
    SettingsFile file;
    // Read again at saving, so that the update starts from the file as it is now, hand edits since
    // loading included.
    switch (Read(path, text, error)) {
    case ReadResult::Missing: file = NewSettingsFile(now); break;
    case ReadResult::Failed: return false;
    case ReadResult::Read:
        file = SettingsFile::Parse(text);
        StoreSettings(now, before, file);
        break;
    }
    return bWriteFileAtomic(path, file.Text(), error);
}
