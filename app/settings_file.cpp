/*
 * Splits a settings text into lines that keep their original characters beside the key and value
 * found in them, so that one value can be swapped and the rest written back. Parse and Set both
 * send their lines through ParseLine, which keeps the recorded offsets in step with the text.
 * Value and Set find their line through LineOf. bWriteFileAtomic stands apart: it knows nothing of
 * settings and puts a text on disk by way of a temporary file and a rename.
 */
#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

bool bBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool bKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The offsets count characters in text: "lives = 3" with a carriage return behind it gives key
// "lives", value "3", valueStart 8 and valueEnd 9, and the carriage return stays in text alone.
SettingsFile::Line ParseLine(std::string text) {
    SettingsFile::Line line;
    line.text = std::move(text);
    const std::string& t = line.text;
    std::size_t i = 0;
    while (i < t.size() && bBlank(t[i])) ++i;
    if (i == t.size() || t[i] == '#') return line;
    const std::size_t keyStart = i;
    while (i < t.size() && bKeyChar(t[i])) ++i;
    const std::size_t keyEnd = i;
    while (i < t.size() && bBlank(t[i])) ++i;
    // Both "= 3" (no key) and "my key = 3" (no equals sign after the key) end here; their text is
    // kept all the same.
    if (keyEnd == keyStart || i == t.size() || t[i] != '=') {
        line.bFaulty = true;
        return line;
    }
    ++i;
    while (i < t.size() && bBlank(t[i])) ++i;
    std::size_t end = t.size();
    while (end > i && bBlank(t[end - 1])) --end;
    line.key = t.substr(keyStart, keyEnd - keyStart);
    line.value = t.substr(i, end - i);
    line.valueStart = i;
    line.valueEnd = end;
    return line;
}

}  // namespace

SettingsFile SettingsFile::Parse(const std::string& text) {
    SettingsFile file;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line break; Text gives it one. A text that ends in a break
        // yields no extra empty line.
        if (end == std::string::npos) end = text.size();
        file.m_lines.push_back(ParseLine(text.substr(start, end - start)));
        start = end + 1;
    }
    return file;
}

std::optional<std::string> SettingsFile::Value(const std::string& key) const {
    const int n = LineOf(key);
    if (n == 0) return std::nullopt;
    return m_lines[static_cast<std::size_t>(n - 1)].value;
}

int SettingsFile::LineOf(const std::string& key) const {
    // Counts down so that the last of several duplicates is met first; i is already the 1-based
    // number, one above the index.
    for (std::size_t i = m_lines.size(); i > 0; --i)
        if (m_lines[i - 1].key == key) return static_cast<int>(i);
    return 0;
}

void SettingsFile::Set(const std::string& key, const std::string& value, const std::vector<std::string>& comment) {
    const int n = LineOf(key);
    if (n != 0) {
        Line& line = m_lines[static_cast<std::size_t>(n - 1)];
        if (line.value == value) return;
        std::string text = line.text.substr(0, line.valueStart);
        // "key =" with no value: the new value gets the blank that "key = value" has.
        if (line.value.empty() && !value.empty() && text.size() >= 2 && text.back() == '=' &&
            bBlank(text[text.size() - 2]))
            text += ' ';
        // An emptied value takes the blanks before it along: "lives = 3" becomes "lives =".
        if (value.empty())
            while (!text.empty() && bBlank(text.back())) text.pop_back();
        text += value + line.text.substr(line.valueEnd);
        // Parsed again because the old valueStart and valueEnd no longer fit the new text.
        line = ParseLine(std::move(text));
        return;
    }
    for (const std::string& c : comment) m_lines.push_back(ParseLine(c.empty() ? "" : "# " + c));
    m_lines.push_back(ParseLine(value.empty() ? key + " =" : key + " = " + value));
}

std::string SettingsFile::Text() const {
    std::string text;
    for (const Line& line : m_lines) text += line.text + "\n";
    return text;
}

bool bWriteFileAtomic(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder " + dir.string() + ": " + ec.message();
        return false;
    }
    // Port: built piece by piece; "." + std::string trips GCC 12's -Wrestrict
    // false positive at -O3.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string tmpl = (dir / name).string();
    // mkstemp fills in the six X in tmpl itself, so from here on tmpl is the real name that the
    // clean-up and the rename need.
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        error = "cannot write in " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    bool bOk = true;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        // A signal came before any byte was written: try again. A short write is no failure
        // either, since p and left move on by n.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bOk = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Flushed before the rename, or a crash could leave path naming a file whose content never
    // reached the disk.
    if (bOk && fsync(fd) != 0) bOk = false;
    const int savedErrno = errno;
    if (close(fd) != 0) bOk = false;
    if (!bOk) {
        error = "cannot write " + tmpl + ": " + std::strerror(savedErrno != 0 ? savedErrno : errno);
        unlink(tmpl.c_str());
        return false;
    }
    // The file keeps the player's own permissions when it had some (mkstemp makes 0600).
    struct stat st;
    const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (fchmodat(AT_FDCWD, tmpl.c_str(), mode, 0) != 0) {
        // Not worth losing the settings for: the file stays private to the player (0600).
    }
    if (rename(tmpl.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        unlink(tmpl.c_str());
        return false;
    }
    return true;
}
