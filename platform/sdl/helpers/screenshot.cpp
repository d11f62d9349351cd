/*
 * Saves a frame as a PNG under a name made from the local time. bSaveScreenshot drives the rest:
 * it reads the desktop's folder settings, has ScreenshotFolder pick and then creates the folder,
 * tries file names until one is free, and hands the pixels to bWritePng. A failure at any of these
 * steps ends the attempt with its reason in the string that would otherwise hold the path.
 */
#include "platform/sdl/helpers/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/text_file.h"
#include "util/file.h"
#include "util/png_file.h"

namespace plat::sdl {
namespace {

namespace fs = std::filesystem;

bool bSet(const char* p) { return p != nullptr && *p != '\0'; }

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; "" when absent.
std::string PicturesFromUserDirs(const std::string& text, const char* pHome) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // When the last line has no newline, this lands one past the end of the text and the loop
        // stops.
        start = end + 1;
        const std::string key = "XDG_PICTURES_DIR=";
        // The first line that starts with the key settles the result, even if its value turns out
        // unusable. Commented lines start with "#" and so don't match.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) {
            if (!bSet(pHome)) return "";
            // The rest keeps its slash: "$HOME/Pictures" with a home of /home/me becomes
            // /home/me/Pictures.
            value = std::string(pHome) + value.substr(5);
        }
        return fs::path(value).is_absolute() ? value : "";
    }
    return "";
}

}  // namespace

std::string ScreenshotFolder(const char* pXdgPicturesDir, const char* pHome, const std::string& userDirs) {
    fs::path pictures;
    // A relative path is passed over, as it would depend on the folder the program was started in.
    if (bSet(pXdgPicturesDir) && fs::path(pXdgPicturesDir).is_absolute()) pictures = pXdgPicturesDir;
    if (pictures.empty()) pictures = PicturesFromUserDirs(userDirs, pHome);
    if (pictures.empty() && bSet(pHome)) pictures = fs::path(pHome) / "Pictures";
    if (pictures.empty()) return "";
    return (pictures / "tyvok").string();
}

std::string ScreenshotFileName(const std::tm& t, int iRepeat) {
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
    std::snprintf(name, sizeof name, "tyvok-%04d-%02d-%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    std::string s = name;
    // Port: appended piece by piece; "-" + std::string trips GCC 12's -Wrestrict
    // false positive at -O3.
    if (iRepeat > 1) {
        s += '-';
        s += std::to_string(iRepeat);
    }
    return s + ".png";
}

bool bWritePng(const std::string& path, const std::uint32_t* pArgb, int iWidth, int iHeight, std::string& error) {
    if (pArgb == nullptr || iWidth <= 0 || iHeight <= 0) {
        error = "no picture";
        return false;
    }
    // "x": a file that appeared meanwhile is never overwritten.
    util::File f(path.c_str(), "wbx");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool bWritten = util::bWritePngRows(f.get(), iWidth, iHeight, false, [&](int y, unsigned char* row) {
        // Rows lie packed with no padding, so row y starts y * iWidth pixels in; the product is
        // taken in size_t to keep large pictures from overflowing an int.
        const std::uint32_t* src = pArgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(iWidth);
        for (int x = 0; x < iWidth; ++x) {
            // Alpha is dropped: 0xFF336699 gives the bytes 33, 66, 99 in hex.
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(src[x] >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(src[x]);
        }
    });
    if (!bWritten) {
        // Closed and then deleted, so that no half-written picture keeps the name.
        f.Close();
        std::remove(path.c_str());
        error = "cannot write " + path;
        return false;
    }
    // Buffered bytes may reach the disk only here, so a full disk shows up now, before success is
    // reported.
    if (std::fflush(f.get()) != 0) {
        // The message is built before Close and remove, which could change errno.
        error = "cannot write " + path + ": " + std::strerror(errno);
        f.Close();
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool bSaveScreenshot(const std::uint32_t* pArgb, int iWidth, int iHeight, std::string& pathOrError) {
    const char* pHome = std::getenv("HOME");
    std::string userDirs;
    const char* pConfig = std::getenv("XDG_CONFIG_HOME");
    fs::path dirsFile;
    if (bSet(pConfig) && fs::path(pConfig).is_absolute()) dirsFile = fs::path(pConfig) / "user-dirs.dirs";
    else if (bSet(pHome)) dirsFile = fs::path(pHome) / ".config" / "user-dirs.dirs";
    if (!dirsFile.empty()) {
        // A regular file of a few lines: anything else (a FIFO, a device) is passed over.
        std::string why;
        // On a failed read the text is emptied, so ScreenshotFolder goes on to ~/Pictures.
        if (ReadTextFile(dirsFile.string(), 64 * 1024, userDirs, why) != TextFileResult::Read) userDirs.clear();
    }
    const std::string folder = ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), pHome, userDirs);
    if (folder.empty()) {
        pathOrError = "no folder for screenshots (neither XDG_PICTURES_DIR nor HOME is set)";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        pathOrError = "cannot make " + folder + ": " + ec.message();
        return false;
    }
    // The time is taken once, so all the names tried share the same second and differ just in
    // their suffix, from none up to "-99".
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    for (int repeat = 1; repeat < 100; ++repeat) {
        const std::string path = (fs::path(folder) / ScreenshotFileName(local, repeat)).string();
        // A name in use moves on to the next number, but a failed write ends the attempt at once.
        if (fs::exists(path, ec)) continue;
        std::string error;
        if (!bWritePng(path, pArgb, iWidth, iHeight, error)) {
            pathOrError = error;
            return false;
        }
        pathOrError = path;
        return true;
    }
    pathOrError = "too many screenshots in one second";
    return false;
}

}  // namespace plat::sdl
