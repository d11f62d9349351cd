/*
 * Turns the text of a settings file into a Settings and back, by way of one table that holds for
 * each setting its name, its comment and the functions that parse, format and compare it.
 * ReadSettings takes a file's lines through the table, starting from the defaults; StoreSettings
 * goes the other way, rewriting the lines of settings that changed and adding those the file
 * lacks. An entry's position in the table is also its index in the arrays these functions keep
 * beside it. The table is built once and not altered afterwards, so pointers into it stay valid.
 */
#include "desktop/settings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// On a value it cannot read, Parse says what it expected (made only then:
// every line's value is parsed) and leaves the setting as it was.
struct Entry {
    SettingInfo info;
    std::function<bool(std::string_view value, Settings& s, std::string& expected)> parse;
    std::function<std::string(const Settings& s)> format;
    // Whether two settings' values are written the same (without writing them).
    std::function<bool(const Settings& a, const Settings& b)> same;
};

// Matches exact lower-case words, so "Yes" is refused. On a refusal out keeps its value, which the
// entries rely on because they pass the setting itself. The comma in the return assigns first and
// then yields true.
bool bParseBool(std::string_view v, bool& out) {
    for (const char* yes : {"yes", "true", "on", "1"})
        if (v == yes) return out = true, true;
    for (const char* no : {"no", "false", "off", "0"})
        if (v == no) return out = false, true;
    return false;
}

std::string YesNo(bool b) { return b ? "yes" : "no"; }

// auto is tried first because bParseBool does not know it. The switch words work here too: "yes"
// reads as On, though VSyncText writes it back as "on".
std::optional<plat::VSync> ParseVSync(std::string_view v) {
    if (v == "auto") return plat::VSync::Auto;
    bool b = false;
    if (bParseBool(v, b)) return b ? plat::VSync::On : plat::VSync::Off;
    return std::nullopt;
}

std::string VSyncText(plat::VSync mode) {
    return mode == plat::VSync::Auto ? "auto" : mode == plat::VSync::On ? "on" : "off";
}

// Takes digits alone: a sign, a space or a point is refused. The limit of six characters keeps n
// at 999999 or less, so the multiplication cannot overflow an int; it counts leading zeros too, so
// "000080" reads as 80 while "0000080" is refused. out is written only after the range check has
// passed.
bool bParseNumber(std::string_view v, int lo, int hi, int& out) {
    if (v.empty() || v.size() > 6) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi) return false;
    out = n;
    return true;
}

// Makes the entry of an on/off setting. The pointer to the member picks the field, so the same
// three functions serve every bool in Settings. expected is filled in even when the value reads;
// callers look at it only after a failure.
Entry BoolEntry(const char* name, std::vector<std::string> comment, bool Settings::*field) {
    return {{name, std::move(comment)},
            [field](std::string_view v, Settings& s, std::string& expected) {
                expected = "yes or no";
                return bParseBool(v, s.*field);
            },
            [field](const Settings& s) { return YesNo(s.*field); },
            [field](const Settings& a, const Settings& b) { return a.*field == b.*field; }};
}

// Makes the entry of a whole number from lo to hi, both included. The limits serve the check and
// the message alike: with 1 and 8, the value "9" is refused with "a whole number from 1 to 8" and
// the field keeps what it had.
Entry NumberEntry(const char* name, std::vector<std::string> comment, int Settings::*field, int lo, int hi) {
    return {{name, std::move(comment)},
            [field, lo, hi](std::string_view v, Settings& s, std::string& expected) {
                if (bParseNumber(v, lo, hi, s.*field)) return true;
                expected = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            },
            [field](const Settings& s) { return std::to_string(s.*field); },
            [field](const Settings& a, const Settings& b) { return a.*field == b.*field; }};
}

