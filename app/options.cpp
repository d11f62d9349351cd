/*
 * Turns the command line into options or an action for main, and builds the help from the same
 * table. Each entry pairs what the help prints with a function that checks the value and stores it
 * in the parse's working state; ParseCommandLine finds the entry by name, fetches a value if the
 * entry wants one, and calls that function. Parsing stops at the first error or at a request for
 * help or version, and the window mode is settled after the last argument.
 */
#include "app/options.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// The parse's working state: the mode is settled at the end, since --scale
// alone asks for a window but gives way to an explicit --fullscreen.
struct ParseState {
    CommandLine options;
    std::optional<bool> windowed;
    bool bScaleGiven = false;
};

// On a bad value, says what the value should be.
using ApplyFn = bool (*)(ParseState&, const std::string& value, std::string& reason);

struct OptionEntry {
    // A null info.pValue marks an option that takes no value; otherwise it is the value's name in
    // the help and in the error for a missing one.
    OptionInfo info;
    ApplyFn apply;  // null for --help and --version
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

bool bParseScale(const std::string& value, int& scale) {
    // Two digits at most keep n to 99, so it cannot overflow; 07 reads as 7. On failure scale is
    // left alone.
    if (value.empty() || value.size() > 2) return false;
    int n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMaxScale) return false;
    scale = n;
    return true;
}

const std::vector<OptionEntry>& Entries() {
    // Built once and kept to the program's end, so the pointers pFind returns stay valid. The help
    // lists the options in this order.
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
                 error = "a whole number from 1 to 8";
                 return false;
             }
             s.bScaleGiven = true;
             return true;
         }},
        {{"nosound", nullptr, "no sound effects and no music"},
         [](ParseState& s, const std::string&, std::string&) {
             // No option clears these flags, so --nosfx with --nomusic comes to the same as
             // --nosound.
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
             // With ec given, a failed file check reads as no such file instead of throwing.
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
             // Only emptiness is checked here; main searches for the data afterwards, before it
             // changes folder.
             s.options.dataDir = value;
             return true;
         }},
        {{"help", nullptr, "show this help and exit"}, nullptr},
        {{"version", nullptr, "show the version and exit"}, nullptr},
    };
    return entries;
}

const OptionEntry* pFind(const std::string& name) {
    for (const OptionEntry& e : Entries())
        if (name == e.info.pName) return &e;
    return nullptr;
}

ParsedCommandLine Failed(std::string error) {
    ParsedCommandLine result;
    result.action = CommandAction::Fail;
    result.error = std::move(error);
    return result;
}

}  // namespace

const std::vector<OptionInfo>& OptionTable() {
    static const std::vector<OptionInfo> table = [] {
        std::vector<OptionInfo> t;
        for (const OptionEntry& e : Entries()) t.push_back(e.info);
        return t;
    }();
    return table;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParseState state;
    bool bOptionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone dash is refused here, as is whatever follows --, for the game takes no arguments
        // besides its options.
        if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') return Failed("unexpected argument " + Quoted(arg));
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "-?") {
            ParsedCommandLine help;
            help.action = CommandAction::Help;
            return help;
        }
        // "--name", "-name", either with "=value".
        const std::size_t dashes = arg[1] == '-' ? 2 : 1;
        // For --scale=2, eq is 7, written is --scale, name is scale and the value will be 2.
        // Without an equals sign eq is npos and substr takes the whole argument.
        const std::size_t eq = arg.find('=');
        const std::string written = arg.substr(0, eq);
        const std::string name = written.substr(dashes);
        const OptionEntry* pEntry = pFind(name);
        if (pEntry == nullptr) return Failed("unknown option " + Quoted(written));
        // Help and version return at once: arguments after them are not looked at, but an error
        // before them has already failed the parse.
        if (pEntry->apply == nullptr) {
            if (eq != std::string::npos) return Failed("option " + Quoted(written) + " takes no value");
            ParsedCommandLine done;
            done.action = name == "help" ? CommandAction::Help : CommandAction::Version;
            return done;
        }
        std::string value;
        if (pEntry->info.pValue == nullptr) {
            if (eq != std::string::npos) return Failed("option " + Quoted(written) + " takes no value");
        } else if (eq != std::string::npos) {
            // An argument such as --scale= gives an empty value, which the option's own function
            // refuses.
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: in --scale --window the scale is
            // given --window and refuses it.
            value = args[++i];
        } else {
            return Failed("option " + Quoted(written) + " needs a value (" + pEntry->info.pValue + ")");
        }
        std::string reason;
        if (!pEntry->apply(state, value, reason))
            return Failed("bad value " + Quoted(value) + " for " + Quoted(written) + ": " + reason);
    }
    ParsedCommandLine result;
    result.options = state.options;
    // The last of --window and --fullscreen wins. With neither, --scale 2 gives a window; with
    // --fullscreen before or after it, the whole screen stays.
    result.options.video.bWindowed = state.windowed.value_or(state.bScaleGiven);
    return result;
}

std::string UsageText() { return "Usage: tyvok [OPTION]...\nTry 'tyvok --help' for more information.\n"; }

std::string HelpText() {
    std::string text =
        "Usage: tyvok [OPTION]...\n"
        "A vertically scrolling shoot-'em-up in 640 x 480 and 256 colours.\n\n";
    std::size_t width = 0;
    std::vector<std::string> heads;
    for (const OptionInfo& o : OptionTable()) {
        std::string head = std::string("--") + o.pName;
        if (o.pValue != nullptr) head += std::string(" ") + o.pValue;
        // The longest head sets the column: --soundfont FILE has 16 characters, so --help with 6
        // is padded by 16 + 2 - 6 = 12 blanks.
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    for (std::size_t i = 0; i < heads.size(); ++i)
        text += "  " + heads[i] + std::string(width + 2 - heads[i].size(), ' ') + OptionTable()[i].pHelp + "\n";
    text +=
        "\nEvery option may also be written with one dash (-window, -nosound), and a\n"
        "value may follow an equals sign (--scale=2). --scale gives a window unless\n"
        "--fullscreen is given too. Alt+Enter switches between the window and the\n"
        "whole screen.\n\n"
        "The data is taken from --data-dir, else the current folder when it holds\n"
        "Tyvok.Pal, else ../share/tyvok beside the program, else data beside the\n"
        "program (a build), else tyvok/ under $XDG_DATA_HOME and each folder of\n"
        "$XDG_DATA_DIRS.\n";
    return text;
}

std::string VersionText() { return std::string("tyvok ") + TYVOK_VERSION + "\n"; }
