/*
 * Turns the argument list into a CommandLine by way of one table, whose entries hold an option's
 * name, value, help text and the function that applies it. ParseCommandLine looks each argument up
 * there and runs its function on a ParseState; HelpText prints from the same table, so a new entry
 * is both parsed and listed. The first bad argument ends the parse with a reason, and a request
 * for help or the version ends it at that point too. What depends on several options is settled
 * after the last argument.
 */
#include "desktop/options.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "desktop/kept_plays.h"
#include "platform/options/key_bindings.h"

namespace {

// The parse's working state: the mode is settled at the end, since --scale
// alone asks for a window but gives way to an explicit --fullscreen.
struct ParseState {
    CommandLine options;
    // Empty until --window or --fullscreen is given; the later of the two wins.
    std::optional<bool> windowed;
    // Kept apart from `windowed`, so that --fullscreen beats --scale in either order.
    bool bScaleGiven = false;
};

// On a bad value, says what the value should be.
using ApplyFn = bool (*)(ParseState&, const std::string& value, std::string& reason);

// A null info.pValue marks an option that takes no value; its function is then called with an
// empty string.
struct OptionEntry {
    OptionInfo info;
    ApplyFn apply;  // null for --help and --version
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Takes digits only, without sign or space. The limit of three characters keeps n at 999 or less,
// so it cannot overflow, and also refuses 0005. `out` is untouched on failure.
bool bParseNumber(const std::string& value, int lo, int hi, int& out) {
    if (value.empty() || value.size() > 3) return false;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi) return false;
    out = n;
    return true;
}

bool bParseScale(const std::string& value, int& scale) { return bParseNumber(value, 1, kMaxScale, scale); }

// The error text is the tail of a longer message: --sfx-volume=101 ends as "bad value '101' for
// '--sfx-volume': a whole number from 0 to 100".
bool bParseVolume(const std::string& value, int& volume, std::string& error) {
    if (bParseNumber(value, 0, 100, volume)) return true;
    error = "a whole number from 0 to 100";
    return false;
}

// Built at the first call and kept until the program ends, so the pointers pFind returns stay
// valid. The order here is the order of the help text. The functions are plain pointers and cannot
// capture, so whatever they change has to be in ParseState.
const std::vector<OptionEntry>& Entries() {
    static const std::vector<OptionEntry> entries = {
        {{"window", nullptr, "play in a window"},
         [](ParseState& s, const std::string&, std::string&) {
             s.windowed = true;
             return true;
         }},
        {{"fullscreen", nullptr, "play on the whole screen (the default)"},
         [](ParseState& s, const std::string&, std::string&) {
             s.windowed = false;
             return true;
         }},
        {{"scale", "N", "a window of N x 640 by N x 480, N from 1 to 8"},
         [](ParseState& s, const std::string& value, std::string& error) {
             if (!bParseScale(value, s.options.video.iScale)) {
                 // The limit is written out here and in the help line above; both have to follow
                 // kMaxScale.
                 error = "a whole number from 1 to 8";
                 return false;
             }
             s.bScaleGiven = true;
             return true;
         }},
        {{"vsync", nullptr, "wait for the display's refresh before a frame is shown"},
         [](ParseState& s, const std::string&, std::string&) {
             s.options.video.vsync = plat::VSync::On;
             // Set by both vsync options, so that a value asked for can be told from the default.
             s.options.bVSyncGiven = true;
             return true;
         }},
        {{"no-vsync", nullptr, "show each frame at its time without waiting for the refresh"},
         [](ParseState& s, const std::string&, std::string&) {
             s.options.video.vsync = plat::VSync::Off;
             s.options.bVSyncGiven = true;
             return true;
         }},
        {{"stage", "N", "start the game's stage N (1 or 2) instead of the first"},
         [](ParseState& s, const std::string& value, std::string& error) {
             if (!bParseNumber(value, 1, kLastStage, s.options.iStage)) {
                 // Written out like the help line above; both have to follow kLastStage.
                 error = "1 or 2";
                 return false;
             }
             return true;
         }},
        {{"sfx-volume", "N", "the sound effects' volume, 0 to 100"},
         [](ParseState& s, const std::string& value, std::string& error) {
             return bParseVolume(value, s.options.iSfxVolume, error);
         }},
        {{"music-volume", "N", "the music's volume, 0 to 100"},
         [](ParseState& s, const std::string& value, std::string& error) {
             return bParseVolume(value, s.options.iMusicVolume, error);
         }},
        {{"nosound", nullptr, "no sound effects and no music"},
         [](ParseState& s, const std::string&, std::string&) {
             // The same two flags as --nosfx and --nomusic set, so those two together equal this
             // option. No option clears them again.
             s.options.audio.bNoEffects = true;
             s.options.audio.bNoMusic = true;
             return true;
         }},
        {{"nosfx", nullptr, "no sound effects"},
         [](ParseState& s, const std::string&, std::string&) {
             s.options.audio.bNoEffects = true;
             return true;
         }},
        {{"nomusic", nullptr, "no music"},
         [](ParseState& s, const std::string&, std::string&) {
             s.options.audio.bNoMusic = true;
             return true;
         }},
        {{"soundfont", "FILE", "the General MIDI soundfont to try first"},
         [](ParseState& s, const std::string& value, std::string& error) {
             std::error_code ec;
             // With `ec` a path that cannot be examined counts as no file instead of throwing.
             if (value.empty() || !std::filesystem::is_regular_file(value, ec)) {
                 error = "no such file";
                 return false;
             }
             // Made absolute now: the game changes into its data folder before the music starts.
             s.options.audio.soundfont = std::filesystem::absolute(value, ec).lexically_normal().string();
             return true;
         }},
        {{"data-dir", "DIR", "the folder that holds the game's data"},
         [](ParseState& s, const std::string& value, std::string& error) {
             if (value.empty()) {
                 error = "a folder name";
                 return false;
             }
             // Kept as written, unlike the file options: a relative name stays relative, so it has
             // to be used before the program changes folder. Whether the folder exists is not
             // checked here.
             s.options.dataDir = value;
             return true;
         }},
        {{"config", "FILE", "the settings file to read and write"},
         [](ParseState& s, const std::string& value, std::string& error) {
             // Only an empty name is refused; the file need not exist, as the first run writes it.
             if (value.empty()) {
                 error = "a file name";
                 return false;
             }
             // Made absolute now, as the game changes folder before it writes the file back.
             std::error_code ec;
             // lexically_normal resolves dots by text alone, without following links: from /tmp,
             // ../a.cfg becomes /a.cfg.
             s.options.configFile = std::filesystem::absolute(value, ec).lexically_normal().string();
             return true;
         }},
        {{"stats", "FILE", "write frame timing and resources to FILE at the end"},
         [](ParseState& s, const std::string& value, std::string& error) {
             if (value.empty()) {
                 error = "a file name";
                 return false;
             }
             // Made absolute now, as the game changes into its data folder.
             std::error_code ec;
             s.options.statsFile = std::filesystem::absolute(value, ec).lexically_normal().string();
             return true;
         }},
        {{"record", "FILE", "write the run to FILE as a demo"},
         [](ParseState& s, const std::string& value, std::string& error) {
             if (value.empty()) {
                 error = "a file name";
                 return false;
             }
             // Absolute now: the game changes into its data folder before it starts.
             std::error_code ec;
             s.options.recordFile = std::filesystem::absolute(value, ec).lexically_normal().string();
             return true;
         }},
        {{"playdemo", "FILE", "play the demo FILE (best, best:N, last: a kept play)"},
         [](ParseState& s, const std::string& value, std::string& error) {
             // Tested before the file system, so a file that is itself called best or last is
             // reached only with a path, as in ./last.
             if (bKeptPlayWord(value)) {
                 s.options.playDemoFile = value;  // found in the kept plays once the folder is known
                 return true;
             }
             std::error_code ec;
             if (value.empty() || !std::filesystem::is_regular_file(value, ec)) {
                 error = "no such file";
                 return false;
             }
             s.options.playDemoFile = std::filesystem::absolute(value, ec).lexically_normal().string();
             return true;
         }},
        {{"force", nullptr, "play a demo recorded with other data files all the same"},
         [](ParseState& s, const std::string&, std::string&) {
             s.options.bForce = true;
             return true;
         }},
        {{"scores", nullptr, "list the best kept plays of each stage and exit"},
         [](ParseState& s, const std::string&, std::string&) {
             s.options.bScores = true;
             return true;
         }},
        {{"help", nullptr, "show this help and exit"}, nullptr},
        {{"version", nullptr, "show the version and exit"}, nullptr},
    };
    return entries;
}

// Matches whole names only: no abbreviations, and case counts. Null for an unknown name.
const OptionEntry* pFind(const std::string& name) {
    for (const OptionEntry& e : Entries())
        if (name == e.info.pName) return &e;
    return nullptr;
}

// The options keep their defaults here, so nothing taken from earlier arguments reaches the caller
// after a failure.
ParsedCommandLine Failed(std::string error) {
    ParsedCommandLine result;
    result.action = CommandAction::Fail;
    result.error = std::move(error);
    return result;
}

}  // namespace

