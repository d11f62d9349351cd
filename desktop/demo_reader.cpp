/*
 * Turns a demo's text into a DemoRead, or into a one-line refusal at the first thing wrong.
 * ReadDemoFile fetches the text under the size limit and hands it to ReadDemoText, which makes one
 * pass over the lines to check bounds, collect header facts, checkpoints and the end, and count
 * the turns a replay needs. Only after that pass are the key script and its loop rules parsed from
 * the same text. A caller must look at refusal before using the other fields.
 */
#include "desktop/demo_reader.h"

#include <charconv>
#include <string_view>

#include "desktop/demo_rules.h"
#include "platform/text_file.h"

namespace {

DemoRead Refused(std::string why) {
    // A fresh DemoRead, so nothing collected before the refusal reaches the caller.
    DemoRead read;
    read.refusal = std::move(why);
    return read;
}

std::string LineText(std::size_t number) { return "line " + std::to_string(number); }

// The first word of a line and what follows it.
std::string_view FirstWord(std::string_view line, std::string_view& rest) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(" \t");
    // The rest keeps its leading blank, which the next FirstWord skips, so calls can be chained
    // along a line. Both views point into the caller's text.
    rest = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    return line.substr(0, end);
}

// The whole text must be the number: "12x", an empty text and a value too large for T all fail.
// After a failure the value may still have been changed, as "12x" leaves 12 in it.
template <typename T>
bool bWholeNumber(std::string_view text, T& value) {
    const char* pEnd = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), pEnd, value);
    return !text.empty() && ec == std::errc{} && p == pEnd;
}

// How the replay's turns grow with the lines: `+S` waits S turns; stage
// frames climbing from the frame before take a turn each (a frame that is
// lower than the one before starts a stage of its own).
struct TurnCount {
    std::uint64_t turns = 0;
    std::uint64_t lastFrame = 0;
    void Frame(std::uint64_t frame) {
        // Frames 10, 14 and 3 add 10, 4 and 3 turns, 17 in all: the drop to 3 is counted from
        // zero.
        turns += frame >= lastFrame ? frame - lastFrame : frame;
        lastFrame = frame;
    }
};

}  // namespace

