// The key script: the text form of what a run gets from outside, one event a
// line. The harness plays scripts written by hand; the game records its runs
// as scripts (demos) and plays them back.
//
//   TIME EVENT        # comment
//
// TIME is `MS` (milliseconds since start), `@N` (just before stage frame N's
// update) or `+S` (once S turns of the game's loop have run since the line
// above was applied; the lines below it wait until it has been). EVENT is
// `KEY down|up`, `activate 0|1`, `lose`, `close`, or, with `@N` only,
// `late [K]` (stage frames N to N+K-1 are late: updated, not drawn).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::replay {

struct ScriptEvent {
    enum class Kind { Key, Activate, Lose, Close, Late };
    bool bAtFrame = false;   // `@N`: at stage frame `at`, before its update
    bool bAfterTurns = false;  // `+S`: `at` turns of the loop after the line above
    std::uint64_t at = 0;    // else at `at` milliseconds
    Kind kind = Kind::Key;
    int iVirtKey = 0;        // Key: 0 for a key the game does not read (OTHER)
    bool bDown = false;      // Key: down or up; Activate: 1 or 0
    std::uint32_t count = 1;  // Late: how many frames from `at` on
};

// The script name of a virtual key the game reads ("OTHER" for 0), or null.
const char* pScriptKeyName(int iVirtKey);

// A script (or demo) is refused before anything is made for it when it is
// larger than this, or has more lines: the harness, the game's --playdemo and
// the browser's replay hold it to the same bounds.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxScriptLines = 1000000;

// Reads a script file (a regular file, at most kMaxScriptBytes); false with a
// reason when it cannot.
bool bReadKeyScriptFile(const std::string& path, std::string& text, std::string& error);

// Parses a script; on a bad line, returns nothing and sets `error` to
// "line N: why" (or why the whole script is refused). A UTF-8 byte-order
// mark at the start is skipped; "\n", "\r\n" and a lone "\r" end lines.
std::optional<std::vector<ScriptEvent>> ParseKeyScript(const std::string& text, std::string& error);
// One event as a script line, without the line break.
std::string FormatScriptEvent(const ScriptEvent& e);

}  // namespace plat::replay