// Makes the key or the gamepad entry of one action, named key_ or pad_ followed by the action's
// name. The action's enum value is the index into bindings.keys and bindings.pad, so both must
// have a place for every action. The long explanation of the names goes with Up alone; the other
// actions carry just their help line.
Entry BindingEntry(const plat::ActionInfo& action, bool bPad) {
    const std::size_t i = static_cast<std::size_t>(action.action);
    std::string name = std::string(bPad ? "pad_" : "key_") + action.pName;
    std::vector<std::string> comment;
    if (!bPad && action.action == plat::Action::Up)
        comment = {"", "Keys: one or more key names, separated by commas, as the keyboard labels",
                   "them: A to Z, 0 to 9, F1 to F24, Up, Down, Left, Right, Space, Return,",
                   "Escape, Tab, Backspace, Left Ctrl, Right Ctrl, Left Shift, Right Shift,",
                   "Left Alt, Right Alt, Keypad 0 to Keypad 9, Keypad +, Keypad -, Keypad Enter,",
                   "Insert, Delete, Home, End, PageUp, PageDown, Comma, or any other character",
                   "a key types (=, +, -, [, ...). Empty: no key.", action.pHelp};
    else if (bPad && action.action == plat::Action::Up)
        comment = {"", "Gamepad: one or more of a, b, x, y, back, guide, start, leftstick,",
                   "rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright,",
                   "lefttrigger, righttrigger, misc1, paddle1 to paddle4, touchpad, and the",
                   "sticks pushed: leftx-, leftx+, lefty-, lefty+, rightx-, rightx+, righty-,",
                   "righty+ (x- left, y- up). Empty: no input.", action.pHelp};
    else
        comment = {action.pHelp};
    return {{name, std::move(comment)},
            [i, bPad](std::string_view v, Settings& s, std::string& expected) {
                // The list is built aside and moved in only when every name is known, so one wrong
                // name among several leaves the whole old binding in place.
                std::vector<std::string> names;
                std::string unknown;
                if (plat::bParseKeyList(v, bPad, names, unknown)) {
                    (bPad ? s.bindings.pad : s.bindings.keys)[i] = std::move(names);
                    return true;
                }
                expected = bPad ? "gamepad inputs such as a, start, dpup, righttrigger, leftx- (not \"" + unknown +
                                      "\")"
                                : "key names such as Z, Space, Left Ctrl, Keypad +, F1 (not \"" + unknown + "\")";
                return false;
            },
            [i, bPad](const Settings& s) { return plat::FormatKeyList((bPad ? s.bindings.pad : s.bindings.keys)[i]); },
            [i, bPad](const Settings& a, const Settings& b) {
                const std::vector<std::string>& x = (bPad ? a.bindings.pad : a.bindings.keys)[i];
                const std::vector<std::string>& y = (bPad ? b.bindings.pad : b.bindings.keys)[i];
                // Lists that differ are still the same when written alike.
                return x == y || plat::FormatKeyList(x) == plat::FormatKeyList(y);
            }};
}