DemoRead ReadDemoText(const std::string& text) {
    if (text.size() > kMaxDemoBytes) return Refused("demo over " + plat::SizeText(kMaxDemoBytes));
    DemoRead read;
    TurnCount count;
    std::size_t number = 0;
    bool bHeader = true;  // the `#` lines at the top
    std::string_view line;
    for (std::size_t at = 0; plat::bNextLine(text, at, line);) {
        // Counted before anything is skipped, so blank lines use up the limit as well and the
        // numbers in refusals match the file.
        if (++number > kMaxDemoLines) return Refused("more than " + std::to_string(kMaxDemoLines) + " lines");
        if (number == 1 && line.substr(0, 13) != "# tyvok demo:") return Refused("not a demo: no header");
        if (line.size() > kMaxDemoLineBytes)
            return Refused(LineText(number) + " over " + std::to_string(kMaxDemoLineBytes) + " bytes");
        if (line.find('\0') != std::string_view::npos) return Refused(LineText(number) + " holds a NUL byte");
        std::string_view rest;
        const std::string_view word = FirstWord(line, rest);
        if (word.empty()) continue;
        if (word[0] != '#') {
            bHeader = false;
            // This `at` is the number on the line and hides the loop's own `at`, the offset into
            // the text, which must stay as bNextLine left it.
            std::uint64_t at = 0;
            if (word[0] == '@' && bWholeNumber(word.substr(1), at)) {
                if (at > kMaxDemoStageFrame)
                    return Refused(LineText(number) + ": stage frame " + std::to_string(at) +
                                   " is beyond what a stage holds");
                count.Frame(at);
            } else if (word[0] == '+' && bWholeNumber(word.substr(1), at)) {
                // Tested before it is added, so a huge wait cannot wrap the sum round to a small
                // one.
                if (at > kMaxDemoReplayTurns) return Refused(LineText(number) + ": a wait beyond what a stage holds");
                count.turns += at;
            } else if (bWholeNumber(word, at) && at > kMaxDemoStageFrame * 15) {
                return Refused(LineText(number) + ": a time beyond what a stage holds");
            }
            // The line itself costs a turn besides its wait or its frames, so "+5" adds 6.
            count.turns += 1;
            if (count.turns > kMaxDemoReplayTurns) return Refused(LineText(number) + ": the demo goes on beyond what a stage holds");
            continue;
        }
        if (const auto checkpoint = ParseCheckpointLine(line)) {
            if (checkpoint->frame > kMaxDemoStageFrame)
                return Refused(LineText(number) + ": stage frame " + std::to_string(checkpoint->frame) +
                               " is beyond what a stage holds");
            // Checkpoints move the count on too, so a long stretch without keys is still counted.
            count.Frame(checkpoint->frame);
            read.checkpoints.push_back(*checkpoint);
            continue;
        }
        if (line.substr(0, 6) == "# end:") {
            read.end = ParseEndLine(line);
            // The recorder also begins its closing line after a failed write with "# end:". A line
            // there that ParseEndLine does not accept refuses the whole demo, with its text as the
            // reason.
            if (!read.end)
                return Refused(LineText(number) + ": the recording did not end:" + std::string(line.substr(6)));
            if (read.end->stageFrame > kMaxDemoStageFrame)
                return Refused(LineText(number) + ": stage frame beyond what a stage holds");
            count.Frame(read.end->stageFrame);
            continue;
        }
        // Once a script line has been seen, later comments can no longer change the version, stage
        // or data files.
        if (!bHeader) continue;
        std::string_view value;
        const std::string_view key = FirstWord(rest, value);
        std::string_view after;
        const std::string_view first = FirstWord(value, after);
        if (key == "version" && !first.empty()) {
            read.version = std::string(first);
        } else if (key == "stage") {
            int stage = 0;
            // Only the form is tested here, not whether the game has such a stage. A malformed
            // number leaves the stage as it was.
            if (bWholeNumber(first, stage)) read.stage = stage;
        } else if (key == "data") {
            std::string_view more;
            const std::string_view kind = FirstWord(after, more);
            std::string_view tail;
            const std::string_view hex = FirstWord(more, tail);
            std::uint32_t crc = 0;
            const auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), crc, 16);
            // Eight hexadecimal digits always fit the 32 bits of crc. The file name is only
            // stored, never opened here.
            if (kind == "crc32" && hex.size() == 8 && ec == std::errc{} && p == hex.data() + hex.size())
                read.data.emplace_back(std::string(first), crc);
        }
    }
    if (number == 0) return Refused("not a demo: empty");
    if (!read.version || !read.stage || read.data.empty())
        return Refused("not a whole demo: its header (version, stage, data files) is missing");
    if (!read.end) return Refused("the recording did not end: no end line");
    std::string why;
    // Parsed last, so that events are made only for a text that has passed the limits above.
    auto events = plat::replay::ParseKeyScript(text, why);
    if (!events) return Refused(why);
    const auto rules = ScriptLoopRules(text, why);
    if (!rules) return Refused(why);
    read.events = std::move(*events);
    read.rules = *rules;
    // With "+5", "@10" and an end at frame 50, the count goes 6, 17, 57, and the replay may take
    // 357 turns.
    read.replayTurns = count.turns + kDemoEndDelayTurns;
    return read;
}

DemoRead ReadDemoFile(const std::string& path) {
    std::string text;
    std::string why;
    switch (plat::ReadTextFile(path, kMaxDemoBytes, text, why)) {
    case plat::TextFileResult::Read: return ReadDemoText(text);
    case plat::TextFileResult::Missing: return Refused("cannot read " + path + ": no such file");
    case plat::TextFileResult::Refused: break;
    }
    // Recognised by the wording of the reason, so that a file too large gets the same refusal as a
    // text too large. If that wording changes, the general message below is given instead.
    if (why.find("larger than") != std::string::npos) return Refused("demo over " + plat::SizeText(kMaxDemoBytes));
    return Refused("cannot read " + path + ": " + why);
}
