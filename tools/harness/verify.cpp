/*
 * Replays a demo through the real game loop and judges whether it comes out as recorded. RunVerify
 * reads the demo, compares the data files' checksums, then installs hooks and a per-turn callback
 * and lets WinMain play. The hooks collect checkpoints and can end the run early; afterwards the
 * game's globals give the final score, stage frame and marks. The checks run in a fixed order, and
 * the first that fails supplies the reason and the exit status. Every outcome leaves through Say,
 * which prints the verdict.
 */
#include "tools/harness/verify.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "app/demo_checkpoint.h"
#include "app/loop_hooks.h"
#include "desktop/demo_header.h"
#include "desktop/game_progress.h"
#include "desktop/demo_reader.h"
#include "base/globals.h"
#include "app/lives_at_end.h"
#include "desktop/options.h"
#include "app/play_marks.h"
#include "app/win_main.h"
#include "objects/vel_list.h"
#include "platform/testing/headless.h"
#include "tools/harness/json_text.h"

namespace harness {
namespace {

using namespace plat::headless;

// One data file the demo names. Without a computed checksum got stays empty, which counts as not
// matched and prints as null.
struct DataCheck {
    std::string file;
    std::uint32_t expected = 0;
    std::optional<std::uint32_t> got;
    bool bMatched = false;
};

// The defaults describe a demo that was never played: optional fields print as null and counters
// as 0. Filling it step by step lets an early exit report just what is known by then.
struct Verdict {
    bool bVerified = false;
    std::string reason;
    std::optional<unsigned long> score;
    std::optional<int> stage;
    unsigned long stageFrame = 0;
    std::optional<int> lives;
    unsigned long frames = 0;
    std::vector<DataCheck> data;
    std::size_t checkpoints = 0;
    std::size_t checkpointsTotal = 0;
    std::optional<std::pair<DemoStanding, std::optional<DemoStanding>>> firstDifference;  // expected, got
    PlayMarks cheats;
};

// Eight digits with leading zeros, so 0x1f becomes "0000001f"; the ninth byte of the buffer holds
// the terminator.
std::string Hex(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(v));
    return buf;
}

template <typename T>
std::string OrNull(const std::optional<T>& v) {
    return v ? std::to_string(*v) : std::string("null");
}

// Builds the object by hand on a single line. Free text goes through Json, so a quote or line
// break in a reason or file name cannot break the line.
std::string VerdictJson(const Verdict& v) {
    std::string out = "{\"verified\": " + std::string(v.bVerified ? "true" : "false");
    out += ", \"reason\": " + Json(v.reason);
    out += ", \"score\": " + OrNull(v.score);
    out += ", \"stage\": " + OrNull(v.stage);
    out += ", \"stage_frame\": " + std::to_string(v.stageFrame);
    out += ", \"lives\": " + OrNull(v.lives);
    out += ", \"frames\": " + std::to_string(v.frames);
    out += ", \"data\": [";
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        const DataCheck& d = v.data[i];
        out += (i ? ", " : "") + std::string("{\"file\": ") + Json(d.file) + ", \"expected\": " + Json(Hex(d.expected)) +
               ", \"got\": " + (d.got ? Json(Hex(*d.got)) : std::string("null")) +
               ", \"matched\": " + (d.bMatched ? "true" : "false") + "}";
    }
    out += "], \"checkpoints\": " + std::to_string(v.checkpoints);
    out += ", \"checkpoints_total\": " + std::to_string(v.checkpointsTotal);
    out += ", \"first_difference\": ";
    if (v.firstDifference) {
        const auto& [expected, got] = *v.firstDifference;
        out += "{\"frame\": " + std::to_string(expected.frame) + ", \"expected\": " + Json(StandingText(expected)) +
               ", \"got\": " + (got ? Json(StandingText(*got)) : std::string("null")) + "}";
    } else {
        out += "null";
    }
    out += ", \"cheats\": {\"invincible\": " + std::string(v.cheats.bInvincible ? "true" : "false") +
           ", \"speed_changed\": " + (v.cheats.bSpeedChanged ? "true" : "false") + "}}";
    return out;
}

