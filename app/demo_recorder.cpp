#include "app/demo_recorder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/demo_header.h"
#include "app/globals.h"
#include "app/lives_at_end.h"
#include "objects/vel_list.h"
#include "platform/input_record.h"
#include "platform/key_script.h"
#include "util/file.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Recorder {
    util::File file;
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
    if (!g.file) return;
    const bool bOk = std::fputs(text.c_str(), g.file.get()) >= 0 && std::fflush(g.file.get()) == 0;
    // Said once: the run goes on without the rest of its demo.
    if (!bOk && !g.bWriteFailed) std::fprintf(stderr, "tyvok: cannot write the demo %s\n", g.name.c_str());
    g.bWriteFailed = g.bWriteFailed || !bOk;
}

void WriteLine(const std::string& line) { Write(line + "\n"); }

void FlushLate() {
    if (g.lateCount == 0) return;
    plat::ScriptEvent e;
    e.kind = plat::ScriptEvent::Kind::Late;
    e.bAtFrame = true;
    e.at = g.lateFrom;
    e.count = g.lateCount;
    WriteLine(plat::FormatScriptEvent(e));
    g.turnsAtLastLine = g.turnsBeforeLate;
    g.lateCount = 0;
}

void Tap(const plat::ScriptEvent& event) {
    FlushLate();
    plat::ScriptEvent e = event;
    if (wTask == TASK_PLAY) {
        e.bAtFrame = true;
        e.at = static_cast<std::uint64_t>(dwStageFrame) + 1;
    } else {
        e.bAfterTurns = true;
        e.at = g.turns - g.turnsAtLastLine;
    }
    WriteLine(plat::FormatScriptEvent(e));
    g.turnsAtLastLine = g.turns;
    g.bLastTurnPolled = false;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

bool bStartDemoRecording(const std::string& file, std::string& error) {
    g = Recorder{};
    g.file = util::File(file.c_str(), "w");
    if (!g.file) {
        error = "cannot write " + file;
        return false;
    }
    g.name = file;
    Write(DemoHeader(byStage, UtcNow()));
    plat::SetInputTap(Tap);
    return true;
}

bool bDemoRecording() { return static_cast<bool>(g.file); }

void NoteDemoTurn() {
    if (!g.file) return;
    const bool bPoll = wTask == TASK_MENU && wMenuTask == MENU_SELECT;
    if (!(bPoll && g.bLastTurnPolled)) ++g.turns;
    g.bLastTurnPolled = bPoll;
}

void NoteDemoFrame(DWORD dwFrame, bool bDrawn) {
    if (!g.file) return;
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

void NoteDemoEnd() {
    if (!g.file || g.bEndWritten) return;
    FlushLate();
    g.bEndWritten = true;
    std::string line = "# end: score " + std::to_string(dwScore) + ", stage_frame " + std::to_string(dwStageFrame);
    // The craft at the stage's last play frame, not the count Esc cleared
    // (a demo recorded before names `lives`, the count at the end).
    if (const auto lives = LivesAtEnd()) line += ", lives_at_end " + std::to_string(*lives);
    WriteLine(line);
}

void EndDemoRecording() {
    if (!g.file) return;
    NoteDemoEnd();
    plat::SetInputTap(nullptr);
    if (!g.file.bClose() && !g.bWriteFailed) std::fprintf(stderr, "tyvok: cannot write the demo %s\n", g.name.c_str());
}
