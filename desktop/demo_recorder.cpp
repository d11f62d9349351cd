#include "desktop/demo_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "app/demo_lines.h"
#include "base/globals.h"
#include "desktop/demo_header.h"
#include "desktop/play_keeper.h"
#include "desktop/write_all.h"
#include "app/lives_at_end.h"
#include "app/play_marks.h"
#include "objects/vel_list.h"
#include "platform/replay/input_record.h"
#include "platform/replay/key_script.h"
#include "util/utc_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// Port: the demo goes to the file by whole lines, with write(2): the first
// write that fails (a full disk) ends the recording for good, the file is cut
// back to its last whole line and closed with a line that says so, so that a
// damaged demo never reads as a whole one.
struct DemoFile {
    int fd = -1;
    off_t whole = 0;  // the bytes up to the end of the last whole line written
    explicit operator bool() const { return fd >= 0; }
};

// Tests: how many bytes the file takes before a write fails, and with what.
WriteFault g_fault;

struct Recorder {
    bool bOn = false;  // a --record file, the kept plays, or both take the lines
    bool bInPlay = false;  // the turn before was a play frame's: a kept play is open
    DemoFile file;
    std::string name;
    bool bWriteFailed = false;
    // Turns of the loop, where a run of title-menu polls with no line
    // between counts once: repeating a poll that saw the same keys changes
    // nothing, and the demo stays short.
    std::uint64_t turns = 0;
    bool bLastTurnPolled = false;
    std::uint64_t turnsAtLastLine = 0;  // where the line above applies
    // Late frames not yet written: from `lateFrom`, `lateCount` of them.
    DWORD lateFrom = 0;
    std::uint32_t lateCount = 0;
    std::uint64_t turnsBeforeLate = 0;
    Clock::time_point lateSince;
    bool bEndWritten = false;
};

Recorder g;

void Write(const std::string& text) {
    if (!g.file || g.bWriteFailed) return;
    const int error = iWriteAll(g.file.fd, text.data(), text.size(), g_fault);
    if (error == 0) {
        g.file.whole += static_cast<off_t>(text.size());
        return;
    }
    // Said once: the run goes on without the rest of its demo.
    g.bWriteFailed = true;
    std::fprintf(stderr, "tyvok: cannot write the demo %s: %s; the recording stops here\n", g.name.c_str(),
                 std::strerror(error));
    const std::string closing = std::string("# end: incomplete, the recording stopped: ") + std::strerror(error) + "\n";
    if (ftruncate(g.file.fd, g.file.whole) == 0 && lseek(g.file.fd, g.file.whole, SEEK_SET) == g.file.whole &&
        iWriteAll(g.file.fd, closing.data(), closing.size(), g_fault) != 0 && ftruncate(g.file.fd, g.file.whole) != 0) {
        // No room for the closing line, and the cut back failed too: nothing more can be done.
    }
}

void FlushLate();

// A line of the run: the --record file's and the kept plays'.
void WriteLine(const std::string& line) {
    Write(line + "\n");
    KeepRunText(line + "\n");
}

DemoEnd EndNow() {
    DemoEnd end;
    end.score = dwScore;
    end.stageFrame = dwStageFrame;
    // The craft at the stage's last play frame, not the count Esc cleared
    // (a demo recorded before names `lives`, the count at the end).
    if (const auto lives = LivesAtEnd()) end.livesAtEnd = *lives;
    end.bInvincible = StageMarks().bInvincible;
    end.bSpeedChanged = StageMarks().bSpeedChanged;
    return end;
}

// The stage in play has ended (or the run ends during it): its kept play too.
void EndKeptPlay() {
    if (!g.bInPlay) return;
    g.bInPlay = false;
    FlushLate();
    KeptPlayEnds(EndLine(EndNow()));
}

