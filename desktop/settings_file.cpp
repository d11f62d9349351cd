/*
 * Cuts a settings text into lines once and keeps each as offsets into the one string, so a lookup
 * compares views and an edit splices the string and moves the offsets behind it. Parse, Append and
 * Set all hand their line to ReadLine, so a line the game writes is understood just as one the
 * player typed. The rest puts such a text on the disk: bWriteFileAtomic writes a temporary file
 * named after its process and renames it, and RemoveStaleTemporaries reads that name back to tell
 * leftovers from a write still going on. Both go through LinkTarget first, so they work in the
 * same folder.
 */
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

// ASCII ranges rather than isalnum, whose answer follows the locale and which is undefined for a
// negative char.
bool bKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// What the line t says, into place (its start, length and break already set).
void ReadLine(std::string_view t, SettingsFile::Place& place) {
    // Offsets count from the start of the line. "scale = 2" gives keyStart 0, keyLength 5,
    // valueStart 8 and valueEnd 9. A blank or comment line returns with them all 0, which LineAt
    // turns into an empty key and value.
    std::size_t i = 0;
    while (i < t.size() && bBlank(t[i])) ++i;
    if (i == t.size() || t[i] == '#') return;
    const std::size_t keyStart = i;
    while (i < t.size() && bKeyChar(t[i])) ++i;
    const std::size_t keyEnd = i;
    while (i < t.size() && bBlank(t[i])) ++i;
    // Faulty are "= 5" (no key), "scale" (no "=") and "my scale = 2" (a second word where the "="
    // belongs). Only the first "=" counts, so a value may hold others.
    if (keyEnd == keyStart || i == t.size() || t[i] != '=') {
        place.bFaulty = true;
        return;
    }
    ++i;
    while (i < t.size() && bBlank(t[i])) ++i;
    // Stopping at i keeps valueEnd from falling below valueStart: for "scale =" both are 7, an
    // empty value.
    std::size_t end = t.size();
    while (end > i && bBlank(t[end - 1])) --end;
    place.keyStart = keyStart;
    place.keyLength = keyEnd - keyStart;
    place.valueStart = i;
    place.valueEnd = end;
}

}  // namespace

SettingsFile SettingsFile::Parse(std::string_view text) {
    SettingsFile file;
    // The line breaks are looked for with find (memchr), not byte by byte.
    std::size_t lines = 1;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++lines;
    file.m_places.reserve(lines);
    // Two bytes more than the text: the longest line break that may be added to the last line.
    file.m_text.reserve(text.size() + 2);
    file.m_text.assign(text);
    // The mark's bytes are no key characters: read as part of the first line, they would make it
    // faulty.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::size_t lf = text.find('\n', start), cr = text.find('\r', start);  // the next of each, or npos
    while (start < text.size()) {
        // Searched again only once the last find lies behind start. npos is never less than start,
        // so a text without "\r" is scanned for it just once, not once for every line.
        if (lf < start) lf = text.find('\n', start);
        if (cr < start) cr = text.find('\r', start);
        const std::size_t end = std::min({lf, cr, text.size()});
        std::size_t next = end;
        // In "a\r\nb" the first line ends at 1 and the next starts at 3: the pair is one break,
        // not a break and an empty line.
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        Place& place = file.m_places.emplace_back();
        place.start = start;
        place.length = end - start;
        place.endLength = next - end;
        ReadLine(text.substr(start, end - start), place);
        start = next;
    }
    // A last line without a line break gets one, the file's.
    if (!file.m_places.empty() && file.m_places.back().endLength == 0) {
        // Copied to a string first, since the view points into m_text, which the next statement
        // changes.
        const std::string_view first = file.LineAt(0).end;
        const std::string end(first.empty() ? "\n" : first);
        file.m_text += end;
        file.m_places.back().endLength = end.size();
    }
    return file;
}

// Views made from the places without substr's checks: every line of a file is made into one, often.
SettingsFile::Line SettingsFile::LineAt(std::size_t i) const {
    const Place& p = m_places[i];
    const char* pText = m_text.data() + p.start;
    Line line;
    line.text = std::string_view(pText, p.length);
    line.end = std::string_view(pText + p.length, p.endLength);
    line.key = std::string_view(pText + p.keyStart, p.keyLength);
    line.value = std::string_view(pText + p.valueStart, p.valueEnd - p.valueStart);
    line.bFaulty = p.bFaulty;
    return line;
}

std::string_view SettingsFile::KeyAt(std::size_t i) const {
    const Place& p = m_places[i];
    return std::string_view(m_text.data() + p.start + p.keyStart, p.keyLength);
}

void SettingsFile::AppendLineEnd() {
    // The first line's own break, or "\n" when it has none (or there is no line yet).
    if (m_places.empty() || m_places.front().endLength == 0) {
        m_text += '\n';
        return;
    }
    const Place& first = m_places.front();
    m_text.append(m_text, first.start + first.length, first.endLength);
}

std::optional<std::string> SettingsFile::Value(std::string_view key) const {
    const int n = LineOf(key);
    if (n == 0) return std::nullopt;
    return std::string(LineAt(static_cast<std::size_t>(n - 1)).value);
}

int SettingsFile::LineOf(std::string_view key) const {
    // From the end, so the first match is the last line that sets key. The key asked for must not
    // be empty: comment, blank and faulty lines have an empty one and would match.
    for (std::size_t i = m_places.size(); i > 0; --i)
        if (KeyAt(i - 1) == key) return static_cast<int>(i);
    return 0;
}