// The order of the push_back calls is the order of SettingTable and of the lines in a new file. A
// setting added here is thereby read, compared and stored, with no other list in this code to
// extend.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        e.push_back(BoolEntry("fullscreen",
                              {"The whole screen (yes) or a window (no). Alt+Enter switches and is kept."},
                              &Settings::bFullscreen));
        e.push_back(NumberEntry("scale", {"", "The window in multiples of 640 x 480, 1 to 8, when no size is kept."},
                                &Settings::iScale, 1, 8));
        // Written out by hand because one line of text stands for two fields.
        e.push_back({{"window_size",
                      {"", "The window's size, WIDTHxHEIGHT (kept when the window is resized), or auto:",
                       "from the scale."}},
                     [](std::string_view v, Settings& s, std::string& expected) {
                         if (v == "auto") {
                             // Width and height of 0 stand for auto.
                             s.iWindowWidth = s.iWindowHeight = 0;
                             return true;
                         }
                         // Splits at the first x: "1280x960" gives "1280" and "960". In
                         // "1280x960x2" the second part is "960x2", which fails as a number.
                         const std::size_t x = v.find('x');
                         // Both numbers are read into locals first, so a good width with a bad
                         // height does not leave the setting half changed.
                         int w = 0, h = 0;
                         if (x == std::string_view::npos || !bParseNumber(v.substr(0, x), kMinWindowWidth, 16384, w) ||
                             !bParseNumber(v.substr(x + 1), kMinWindowHeight, 16384, h)) {
                             expected = "WIDTHxHEIGHT (such as 1280x960, at least 320x240) or auto";
                             return false;
                         }
                         s.iWindowWidth = w;
                         s.iWindowHeight = h;
                         return true;
                     },
                     [](const Settings& s) {
                         if (s.iWindowWidth <= 0 || s.iWindowHeight <= 0) return std::string("auto");
                         return std::to_string(s.iWindowWidth) + "x" + std::to_string(s.iWindowHeight);
                     },
                     [](const Settings& a, const Settings& b) {
                         // Compared the way the size is written: with either side at 0 or below
                         // the text is "auto", so two such settings are the same whatever their
                         // other side holds.
                         const bool bAutoA = a.iWindowWidth <= 0 || a.iWindowHeight <= 0;
                         const bool bAutoB = b.iWindowWidth <= 0 || b.iWindowHeight <= 0;
                         if (bAutoA || bAutoB) return bAutoA == bAutoB;
                         return a.iWindowWidth == b.iWindowWidth && a.iWindowHeight == b.iWindowHeight;
                     }});
        e.push_back(BoolEntry("smooth_scaling",
                              {"", "Fill the screen or window: the picture is enlarged by the largest whole",
                               "multiple pixel for pixel, then smoothly to fill the rest (yes), or by the",
                               "whole multiple only, with a black border (no)."},
                              &Settings::bSmoothScaling));
        e.push_back(BoolEntry("grab_keyboard",
                              {"", "On the whole screen, hold the keyboard so that the desktop does not take",
                               "the game's key combinations (Alt+F4 still closes the game)."},
                              &Settings::bGrabKeyboard));
        e.push_back({{"vsync",
                      {"", "Wait for the display's refresh before a frame is shown, without tearing (on),",
                       "or not (off); auto: on where the renderer has a real vertical sync."}},
                     [](std::string_view v, Settings& s, std::string& expected) {
                         if (const std::optional<plat::VSync> mode = ParseVSync(v)) {
                             s.vsync = *mode;
                             return true;
                         }
                         expected = "auto, on or off";
                         return false;
                     },
                     [](const Settings& s) { return VSyncText(s.vsync); },
                     [](const Settings& a, const Settings& b) { return a.vsync == b.vsync; }});
        e.push_back(NumberEntry("sfx_volume", {"", "The sound effects' volume, 0 (silent) to 100."},
                                &Settings::iSfxVolume, 0, kMaxVolume));
        e.push_back(NumberEntry("music_volume", {"", "The music's volume, 0 (silent) to 100."},
                                &Settings::iMusicVolume, 0, kMaxVolume));
        e.push_back({{"soundfont",
                      {"", "The General MIDI soundfont (.sf2 or .sf3) for the music; empty: the first",
                       "found on the system."}},
                     [](std::string_view v, Settings& s, std::string&) {
                         // Any text is accepted, an empty one too, so this parse has no failure to
                         // explain and leaves expected unnamed.
                         s.soundfont.assign(v);
                         return true;
                     },
                     [](const Settings& s) { return s.soundfont; },
                     [](const Settings& a, const Settings& b) { return a.soundfont == b.soundfont; }});
        e.push_back(BoolEntry("record",
                              {"", "Keep every play as a demo in $XDG_DATA_HOME/tyvok/demos (the last 20 and",
                               "the 10 best of each stage; tyvok --scores lists them)."},
                              &Settings::bRecord));
        e.push_back({{"board",
                      {"", "The score board that --submit sends a demo to (https://...); empty: none.",
                       "Nothing is sent unless you ask with --submit."}},
                     [](std::string_view v, Settings& s, std::string& expected) {
                         // Only the start of the address is looked at, in lower case; the rest is
                         // stored as typed. An empty value passes and means no board.
                         if (!v.empty() && !v.starts_with("http://") && !v.starts_with("https://")) {
                             expected = "an address that starts with https:// or http://, or nothing";
                             return false;
                         }
                         s.board.assign(v);
                         return true;
                     },
                     [](const Settings& s) { return s.board; },
                     [](const Settings& a, const Settings& b) { return a.board == b.board; }});
        e.push_back({{"name", {"", "Your name on the score board, 1 to 24 characters."}},
                     [](std::string_view v, Settings& s, std::string&) {
                         s.playerName.assign(v);
                         return true;
                     },
                     [](const Settings& s) { return s.playerName; },
                     [](const Settings& a, const Settings& b) { return a.playerName == b.playerName; }});
        // Two passes, so that all the keys stand together in the file, followed by all the gamepad
        // inputs.
        for (const plat::ActionInfo& a : plat::Actions()) e.push_back(BindingEntry(a, false));
        for (const plat::ActionInfo& a : plat::Actions()) e.push_back(BindingEntry(a, true));
        return e;
    }();
    return entries;
}

