#include "desktop/settings_store.h"

#include <sys/stat.h>

#include "platform/text_file.h"

namespace {

using plat::TextFileResult;

// A settings file is a few kilobytes; anything this big is something else.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// A file of garbage is named once, not line by line.
constexpr std::size_t kMaxReports = 10;
// Every setting with its comment is some 120 lines: a file of far more is
// something else too, and its lines are not made (a megabyte of short lines
// would cost a hundred times its size).
constexpr std::size_t kMaxLines = 10000;

// Read, and not too many lines; else the reason.
TextFileResult ReadSettingsText(const std::string& path, std::string& text, std::string& error) {
    const TextFileResult result = plat::ReadTextFile(path, kMaxFileBytes, text, error);
    if (result != TextFileResult::Read) return result;
    std::size_t lines = 0;
    std::string_view line;
    for (std::size_t at = 0; plat::bNextLine(text, at, line);)
        if (++lines > kMaxLines) {
            text.clear();
            error = "more than " + std::to_string(kMaxLines) + " lines";
            return TextFileResult::Refused;
        }
    return result;
}


// A file that exists and that nobody may write: the player's way of keeping it as it is.
bool bReadOnly(const std::string& path) {
    struct stat st;
    return stat(LinkTarget(path).c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

}  // namespace

LoadedSettings LoadSettings(const std::string& path, std::vector<std::string>& reports) {
    LoadedSettings loaded;
    RemoveStaleTemporaries(path);
    std::string text, error;
    switch (ReadSettingsText(path, text, error)) {
    case TextFileResult::Missing:
        if (!bWriteFileAtomic(path, NewSettingsFile(loaded.settings).Text(), error))
            reports.push_back("cannot write the settings file: " + error);
        return loaded;
    case TextFileResult::Refused:
        reports.push_back(path + ": " + error + ", no settings file; playing with the default settings");
        loaded.bWritable = false;
        return loaded;
    case TextFileResult::Read:
        break;
    }
    std::size_t more = 0;
    loaded.settings = ReadSettings(SettingsFile::Parse(text), path, reports, kMaxReports, &more);
    if (more > 0) reports.push_back(path + ": " + std::to_string(more) + " more lines not read");
    return loaded;
}

bool bSaveSettings(const std::string& path, const Settings& now, const Settings& before, std::string& error) {
    if (bReadOnly(path)) {
        error = path + " is read-only: left as it is";
        return false;
    }
    std::string text, why;
    SettingsFile file;
    switch (ReadSettingsText(path, text, why)) {
    case TextFileResult::Missing: file = NewSettingsFile(now); break;
    case TextFileResult::Refused: error = path + ": " + why; return false;
    case TextFileResult::Read:
        file = SettingsFile::Parse(text);
        StoreSettings(now, before, file);
        break;
    }
    return bWriteFileAtomic(path, file.Text(), error);
}
