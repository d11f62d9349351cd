/*
 * Turns the result of one child process into the outcome kept for an entry. How the process ended
 * is judged first, then its exit status, then the single JSON line it printed. A step that fails
 * returns a refuted outcome with its own reason, so the later steps can rely on the earlier ones.
 * Numbers are copied only from an answer whose verdict agrees with the exit status, and no state
 * is kept between calls.
 */
#include "board/verdict.h"

#include <signal.h>

#include <cstring>
#include <nlohmann/json.hpp>

namespace board {

namespace {

using nlohmann::json;

constexpr std::size_t kReasonBytes = 300;

Outcome Refuted(std::string reason) {
    Outcome o;
    o.status = Status::kRefuted;
    o.reason = std::move(reason);
    return o;
}

// Goes by the wording in the tail of the error output, so callers ask only when a memory limit was
// set.
bool RanOutOfMemory(const ChildResult& r) {
    for (const char* sign : {"bad_alloc", "out of memory", "Cannot allocate memory", "allocation failed"})
        if (r.errTail.find(sign) != std::string::npos) return true;
    return false;
}

// The shift by 20 turns bytes into whole MB, rounded down: 536870912 gives 512.
std::string MemoryReason(const ChildLimits& limits) {
    return "the replay ran out of memory (" + std::to_string(limits.memoryBytes >> 20) + " MB)";
}

// A missing key, null, a string or a fraction all give nullopt; even 12.0 is dropped, since it
// parses as a floating-point number.
std::optional<std::int64_t> Number(const json& verdict, const char* key) {
    const auto it = verdict.find(key);
    if (it == verdict.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

bool IsTrue(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// The reason as kept: bounded, cut at a character's start.
std::string Bounded(std::string reason) {
    if (reason.size() <= kReasonBytes) return reason;
    // Steps back over UTF-8 continuation bytes: if bytes 299 to 301 form one character, cut goes
    // from 300 to 299 and the whole character is left out. The ellipsis comes on top of the limit.
    std::size_t cut = kReasonBytes;
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    reason.resize(cut);
    return reason + "…";
}

}  // namespace

Outcome JudgeReplay(const ChildResult& r, const ChildLimits& limits) {
    using End = ChildResult::End;
    switch (r.end) {
    case End::kNotStarted:
        return Refuted("the verifier could not be started: " + r.errTail);
    case End::kStopped:
        return Refuted("the board stopped during the replay");
    case End::kWallTime:
        return Refuted("the replay took over " + std::to_string(limits.wallSeconds) + " s");
    case End::kTooMuchOutput:
        return Refuted("the verifier printed over " + std::to_string(limits.outputBytes) + " bytes");
    case End::kSignaled:
        // SIGKILL alone does not tell the cause, so it counts as CPU time only when the time used
        // reached the limit. With a limit of 60, a kill after 12 s falls through to the memory and
        // plain signal reasons.
        if (r.code == SIGXCPU || (r.code == SIGKILL && r.cpuSeconds >= limits.cpuSeconds))
            return Refuted("the replay took over " + std::to_string(limits.cpuSeconds) + " s of CPU time");
        if (r.code == SIGXFSZ)
            return Refuted("the verifier wrote a file of over " + std::to_string(limits.fileBytes) + " bytes");
        if (limits.memoryBytes > 0 && RanOutOfMemory(r)) return Refuted(MemoryReason(limits));
        return Refuted("the verifier was killed by signal " + std::to_string(r.code) + " (" + strsignal(r.code) + ")");
    case End::kExited:
        break;
    }
    // Statuses 0 to 2 go on to the printed answer; a higher one means no verdict is expected, so
    // the output is not read.
    if (r.code > 2) {
        if (limits.memoryBytes > 0 && RanOutOfMemory(r)) return Refuted(MemoryReason(limits));
        return Refuted("the verifier ended with status " + std::to_string(r.code));
    }
    // Exactly one line: a JSON object, with a line break or none after it.
    std::string line = r.out;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // Parsing without exceptions gives a discarded value for bad or empty text, and a second line
    // gives null. Neither is an object, so both are refused just below.
    const json verdict = line.find('\n') == std::string::npos ? json::parse(line, nullptr, false) : json();
    if (!verdict.is_object() || !verdict.contains("verified") || !verdict["verified"].is_boolean() ||
        !verdict.contains("reason") || !verdict["reason"].is_string())
        return Refuted("the verifier's answer is not a verdict");
    const bool verified = verdict["verified"].get<bool>();
    // Statuses 1 and 2 both have to come with "verified": false.
    if (verified != (r.code == 0))
        return Refuted("the verifier's answer (" + std::string(verified ? "verified" : "not verified") +
                       ") and its exit status " + std::to_string(r.code) + " disagree");

    Outcome o;
    o.reason = Bounded(verdict["reason"].get<std::string>());
    o.score = Number(verdict, "score");
    o.stageFrame = Number(verdict, "stage_frame");
    o.frames = Number(verdict, "frames");
    o.lives = Number(verdict, "lives");
    o.checkpoints = Number(verdict, "checkpoints");
    o.checkpointsTotal = Number(verdict, "checkpoints_total");
    // Anything but an object leaves the default text "null", so the field holds valid JSON either
    // way.
    if (const auto it = verdict.find("first_difference"); it != verdict.end() && it->is_object())
        o.firstDifference = it->dump(-1, ' ', false, json::error_handler_t::replace);
    // A refuted entry keeps the numbers read so far, and needs no score.
    if (!verified) {
        o.status = Status::kRefuted;
        return o;
    }
    std::vector<std::string> cheats;
    if (const auto it = verdict.find("cheats"); it != verdict.end() && it->is_object()) {
        if (IsTrue(*it, "invincible")) cheats.push_back("invincible");
        if (IsTrue(*it, "speed_changed")) cheats.push_back("speed changed");
    }
    o.status = cheats.empty() ? Status::kVerified : Status::kMarked;
    if (!cheats.empty()) {
        std::string list;
        for (const auto& c : cheats) list += (list.empty() ? "" : ", ") + c;
        // Bounded a second time, because the prefix can push a reason that already fitted over the
        // limit.
        o.reason = Bounded("played with cheats (" + list + "); " + o.reason);
    }
    // Builds a new outcome, so the numbers and the mark are dropped; a verified or marked outcome
    // therefore has a score.
    if (!o.score) return Refuted("the verifier verified the demo without a score");
    return o;
}

}  // namespace board
