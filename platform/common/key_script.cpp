/*
 * Reads a key script line by line into events, in the order of the text. Each line is stripped of
 * its comment, split into words and matched against the three forms: lose, activate, or a key
 * going down or up. The first bad line ends the parse with no events and a message in error; on
 * success error is left untouched.
 */
#include "platform/common/key_script.h"

#include <charconv>
#include <sstream>

#include "platform/common/keys.h"

namespace plat::common {
namespace {

template <typename T>
bool bParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // The whole word must be the number: "12x" stops at the x and is refused, as is a value too
    // large for T.
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<std::vector<ScriptEvent>> ParseKeyScript(const std::string& text, std::string& error) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the text.
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto bad = [&](const char* why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        ScriptEvent e;
        const std::string& when = w[0];
        e.bAtFrame = when[0] == '@';
        // "@120" sets bAtFrame and at = 120; "120" gives the same number with bAtFrame false.
        if (!bParseNumber(e.bAtFrame ? when.substr(1) : when, e.at)) return bad("bad time");
        if (w.size() == 2 && w[1] == "lose") {
            e.kind = ScriptEvent::Kind::Lose;
        } else if (w.size() == 3 && w[1] == "activate" && (w[2] == "0" || w[2] == "1")) {
            e.kind = ScriptEvent::Kind::Activate;
            e.bDown = w[2] == "1";
        } else if (w.size() == 3 && iVirtKeyNamed(w[1]) != 0 && (w[2] == "down" || w[2] == "up")) {
            e.kind = ScriptEvent::Kind::Key;
            e.iVirtKey = iVirtKeyNamed(w[1]);
            e.bDown = w[2] == "down";
        } else {
            return bad("expected KEY down|up, activate 0|1 or lose");
        }
        events.push_back(e);
    }
    return events;
}

}  // namespace plat::common
