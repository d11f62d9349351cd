/*
 * Converts key scripts between text and events, one event a line. Parsing checks the size and
 * counts the lines first, then goes over the text a second time to build the events, and gives up
 * at the first bad line. Formatting writes the same line form. Virtual key 0 stands for OTHER in
 * both directions, so a name that is not known needs a different answer.
 */
#include "platform/replay/key_script.h"

#include <sstream>

#include "platform/common/keys.h"
#include "platform/text_file.h"
#include "util/parse.h"

namespace plat::replay {
namespace {

using util::bParseNumber;

// OTHER stands for every key the game does not read: its key-down message
// still reaches the window's key handler.
constexpr const char* kOtherKey = "OTHER";

// The virtual key of a name (0 for OTHER), or -1.
int iKeyNamed(const std::string& name) {
    if (name == kOtherKey) return 0;
    // The lookup's 0 means not found here, but 0 is already OTHER's key, so an unknown name
    // becomes -1.
    const int vk = common::iVirtKeyNamed(name);
    return vk != 0 ? vk : -1;
}

// The word must not be empty, which holds for words split at white space. "@120" gives frame 120,
// "+3" three turns and "1500" plain milliseconds.
bool bParseTime(const std::string& word, ScriptEvent& e) {
    e.bAtFrame = word[0] == '@';
    e.bAfterTurns = word[0] == '+';
    return bParseNumber(e.bAtFrame || e.bAfterTurns ? word.substr(1) : word, e.at);
}

}  // namespace

const char* pScriptKeyName(int iVirtKey) {
    if (iVirtKey == 0) return kOtherKey;
    for (const common::GameKey& k : common::GameKeys())
        if (k.iVirtKey == iVirtKey) return k.pName;
    return nullptr;
}

bool bReadKeyScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::string why;
    switch (ReadTextFile(path, kMaxScriptBytes, text, why)) {
    case TextFileResult::Read: return true;
    case TextFileResult::Missing: error = "cannot read " + path + ": no such file"; return false;
    case TextFileResult::Refused: error = "cannot read " + path + ": " + why; return false;
    }
    return false;
}

std::optional<std::vector<ScriptEvent>> ParseKeyScript(const std::string& text, std::string& error) {
    // Tested here as well as on reading a file, because the text may come from elsewhere.
    if (text.size() > kMaxScriptBytes) {
        error = "larger than " + SizeText(kMaxScriptBytes) + ", not read";
        return std::nullopt;
    }
    std::size_t lines = 0;
    std::string_view view;
    for (std::size_t at = 0; bNextLine(text, at, view);)
        if (++lines > kMaxScriptLines) {
            error = "more than " + std::to_string(kMaxScriptLines) + " lines, not read";
            return std::nullopt;
        }
    std::vector<ScriptEvent> events;
    int number = 0;
    for (std::size_t at = 0; bNextLine(text, at, view);) {
        // Counts every line, blank ones included, so that the number in an error matches what an
        // editor shows.
        ++number;
        std::string line(view);
        // A comment may start right after a word: "100 UP down#x" is read as "100 UP down".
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
        if (!bParseTime(w[0], e)) return bad("bad time");
        // Looked up only when there are three words; the -1 otherwise keeps the key branch below
        // from matching.
        const int vk = w.size() == 3 ? iKeyNamed(w[1]) : -1;
        if (w.size() == 2 && w[1] == "lose") {
            e.kind = ScriptEvent::Kind::Lose;
        } else if (w.size() == 2 && w[1] == "close") {
            e.kind = ScriptEvent::Kind::Close;
        } else if (w.size() == 3 && w[1] == "activate" && (w[2] == "0" || w[2] == "1")) {
            e.kind = ScriptEvent::Kind::Activate;
            e.bDown = w[2] == "1";
        } else if (vk >= 0 && (w[2] == "down" || w[2] == "up")) {
            e.kind = ScriptEvent::Kind::Key;
            e.iVirtKey = vk;
            e.bDown = w[2] == "down";
        } else if ((w.size() == 2 || w.size() == 3) && w[1] == "late") {
            if (!e.bAtFrame) return bad("late needs a stage frame (@N)");
            e.kind = ScriptEvent::Kind::Late;
            // Without K the count stays 1. "@40 late 3" covers frames 40, 41 and 42; a count of 0
            // would cover none and is refused.
            if (w.size() == 3 && (!bParseNumber(w[2], e.count) || e.count == 0)) return bad("bad count of late frames");
        } else {
            return bad("expected KEY down|up, activate 0|1, lose, close or late [K]");
        }
        events.push_back(e);
    }
    return events;
}

std::string FormatScriptEvent(const ScriptEvent& e) {
    // Parsing sets at most one of the two flags; with neither, the time is in milliseconds and has
    // no sign before it.
    std::string line = e.bAtFrame ? "@" : e.bAfterTurns ? "+" : "";
    line += std::to_string(e.at) + " ";
    switch (e.kind) {
    case ScriptEvent::Kind::Key: {
        const char* pName = pScriptKeyName(e.iVirtKey);
        // A key that is not in the game's table is written as OTHER, which keeps the line readable
        // by the parser.
        line += std::string(pName != nullptr ? pName : "OTHER") + (e.bDown ? " down" : " up");
        break;
    }
    case ScriptEvent::Kind::Activate: line += e.bDown ? "activate 1" : "activate 0"; break;
    case ScriptEvent::Kind::Lose: line += "lose"; break;
    case ScriptEvent::Kind::Close: line += "close"; break;
    // A count of 1 is left out, as it is what the parser assumes.
    case ScriptEvent::Kind::Late: line += e.count == 1 ? "late" : "late " + std::to_string(e.count); break;
    }
    return line;
}

}  // namespace plat::replay