// Copies out the describing half of each entry, since OptionEntry and its functions are private to
// this file.
const std::vector<OptionInfo>& OptionTable() {
    static const std::vector<OptionInfo> table = [] {
        std::vector<OptionInfo> t;
        for (const OptionEntry& e : Entries()) t.push_back(e.info);
        return t;
    }();
    return table;
}

// `args` must not hold the program's own name, as args[0] is already parsed as an option. When an
// option with a value is repeated, the last value wins.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParseState state;
    bool bOptionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The size test comes before arg[0] and also covers arg[1] below. It refuses an empty
        // argument and a lone dash. Plain arguments do not exist here, so "--" can only come last.
        if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') return Failed("unexpected argument " + Quoted(arg));
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        // These short forms are not in the table and so not in the help text. What follows them is
        // not read, but a bad argument before them has already failed.
        if (arg == "-h" || arg == "-?") {
            ParsedCommandLine help;
            help.action = CommandAction::Help;
            return help;
        }
        // "--name", "-name", either with "=value".
        const std::size_t dashes = arg[1] == '-' ? 2 : 1;
        // Only the first equals sign splits, so a file name may hold others. "-scale=2" gives
        // `written` "-scale", `name` "scale" and the value "2". Without a sign `eq` is npos, and
        // substr then takes the whole argument.
        const std::size_t eq = arg.find('=');
        const std::string written = arg.substr(0, eq);
        const std::string name = written.substr(dashes);
        const OptionEntry* pEntry = pFind(name);
        if (pEntry == nullptr) return Failed("unknown option " + Quoted(written));
        if (pEntry->apply == nullptr) {
            if (eq != std::string::npos) return Failed("option " + Quoted(written) + " takes no value");
            ParsedCommandLine done;
            // Relies on help and version being the only entries with a null function; a third
            // would be taken for version.
            done.action = name == "help" ? CommandAction::Help : CommandAction::Version;
            return done;
        }
        std::string value;
        if (pEntry->info.pValue == nullptr) {
            // Even "--nosound=" fails, since the sign alone counts as giving a value.
            if (eq != std::string::npos) return Failed("option " + Quoted(written) + " takes no value");
        } else if (eq != std::string::npos) {
            // May be empty, as in "--config="; each function that takes a value refuses an empty
            // one.
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // Taken whatever it looks like, so "--stage --window" fails with '--window' as a bad
            // value for the stage. The increment keeps the loop from reading it again as an
            // option.
            value = args[++i];
        } else {
            return Failed("option " + Quoted(written) + " needs a value (" + pEntry->info.pValue + ")");
        }
        std::string reason;
        if (!pEntry->apply(state, value, reason))
            return Failed("bad value " + Quoted(value) + " for " + Quoted(written) + ": " + reason);
    }
    // Tested after the loop, so the order of the two does not matter.
    if (!state.options.recordFile.empty() && !state.options.playDemoFile.empty())
        return Failed("--record and --playdemo cannot be given together");
    ParsedCommandLine result;
    result.options = state.options;
    // --scale=2 alone leaves `windowed` empty and gives a window. With --fullscreen `windowed` is
    // false and wins, though iScale stays 2. With none of the three it is the whole screen.
    result.options.video.bWindowed = state.windowed.value_or(state.bScaleGiven);
    // --scale alone counts as a display choice, because it decides the mode as well.
    result.options.bDisplayGiven = state.windowed.has_value() || state.bScaleGiven;
    result.options.bScaleGiven = state.bScaleGiven;
    return result;
}

