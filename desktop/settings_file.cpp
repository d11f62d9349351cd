#include "desktop/settings_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

bool bBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool bKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Reads line.text into a line made new (made in its place: a file's lines are
// many, each a few strings).
void ReadLine(SettingsFile::Line& line) {
    const std::string& t = line.text;
    std::size_t i = 0;
    while (i < t.size() && bBlank(t[i])) ++i;
    if (i == t.size() || t[i] == '#') return;
    const std::size_t keyStart = i;
    while (i < t.size() && bKeyChar(t[i])) ++i;
    const std::size_t keyEnd = i;
    while (i < t.size() && bBlank(t[i])) ++i;
    if (keyEnd == keyStart || i == t.size() || t[i] != '=') {
        line.bFaulty = true;
        return;
    }
    ++i;
    while (i < t.size() && bBlank(t[i])) ++i;
    std::size_t end = t.size();
    while (end > i && bBlank(t[end - 1])) --end;
    line.key.assign(t, keyStart, keyEnd - keyStart);
    line.value.assign(t, i, end - i);
    line.valueStart = i;
    line.valueEnd = end;
}

SettingsFile::Line ParseLine(std::string text) {
    SettingsFile::Line line;
    line.text = std::move(text);
    ReadLine(line);
    return line;
}

}  // namespace

SettingsFile SettingsFile::Parse(const std::string& text) {
    SettingsFile file;
    // The line breaks are looked for with find (memchr), not byte by byte.
    std::size_t lines = 1;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
    file.m_lines.reserve(lines);
    std::size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        file.m_mark = text.substr(0, 3);
        start = 3;
    }
    std::size_t lf = text.find('\n', start), cr = text.find('\r', start);  // the next of each, or npos
    while (start < text.size()) {
        if (lf < start) lf = text.find('\n', start);
        if (cr < start) cr = text.find('\r', start);
        const std::size_t end = std::min({lf, cr, text.size()});
        std::size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        Line& line = file.m_lines.emplace_back();
        line.text.assign(text, start, end - start);
        ReadLine(line);
        line.end.assign(text, end, next - end);
        start = next;
    }
    // A last line without a line break gets one, the file's.
    if (!file.m_lines.empty() && file.m_lines.back().end.empty())
        file.m_lines.back().end = file.m_lines.front().end.empty() ? "\n" : file.m_lines.front().end;
    return file;
}

std::optional<std::string> SettingsFile::Value(const std::string& key) const {
    const int n = LineOf(key);
    if (n == 0) return std::nullopt;
    return m_lines[static_cast<std::size_t>(n - 1)].value;
}

int SettingsFile::LineOf(const std::string& key) const {
    for (std::size_t i = m_lines.size(); i > 0; --i)
        if (m_lines[i - 1].key == key) return static_cast<int>(i);
    return 0;
}

void SettingsFile::Append(std::string text) {
    const std::string end = m_lines.empty() || m_lines.front().end.empty() ? "\n" : m_lines.front().end;
    if (!m_lines.empty() && m_lines.back().end.empty()) m_lines.back().end = end;
    Line& line = m_lines.emplace_back();
    line.text = std::move(text);
    ReadLine(line);
    line.end = end;
}

void SettingsFile::Set(const std::string& key, const std::string& value, const std::vector<std::string>& comment,
                       int lineNumber) {
    const int n = lineNumber > 0 && static_cast<std::size_t>(lineNumber) <= m_lines.size() &&
                          m_lines[static_cast<std::size_t>(lineNumber - 1)].key == key
                      ? lineNumber
                      : LineOf(key);
    if (n != 0) {
        Line& line = m_lines[static_cast<std::size_t>(n - 1)];
        if (line.value == value) return;
        std::string text = line.text.substr(0, line.valueStart);
        // "key =" with no value: the new value gets the blank that "key = value" has.
        if (line.value.empty() && !value.empty() && text.size() >= 2 && text.back() == '=' &&
            bBlank(text[text.size() - 2]))
            text += ' ';
        if (value.empty())
            while (!text.empty() && bBlank(text.back())) text.pop_back();
        text.append(value).append(line.text, line.valueEnd, std::string::npos);
        std::string end = std::move(line.end);
        line = ParseLine(std::move(text));
        line.end = std::move(end);
        return;
    }
    Add(key, value, comment);
}

void SettingsFile::Add(const std::string& key, const std::string& value, const std::vector<std::string>& comment) {
    for (const std::string& c : comment) Append(c.empty() ? "" : "# " + c);
    Append(value.empty() ? key + " =" : key + " = " + value);
}

std::string SettingsFile::Text() const {
    std::string text = m_mark;
    for (const Line& line : m_lines) text.append(line.text).append(line.end);
    return text;
}

std::string LinkTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    // As the kernel does, a bounded number of links.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target.lexically_normal().string();
}

namespace {

// ".NAME." then the writer's process id, ".", and mkstemp's six characters.
// Port: built piece by piece; "." + std::string trips GCC 12's -Wrestrict
// false positive at -O3.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".";
    return prefix;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(LinkTarget(path));
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(target);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        bool bStale = false;
        if (dot == std::string::npos) {
            bStale = rest.size() == 6;  // an older version's writer named no process
        } else if (rest.size() == dot + 7 && dot > 0 && dot < 10 &&
                   rest.find_first_not_of("0123456789") == dot) {
            const long pid = std::stol(rest.substr(0, dot));
            bStale = pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        std::error_code removeEc;
        if (bStale && fs::remove(it->path(), removeEc)) ++removed;
    }
    return removed;
}

bool bWriteFileAtomic(const std::string& path, const std::string& text, std::string& error, bool bMakeFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(LinkTarget(path));
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (bMakeFolder) {
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot make the folder " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    // The file keeps the player's own permissions when it had some; a new one
    // gets what the umask leaves of 0666, as any file the player makes.
    struct stat st;
    mode_t mode = 0;
    if (stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(022);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::string tmpl = (dir / (TemporaryPrefix(target) + std::to_string(getpid()) + ".XXXXXX")).string();
    const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write in " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    int failure = 0;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (failure == 0 && fchmod(fd, mode) != 0) {
        // Not worth losing the settings for: the file stays private to the player (0600).
    }
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = "cannot write " + tmpl + ": " + std::strerror(failure);
        unlink(tmpl.c_str());
        return false;
    }
    if (rename(tmpl.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target.string() + ": " + std::strerror(errno);
        unlink(tmpl.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        (void)fsync(dirFd);
        close(dirFd);
    }
    return true;
}
