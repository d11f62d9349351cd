/*
 * Reads a regular file of bounded size into a string, then hands the text out line by line as
 * views into it, without copying. ReadTextFile judges kind and size on the open descriptor, and
 * later failures share one path that closes it and clears the text. bNextLine keeps no state but
 * the caller's offset, so the text must outlive the lines taken from it.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {
namespace {

const char* pKindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return "not a regular file";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string SizeText(std::size_t bytes) {
    // 1048576 gives "1 MB" and 1500000 gives "1500000 bytes": only whole megabytes are shortened,
    // so the stated limit is exact.
    if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

TextFileResult ReadTextFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    // Non-blocking, so that a FIFO with no writer does not hold the open; the
    // kind is checked on the open file, so that it cannot change in between.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return TextFileResult::Missing;
        error = std::strerror(errno);
        return TextFileResult::Refused;
    }
    struct stat st;
    // The reason arrives as a finished string, so the close cannot change the errno it was made
    // from.
    auto refuse = [&](std::string why) {
        close(fd);
        text.clear();
        error = std::move(why);
        return TextFileResult::Refused;
    };
    if (fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse(pKindOf(st.st_mode));
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return refuse("larger than " + SizeText(maxBytes));
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        // A signal that interrupts the read is no error; the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) break;
        // A file that grows while it is read is held to the bound too.
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) return refuse("larger than " + SizeText(maxBytes));
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return TextFileResult::Read;
}

bool bNextLine(std::string_view text, std::size_t& at, std::string_view& line) {
    // Only at offset 0, so the same three bytes further on remain text. A file holding nothing
    // else has no lines.
    if (at == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) at = kByteOrderMark.size();
    if (at >= text.size()) return false;
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    line = text.substr(at, end - at);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    // For "a\r\nb" the line ends at 1, the pair moves the end to 2, and the next line starts at 3.
    // After a last line without a break the offset is one past the size, which the test above
    // takes as the end.
    at = end + 1;
    return true;
}

}  // namespace plat