std::string UsageText() { return "Usage: tyvok [OPTION]...\nTry 'tyvok --help' for more information.\n"; }

std::string HelpText() {
    std::string text =
        "Usage: tyvok [OPTION]...\n"
        "A vertically scrolling shoot-'em-up in 640 x 480 and 256 colours.\n\n";
    // A first pass finds the widest head, so that the help texts line up two spaces after it.
    // "--music-volume N" has 16 characters, so "--stats FILE" with its 12 gets 6 spaces.
    std::size_t width = 0;
    std::vector<std::string> heads;
    for (const OptionInfo& o : OptionTable()) {
        std::string head = std::string("--") + o.pName;
        if (o.pValue != nullptr) head += std::string(" ") + o.pValue;
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    for (std::size_t i = 0; i < heads.size(); ++i)
        text += "  " + heads[i] + std::string(width + 2 - heads[i].size(), ' ') + OptionTable()[i].pHelp + "\n";
    text +=
        "\nEvery option may also be written with one dash (-window, -nosound), and a\n"
        "value may follow an equals sign (--scale=2). --scale gives a window unless\n"
        "--fullscreen is given too. Options count for one run; the settings file\n"
        "keeps the rest.\n\n"
        "Keys (as the settings file has them at first; it can change each):\n";
    // The built-in keys, not those of the user's settings file, so the text is the same whatever
    // that file holds.
    const plat::KeyBindings keys = plat::DefaultBindings();
    for (const plat::ActionInfo& a : plat::Actions()) {
        const std::string name = a.pName;
        // An action's name must not exceed 16 characters: the unsigned difference would wrap and
        // the string of spaces throw. The fixed key lines below are padded by hand to the same
        // column.
        text += "  " + name + std::string(16 - name.size(), ' ') + plat::FormatKeyList(keys.Keys(a.action)) + "\n";
    }
    text +=
        "  Alt+Enter       the window or the whole screen\n"
        "  F10             a screenshot, in $XDG_PICTURES_DIR/tyvok (~/Pictures/tyvok)\n"
        "  Alt+F4          quit\n\n"
        "Settings: $XDG_CONFIG_HOME/tyvok/tyvok.cfg (by default\n"
        "~/.config/tyvok/tyvok.cfg), or the file given with --config; written with\n"
        "every setting and a comment for each at the first run.\n\n"
        "The data is taken from --data-dir, else the current folder when it holds\n"
        "Tyvok.Pal, else the game's installed data, else data beside the program\n"
        "(a build), else tyvok/ under $XDG_DATA_HOME and each folder of\n"
        "$XDG_DATA_DIRS.\n\n"
        "The soundfont: --soundfont, else the settings' soundfont, else\n"
        "$SDL_SOUNDFONTS, else the first found in $XDG_DATA_HOME/soundfonts,\n"
        "/usr/share/sounds/sf3, /usr/share/sounds/sf2, and soundfonts/ in each\n"
        "folder of $XDG_DATA_DIRS (/usr/local/share, /usr/share). See tyvok(6).\n";
    return text;
}

// The std::string has to come first, as + cannot join two plain literals.
std::string VersionText() { return std::string("tyvok ") + TYVOK_VERSION + "\n"; }
