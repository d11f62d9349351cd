#include "desktop/play_keeper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "desktop/demo_header.h"
#include "desktop/kept_plays.h"
#include "desktop/write_all.h"
#include "util/utc_text.h"

namespace {

struct Keeper {
    std::string folder;
    bool bOn = false;
    bool bFailed = false;
    std::string run;       // the run's lines so far
    int fd = -1;           // the play being written
    std::string tempPath;
    std::string finalName;  // without the folder
};

Keeper g_keeper;
// Tests: how many bytes the kept plays take before a write fails, and with what.
WriteFault g_fault;

// Said once; the play goes on, nothing more is kept in this run.
void Fail(const std::string& what, int error) {
    Keeper& k = g_keeper;
    std::fprintf(stderr, "tyvok: cannot keep this play in %s: %s: %s; the plays of this run are not kept\n",
                 k.folder.c_str(), what.c_str(), std::strerror(error));
    k.bFailed = true;
    if (k.fd >= 0) {
        close(k.fd);
        k.fd = -1;
        unlink(k.tempPath.c_str());
    }
    k.run.clear();
    k.run.shrink_to_fit();
}

void Write(const std::string& text) {
    Keeper& k = g_keeper;
    if (k.fd < 0) return;
    if (const int error = iWriteAll(k.fd, text.data(), text.size(), g_fault); error != 0) Fail("writing", error);
}

}  // namespace

void KeepPlaysIn(const std::string& folder) {
    g_keeper = Keeper{};
    g_keeper.folder = folder;
    g_keeper.bOn = !folder.empty();
}

bool bKeepingPlays() { return g_keeper.bOn && !g_keeper.bFailed; }

void KeepRunText(const std::string& text) {
    if (!bKeepingPlays()) return;
    g_keeper.run += text;
    Write(text);
}

void KeptPlayStarts(int iStage) {
    Keeper& k = g_keeper;
    if (!bKeepingPlays() || k.fd >= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(k.folder, ec);
    if (ec) {
        Fail("making the folder", ec.value());
        return;
    }
    std::string temp = k.folder + "/.play-XXXXXX";
    k.fd = mkostemp(temp.data(), O_CLOEXEC);
    if (k.fd < 0) {
        Fail("creating a file", errno);
        return;
    }
    fchmod(k.fd, 0644);
    k.tempPath = temp;
    const std::string date = util::UtcText(std::time(nullptr));
    k.finalName = KeptPlayName(date, iStage, 1);
    const std::string text = DemoHeader(iStage, date);
    Write(text);
    Write(k.run);
}

void KeptPlayEnds(const std::string& endLine) {
    Keeper& k = g_keeper;
    if (!bKeepingPlays() || k.fd < 0) return;
    Write(endLine + "\n");
    if (k.fd < 0) return;
    if (fsync(k.fd) != 0) {
        Fail("writing", errno);
        return;
    }
    close(std::exchange(k.fd, -1));
    // A kept name is never taken over: a second play of the same second gets "-2".
    const std::string stem = k.finalName.substr(0, k.finalName.size() - 5);
    for (int iRepeat = 1; iRepeat <= 100; ++iRepeat) {
        const std::string name = iRepeat == 1 ? k.finalName : stem + "-" + std::to_string(iRepeat) + ".demo";
        const std::string path = k.folder + "/" + name;
        bool bNamed = link(k.tempPath.c_str(), path.c_str()) == 0;
        if (bNamed) unlink(k.tempPath.c_str());
        // A file system without hard links: renamed, when the name is free.
        else if (errno != EEXIST && access(path.c_str(), F_OK) != 0 && errno == ENOENT)
            bNamed = rename(k.tempPath.c_str(), path.c_str()) == 0;
        if (bNamed) {
            PruneKeptPlays(k.folder);
            return;
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;
    unlink(k.tempPath.c_str());
    Fail("naming the play", error);
}

void FailKeptPlayWritesAfter(std::size_t bytes, int error) {
    g_fault = WriteFault{bytes, error};
}