// The JSON goes to standard output whatever the result, and the reason is repeated on standard
// error only on failure. The status is passed straight through, so callers can return Say's result
// as the exit status.
int Say(const Verdict& verdict, int status) {
    std::printf("%s\n", VerdictJson(verdict).c_str());
    if (!verdict.bVerified) std::fprintf(stderr, "tyvok-headless: %s\n", verdict.reason.c_str());
    return status;
}

// All five fields must agree, so the right score reached one frame late is still a difference.
bool bSameStanding(const DemoStanding& a, const DemoStanding& b) {
    return a.frame == b.frame && a.score == b.score && a.lives == b.lives && a.objects == b.objects && a.crc == b.crc;
}

// Only the game's own files are read, never a path the demo names.
bool bGameDataFile(const std::string& file) {
    // The names are compared as exact text, so another spelling of the same path does not count as
    // a game file.
    for (const char* pFile : DemoDataFiles())
        if (file == pFile) return true;
    return false;
}

}  // namespace

int RefuseVerify(const std::string& reason) {
    Verdict verdict;
    verdict.reason = reason;
    return Say(verdict, kNotADemo);
}

int RunVerify(const std::string& demo) {
    if (demo == "-") return RefuseVerify("not a demo: - (the standard input) is not read, name a file");
    Verdict verdict;
    DemoRead read = ReadDemoFile(demo);
    if (!read.refusal.empty()) {
        verdict.reason = read.refusal;
        return Say(verdict, kNotADemo);
    }
    verdict.stage = read.stage;
    verdict.checkpointsTotal = read.checkpoints.size();
    // Checked before the stage number is narrowed to a BYTE further down, where a number too large
    // would wrap to a different stage.
    if (*read.stage < 1 || *read.stage > kLastStage) {
        verdict.reason = "not a demo: stage " + std::to_string(*read.stage) + " is not one of the game's";
        return Say(verdict, kNotADemo);
    }

    std::optional<std::string> differing;
    // The loop goes on after a mismatch, so the verdict lists every file while the reason names
    // the first that differs.
    for (const auto& [file, crc] : read.data) {
        DataCheck check{file, crc, std::nullopt, false};
        if (bGameDataFile(file)) check.got = FileCrc32(file);
        check.bMatched = check.got && *check.got == crc;
        if (!check.bMatched && !differing) differing = file;
        verdict.data.push_back(std::move(check));
    }
    // Ends here before the game is started, so score and lives stay null in this verdict.
    if (differing) {
        verdict.reason = "data file " + *differing + " differs";
        return Say(verdict, kRefuted);
    }

    // The replay, with its checkpoints taken as the recording took them.
    std::vector<DemoStanding> taken;
    bool bDiffers = false;
    bool bPastEnd = false;
    long long livesNow = 0;  // the count at the end, which a demo of before names
    LoopHooks hooks;
    hooks.gameEnds = [&livesNow] {  // the window's teardown
        if (pVelList != nullptr) livesNow = pVelList->cGetLife();
    };
    hooks.checkpoint = [&](const DemoStanding& standing) {
        // Checkpoints are paired by order: the number taken so far is the index of the recorded
        // one to compare with.
        const std::size_t i = taken.size();
        taken.push_back(standing);
        // A demo recorded before the checkpoints were written is proved by its end alone.
        if (bDiffers || read.checkpoints.empty()) return;
        // A checkpoint too many is a difference as well: with five recorded, the sixth arrives
        // with i = 5 and has no partner.
        if (i >= read.checkpoints.size() || !bSameStanding(read.checkpoints[i], standing)) {
            bDiffers = true;
            if (i < read.checkpoints.size()) verdict.firstDifference = {{read.checkpoints[i], standing}};
            else verdict.firstDifference = {{standing, std::nullopt}};
            // Nothing later can save the replay after a difference, so the run is ended rather
            // than played out.
            EndRun();
        }
    };
    // Hooks, rules, stage and configuration must all be in place before WinMain, which plays the
    // whole run before it returns.
    SetLoopHooks(std::move(hooks));
    SetLoopRules(read.rules);
    byStage = static_cast<BYTE>(*read.stage);
    Config config;
    config.events = std::move(read.events);
    config.progress = GameProgressNow;
    // Copied out so that the callback holds its own value and needs no reference to read.
    const std::uint64_t replayTurns = read.replayTurns;
    config.onTurn = [&bPastEnd, replayTurns] {
        // The play is over once its lines are and the stage has given way to the title.
        if (bScriptFinished() && wTask != TASK_PLAY && !bDrawingPlayFrame) {
            EndRun();
        } else if (uLoopTurns > replayTurns) {
            // Reached only if the play is not over yet. With replayTurns at 1000, turn 1000 may
            // still pass and turn 1001 ends the run.
            bPastEnd = true;
            EndRun();
        }
    };
    Configure(std::move(config));
    WinMain();
    // If the list still exists after the game returns, its count is the newest; otherwise the one
    // saved by the gameEnds hook stands.
    if (pVelList != nullptr) livesNow = pVelList->cGetLife();
    // The hooks refer to local variables of this function, so they are removed before it returns.
    SetLoopHooks({});

    verdict.score = dwScore;
    verdict.stageFrame = dwStageFrame;
    verdict.lives = LivesAtEnd();
    verdict.frames = dwFramesDrawn;
    verdict.cheats = StageMarks();
    // Counts matching pairs over the shorter of the two lists, so a run that stopped early still
    // reports how far it agreed.
    for (std::size_t i = 0; i < taken.size() && i < read.checkpoints.size(); ++i)
        if (bSameStanding(read.checkpoints[i], taken[i])) ++verdict.checkpoints;
    // A difference is judged before the overrun, so a replay that shows both is refuted rather
    // than called not a demo.
    if (bDiffers) {
        verdict.reason = "checkpoint at stage frame " + std::to_string(verdict.firstDifference->first.frame) + " differs";
        return Say(verdict, kRefuted);
    }
    if (bPastEnd) {
        verdict.reason = "the replay goes on past the demo's last line";
        return Say(verdict, kNotADemo);
    }
    if (taken.size() < read.checkpoints.size()) {
        // Every checkpoint taken has matched by now, so the first one missing sits right after
        // them: with three of five taken, it is index 3.
        verdict.firstDifference = {{read.checkpoints[taken.size()], std::nullopt}};
        verdict.reason = "checkpoint at stage frame " + std::to_string(read.checkpoints[taken.size()].frame) +
                         " was not reached";
        return Say(verdict, kRefuted);
    }
    // Anything the game reported during the run refutes the demo, even when all checkpoints
    // agreed.
    if (!Reports().empty()) {
        verdict.reason = "the game reported: " + Reports().front().text;
        return Say(verdict, kRefuted);
    }
    const DemoEnd& end = *read.end;
    bool bLivesMatch = true;
    // The count at the end is preferred when the demo names it, then the older lives count; a demo
    // with neither is not judged on lives.
    if (end.livesAtEnd) bLivesMatch = verdict.lives && *verdict.lives == *end.livesAtEnd;
    else if (end.lives) bLivesMatch = livesNow == *end.lives;
    // A demo recorded before the checkpoints were written names no marks either.
    const bool bMarksMatch = read.checkpoints.empty() || (end.bInvincible == verdict.cheats.bInvincible &&
                                                          end.bSpeedChanged == verdict.cheats.bSpeedChanged);
    const bool bEndMatches = end.score == dwScore && end.stageFrame == dwStageFrame && bLivesMatch && bMarksMatch;
    if (!bEndMatches) {
        verdict.reason = "end differs";
        return Say(verdict, kRefuted);
    }
    // The only place that sets this, so every earlier return reports an unverified demo.
    verdict.bVerified = true;
    verdict.reason = read.checkpoints.empty() ? "the end matched (the demo has no checkpoints)"
                                              : "every checkpoint and the end matched";
    return Say(verdict, kVerified);
}

}  // namespace harness