// The pieces must not be views into m_text: the first append may move the text and leave the
// others dangling.
void SettingsFile::Append(std::string_view a, std::string_view b, std::string_view c) {
    if (!m_places.empty() && m_places.back().endLength == 0) {
        const std::size_t before = m_text.size();
        AppendLineEnd();
        m_places.back().endLength = m_text.size() - before;
    }
    const std::size_t start = m_text.size();
    m_text.append(a).append(b).append(c);
    const std::size_t length = m_text.size() - start;
    AppendLineEnd();
    Place& place = m_places.emplace_back();
    place.start = start;
    place.length = length;
    place.endLength = m_text.size() - start - length;
    ReadLine(std::string_view(m_text.data() + start, length), place);
}

void SettingsFile::Set(std::string_view key, std::string_view value, const std::vector<std::string>& comment,
                       int lineNumber) {
    // The line number is only a hint: out of range, or on a line with another key, it gives way to
    // LineOf.
    const int n = lineNumber > 0 && static_cast<std::size_t>(lineNumber) <= m_places.size() &&
                          KeyAt(static_cast<std::size_t>(lineNumber - 1)) == key
                      ? lineNumber
                      : LineOf(key);
    if (n != 0) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const Line line = LineAt(i);
        if (line.value == value) return;
        // Copies of the place and of the line's text are taken before the replace, which ends the
        // views in line. What stands before the value and the blanks after it are kept: "scale = 2
        // " set to 10 becomes "scale = 10  ".
        const Place old = m_places[i];
        std::string text(line.text.substr(0, old.valueStart));
        // "key =" with no value: the new value gets the blank that "key = value" has.
        if (line.value.empty() && !value.empty() && text.size() >= 2 && text.back() == '=' &&
            bBlank(text[text.size() - 2]))
            text += ' ';
        // An emptied value takes the blanks before it along: "scale = 2" becomes "scale =", the
        // form Add writes.
        if (value.empty())
            while (!text.empty() && bBlank(text.back())) text.pop_back();
        text.append(value).append(line.text.substr(old.valueEnd));
        // The line is replaced in the text, and the lines after it move.
        m_text.replace(old.start, old.length, text);
        Place& place = m_places[i];
        // Cleared first, because ReadLine sets only what it finds.
        place = Place{};
        place.start = old.start;
        place.length = text.size();
        place.endLength = old.endLength;
        ReadLine(text, place);
        // A later line starts at or after the old line's end, so the subtraction cannot go below
        // 0. With a line grown from 9 to 10 bytes, each moves by one.
        for (std::size_t k = i + 1; k < m_places.size(); ++k)
            m_places[k].start = m_places[k].start - old.length + text.size();
        return;
    }
    Add(key, value, comment);
}

// Does not look for key: were it set already, the new line would win, as LineOf takes the last.
void SettingsFile::Add(std::string_view key, std::string_view value, const std::vector<std::string>& comment) {
    for (const std::string& c : comment) c.empty() ? Append("") : Append("# ", c);
    value.empty() ? Append(key, " =") : Append(key, " = ", value);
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
        // A relative link counts from the folder it lies in, not from the working folder:
        // "/home/p/a.cfg" leading to "dot/a.cfg" gives "/home/p/dot/a.cfg".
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
        // is_regular_file follows links, so links are ruled out separately.
        if (name.compare(0, prefix.size(), prefix) != 0 || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::string rest = name.substr(prefix.size());
        // What follows the prefix is "1234.Ab3xYz": here dot is 4 and the size 11, dot + 7. At
        // most nine digits are taken, so stol cannot overflow and the number fits a pid_t.
        const std::size_t dot = rest.find('.');
        bool bStale = false;
        if (dot == std::string::npos) {
            bStale = rest.size() == 6;  // an older version's writer named no process
        } else if (rest.size() == dot + 7 && dot > 0 && dot < 10 &&
                   rest.find_first_not_of("0123456789") == dot) {
            const long pid = std::stol(rest.substr(0, dot));
            // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH means it
            // is gone; EPERM means it runs as another user, and its file stays.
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
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0644, one of 077 gives 0600.
        const mode_t mask = umask(022);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // In the target's own folder, since rename cannot cross file systems. RemoveStaleTemporaries
    // takes this name apart, so the two must change together.
    std::string tmpl = (dir / (TemporaryPrefix(target) + std::to_string(getpid()) + ".XXXXXX")).string();
    // mkostemp writes the real name over the X's in tmpl, which the later rename and unlink use.
    const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write in " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    int failure = 0;
    while (left > 0) {
        // write may take only part of the text, so p and left move on by what it took; a call
        // broken off by a signal is repeated.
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
    // Before the rename: otherwise a power cut could leave the new name on a file whose content
    // never reached the disk.
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    // Closed whatever happened before, but the first failure is the one reported.
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = "cannot write " + tmpl + ": " + std::strerror(failure);
        unlink(tmpl.c_str());
        return false;
    }
    if (rename(tmpl.c_str(), target.c_str()) != 0) {
        // The message is made before unlink, which may change errno.
        error = "cannot replace " + target.string() + ": " + std::strerror(errno);
        unlink(tmpl.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        (void)fsync(dirFd);
        close(dirFd);
    }
    // The new file is already in place here, so a folder that cannot be opened or flushed does not
    // count as a failure.
    return true;
}