// Looked up for every line a file has: a table, not a walk through the entries.
const Entry* pFind(std::string_view name) {
    // The keys are views of the names inside Entries(), and the values point at its elements. Both
    // hold because that vector is complete before this map is made and does not change afterwards.
    static const std::unordered_map<std::string_view, const Entry*> byName = [] {
        std::unordered_map<std::string_view, const Entry*> m;
        for (const Entry& e : Entries()) m.emplace(e.info.name, &e);
        return m;
    }();
    const auto it = byName.find(name);
    return it != byName.end() ? it->second : nullptr;
}

}  // namespace

// The names and comments of the entries without their functions, copied once and in the same
// order.
const std::vector<SettingInfo>& SettingTable() {
    static const std::vector<SettingInfo> table = [] {
        std::vector<SettingInfo> t;
        for (const Entry& e : Entries()) t.push_back(e.info);
        return t;
    }();
    return table;
}

// Applies the lines from top to bottom to a Settings that starts at its defaults, so a later
// readable value replaces an earlier one. No line stops the reading: one that is faulty, unknown
// or out of range is reported with the file's name and its line number, and the next is taken.
Settings ReadSettings(const SettingsFile& file, const std::string& fileName, std::vector<std::string>& reports,
                      std::size_t maxReports, std::size_t* pMore) {
    Settings s;
    // Counts this call's reports only, so reports already in the vector do not use up maxReports.
    // Those beyond the limit are added to *pMore, which is not set to 0 here.
    std::size_t added = 0;
    // Made only when kept: a file of a million bad lines costs no million reports.
    auto report = [&](int number, auto&& make) {
        if (added < maxReports) {
            reports.push_back(fileName + ":" + std::to_string(number) + ": " + make());
            ++added;
        } else if (pMore != nullptr) {
            ++*pMore;
        }
    };
    // One number per entry: 0 while no line has named it, then the line that first did, and -1
    // once a repetition has been reported.
    std::vector<int> firstLine(Entries().size(), 0);
    int number = 0;
    for (const SettingsFile::Line& line : file.Lines()) {
        // Counted before any line is skipped, so that the numbers match the lines of the file.
        ++number;
        if (line.bFaulty) {
            report(number, [] { return std::string("expected \"setting = value\" or a \"#\" comment"); });
            continue;
        }
        if (line.key.empty()) continue;
        const Entry* pEntry = pFind(line.key);
        if (pEntry == nullptr) {
            report(number, [&] { return "unknown setting \"" + std::string(line.key) + "\""; });
            continue;
        }
        // pFind returns a pointer into the vector behind Entries(), so the difference is the
        // entry's index.
        int& first = firstLine[static_cast<std::size_t>(pEntry - Entries().data())];
        if (first == 0) {
            first = number;
        } else if (first > 0) {
            report(number, [&] {
                return std::string(line.key) + " is set again (first on line " + std::to_string(first) +
                       "): the last line that can be read counts";
            });
            first = -1;  // named once
        }
        std::string expected;
        // Each parse writes its setting only when the value reads whole.
        if (!pEntry->parse(line.value, s, expected)) {
            // Taken from s as it stands, so it names an earlier line's value or the default: after
            // "scale = 3", the line "scale = 9" is reported as keeping 3.
            const std::string kept = pEntry->format(s);
            report(number, [&] {
                return std::string(line.key) + ": expected " + expected + "; keeping " + (kept.empty() ? "none" : kept);
            });
        }
    }
    return s;
}

