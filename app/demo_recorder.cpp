#include "app/demo_recorder.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/demo_header.h"
#include "app/globals.h"
#include "objects/vel_list.h"
#include "platform/input_record.h"
#include "platform/key_script.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Recorder {
    std::FILE* pFile = nullptr;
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

void WriteLine(const std::string& line) {
    if (g.pFile == nullptr) return;
    std::fputs(line.c_str(), g.pFile);
    std::fputc('\n', g.pFile);
    std::fflush(g.pFile);
}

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
    g.pFile = std::fopen(file.c_str(), "w");
    if (g.pFile == nullptr) {
        error = "cannot write " + file;
        return false;
    }
    std::fputs(DemoHeader(byStage, UtcNow()).c_str(), g.pFile);
    std::fflush(g.pFile);
    plat::SetInputTap(Tap);
    return true;
}

bool bDemoRecording() { return g.pFile != nullptr; }

void NoteDemoTurn() {
    if (g.pFile == nullptr) return;
    const bool bPoll = wTask == TASK_MENU && wMenuTask == MENU_SELECT;
    if (!(bPoll && g.bLastTurnPolled)) ++g.turns;
    g.bLastTurnPolled = bPoll;
}

void NoteDemoFrame(DWORD dwFrame, bool bDrawn) {
    if (g.pFile == nullptr) return;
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
    if (g.pFile == nullptr || g.bEndWritten) return;
    FlushLate();
    g.bEndWritten = true;
    std::string line = "# end: score " + std::to_string(dwScore) + ", stage_frame " + std::to_string(dwStageFrame);
    if (pVelList != nullptr) line += ", lives " + std::to_string(pVelList->cGetLife());
    WriteLine(line);
}

void EndDemoRecording() {
    if (g.pFile == nullptr) return;
    NoteDemoEnd();
    plat::SetInputTap(nullptr);
    std::fclose(g.pFile);
    g.pFile = nullptr;
}