void FlushLate() {
    if (g.lateCount == 0) return;
    plat::replay::ScriptEvent e;
    e.kind = plat::replay::ScriptEvent::Kind::Late;
    e.bAtFrame = true;
    e.at = g.lateFrom;
    e.count = g.lateCount;
    WriteLine(plat::replay::FormatScriptEvent(e));
    g.turnsAtLastLine = g.turnsBeforeLate;
    g.lateCount = 0;
}

void Tap(const plat::replay::ScriptEvent& event) {
    FlushLate();
    plat::replay::ScriptEvent e = event;
    if (wTask == TASK_PLAY) {
        e.bAtFrame = true;
        e.at = static_cast<std::uint64_t>(dwStageFrame) + 1;
    } else {
        e.bAfterTurns = true;
        e.at = g.turns - g.turnsAtLastLine;
    }
    WriteLine(plat::replay::FormatScriptEvent(e));
    g.turnsAtLastLine = g.turns;
    g.bLastTurnPolled = false;
}

}  // namespace

bool bStartDemoRecording(const std::string& file, std::string& error) {
    if (g.file) close(g.file.fd);
    g = Recorder{};
    g.bOn = true;
    g.file.fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (!g.file) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    g.name = file;
    Write(DemoHeader(byStage, util::UtcText(std::time(nullptr))));
    plat::replay::SetInputTap(Tap);
    return true;
}

void StartKeptPlayRecording() {
    if (g.bOn) return;
    g = Recorder{};
    g.bOn = true;
    plat::replay::SetInputTap(Tap);
}

bool bDemoRecording() { return g.bOn; }

void NoteDemoTurn() {
    if (!g.bOn) return;
    // A stage's kept play opens at its first play frame, and closes once the title is back.
    const bool bPlay = wTask == TASK_PLAY;
    if (bPlay && !g.bInPlay) {
        g.bInPlay = true;
        KeptPlayStarts(byStage);
    } else if (!bPlay && g.bInPlay) {
        EndKeptPlay();
    }
    const bool bPoll = wTask == TASK_MENU && wMenuTask == MENU_SELECT;
    if (!(bPoll && g.bLastTurnPolled)) ++g.turns;
    g.bLastTurnPolled = bPoll;
}

void NoteDemoFrame(DWORD dwFrame, bool bDrawn) {
    if (!g.bOn) return;
    if (bDrawn) {
        FlushLate();
        return;
    }
    if (g.lateCount != 0 && g.lateFrom + g.lateCount == dwFrame) {
        ++g.lateCount;
        // A long run of late frames is written by parts, so that a crash loses at most a second.
        if (Clock::now() - g.lateSince >= std::chrono::seconds(1)) FlushLate();
        return;
    }
    FlushLate();
    g.lateFrom = dwFrame;
    g.lateCount = 1;
    g.turnsBeforeLate = g.turns - 1;  // the line applies before this frame's turn
    g.lateSince = Clock::now();
}

void NoteDemoCheckpoint(const std::string& line) {
    if (!g.bOn) return;
    WriteLine(line);  // a comment: the `+S` count of the next line does not start from it
}

void NoteDemoEnd() {
    if (!g.bOn) return;
    EndKeptPlay();
    if (!g.file || g.bEndWritten || g.bWriteFailed) return;
    FlushLate();
    g.bEndWritten = true;
    Write(EndLine(EndNow()) + "\n");  // the run's end, in the --record file alone
}

void EndDemoRecording() {
    if (!g.bOn) return;
    NoteDemoEnd();
    g.bOn = false;
    plat::replay::SetInputTap(nullptr);
    if (!g.file) return;
    const bool bSynced = g.bWriteFailed || fsync(g.file.fd) == 0;
    const int error = errno;
    if ((close(std::exchange(g.file.fd, -1)) != 0 || !bSynced) && !g.bWriteFailed)
        std::fprintf(stderr, "tyvok: cannot write the demo %s: %s\n", g.name.c_str(), std::strerror(bSynced ? errno : error));
}

void FailDemoWritesAfter(std::size_t bytes, int error) {
    g_fault = WriteFault{bytes, error};
}