namespace {

// For every entry, in the table's order, the line TakenLine names; with
// pRead, only for the entries it marks (the others: the last line naming
// them, no value read).
std::vector<int> TakenLines(const SettingsFile& file, const std::vector<bool>* pRead = nullptr) {
    std::vector<int> taken(Entries().size(), 0), named(Entries().size(), 0);
    std::optional<Settings> scratch;  // only whether a value reads counts; made when a value is read
    int number = 0;
    for (const SettingsFile::Line& line : file.Lines()) {
        ++number;
        if (line.key.empty()) continue;
        const Entry* pEntry = pFind(line.key);
        if (pEntry == nullptr) continue;
        const std::size_t k = static_cast<std::size_t>(pEntry - Entries().data());
        named[k] = number;
        if (pRead != nullptr && !(*pRead)[k]) continue;
        std::string expected;
        if (!scratch) scratch.emplace();
        if (pEntry->parse(line.value, *scratch, expected)) taken[k] = number;
    }
    for (std::size_t k = 0; k < taken.size(); ++k)
        if (taken[k] == 0) taken[k] = named[k];
    return taken;
}

}  // namespace

// Goes through the whole file for one answer. A name the table does not know is left to the file's
// own search.
int TakenLine(const SettingsFile& file, const std::string& name) {
    const Entry* pEntry = pFind(name);
    if (pEntry == nullptr) return file.LineOf(name);
    return TakenLines(file)[static_cast<std::size_t>(pEntry - Entries().data())];
}

// An unknown name gives an empty text, which looks the same as a known setting whose value is
// empty, such as soundfont.
std::string SettingText(const Settings& settings, const std::string& name) {
    const Entry* pEntry = pFind(name);
    return pEntry != nullptr ? pEntry->format(settings) : "";
}

// A line whose setting did not change stays as it was typed, even when its value cannot be read.
// Settings that no line names are added although unchanged, so a file that lacks some gains them
// with their comments.
void StoreSettings(const Settings& now, const Settings& before, SettingsFile& file) {
    const std::vector<Entry>& entries = Entries();
    // Values are read only for the settings that changed: the others need no
    // line but the last that names them, and none when no line does.
    // A value is written out only where a line takes it.
    std::vector<bool> bChanged(entries.size(), false);
    for (std::size_t k = 0; k < entries.size(); ++k) bChanged[k] = !entries[k].same(now, before);
    // A changed setting is written to the line that took effect when the file was read. Were it
    // written to an earlier line instead, a later readable one would win at the next start and the
    // change would be lost.
    const std::vector<int> taken = TakenLines(file, &bChanged);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        // No line names it (TakenLines saw every line): added without a search.
        if (taken[k] == 0) file.Add(e.info.name, e.format(now), e.info.comment);
        else if (bChanged[k]) file.Set(e.info.name, e.format(now), e.info.comment, taken[k]);
    }
}

SettingsFile NewSettingsFile(const Settings& settings) {
    SettingsFile file = SettingsFile::Parse(
        "# tyvok's settings, read at every start. Options on the command line win for\n"
        "# one run. The game writes back what changes while it runs (the whole screen\n"
        "# or a window, the window's size) and keeps these comments and any of yours;\n"
        "# a \"#\" starts a comment only at the start of a line.\n"
        "\n");
    // The same settings on both sides mean that nothing counts as changed; but the text above
    // names no setting, so each one is added, in the table's order.
    StoreSettings(settings, settings, file);
    return file;
}

std::string DefaultSettingsPath(const char* pXdgConfigHome, const char* pHome) {
    namespace fs = std::filesystem;
    fs::path base;
    // A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME: with HOME at /home/u
    // the result is /home/u/.config/tyvok/tyvok.cfg. When neither can be used the path is empty,
    // which TyvokMain takes to mean that no settings are kept.
    if (pXdgConfigHome != nullptr && fs::path(pXdgConfigHome).is_absolute()) base = pXdgConfigHome;
    else if (pHome != nullptr && *pHome != '\0') base = fs::path(pHome) / ".config";
    else return "";
    return (base / "tyvok" / "tyvok.cfg").string();
}
