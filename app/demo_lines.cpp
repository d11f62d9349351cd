/*
 * Writes and reads back the two comment lines by which a demo states where its play stood. The
 * parsers walk a string_view from the front: each helper consumes what it recognises and leaves
 * the view at the next piece, so the fixed words and numbers must come in the order the writers
 * put them. A mismatch gives nothing, not a half-filled result.
 */
#include "app/demo_lines.h"

#include <charconv>
#include <cstdio>

namespace {

// A decimal number at the front of `text`, which moves past it.
template <typename T>
bool bTakeNumber(std::string_view& text, T& value, int base = 10) {
    const char* pEnd = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), pEnd, value, base);
    // from_chars skips no blanks and takes no plus sign, and a number too large for T is an error;
    // on failure both text and value stay as they were.
    if (ec != std::errc{} || p == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(p - text.data()));
    return true;
}

bool bTakeWord(std::string_view& text, std::string_view word) {
    // substr stops at the end of a shorter text, which then simply compares unequal.
    if (text.substr(0, word.size()) != word) return false;
    text.remove_prefix(word.size());
    return true;
}

}  // namespace

std::string StandingText(const DemoStanding& s) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(s.crc));
    return "score " + std::to_string(s.score) + ", lives " + std::to_string(s.lives) + ", objects " +
           std::to_string(s.objects) + ", frame " + crc;
}

std::string CheckpointLine(const DemoStanding& s) { return "# @" + std::to_string(s.frame) + " " + StandingText(s); }

std::optional<DemoStanding> ParseCheckpointLine(std::string_view line) {
    DemoStanding s;
    if (!bTakeWord(line, "# @") || !bTakeNumber(line, s.frame) || !bTakeWord(line, " score ") ||
        !bTakeNumber(line, s.score) || !bTakeWord(line, ", lives ") || !bTakeNumber(line, s.lives) ||
        !bTakeWord(line, ", objects ") || !bTakeNumber(line, s.objects) || !bTakeWord(line, ", frame "))
        return std::nullopt;
    // The base-16 read alone would accept fewer digits or capitals; exactly eight lowercase ones
    // are asked for, as %08x writes them.
    if (line.size() != 8) return std::nullopt;
    for (char c : line)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    if (!bTakeNumber(line, s.crc, 16)) return std::nullopt;
    return s;
}

std::string EndLine(const DemoEnd& end) {
    std::string line = "# end: score " + std::to_string(end.score) + ", stage_frame " + std::to_string(end.stageFrame);
    if (end.livesAtEnd) line += ", lives_at_end " + std::to_string(*end.livesAtEnd);
    else if (end.lives) line += ", lives " + std::to_string(*end.lives);
    if (end.bInvincible) line += ", invincible";
    if (end.bSpeedChanged) line += ", speed changed";
    return line;
}

std::optional<DemoEnd> ParseEndLine(std::string_view line) {
    DemoEnd end;
    if (!bTakeWord(line, "# end: score ") || !bTakeNumber(line, end.score) || !bTakeWord(line, ", stage_frame ") ||
        !bTakeNumber(line, end.stageFrame))
        return std::nullopt;
    long long lives = 0;
    if (bTakeWord(line, ", lives_at_end ")) {
        if (!bTakeNumber(line, lives)) return std::nullopt;
        end.livesAtEnd = lives;
    } else if (bTakeWord(line, ", lives ")) {
        if (!bTakeNumber(line, lives)) return std::nullopt;
        end.lives = lives;
    }
    if (bTakeWord(line, ", invincible")) end.bInvincible = true;
    if (bTakeWord(line, ", speed changed")) end.bSpeedChanged = true;
    // The marks are read in the order EndLine writes them: after ", speed changed, invincible" the
    // last mark is left over and the line is refused.
    if (!line.empty()) return std::nullopt;
    return end;
}
