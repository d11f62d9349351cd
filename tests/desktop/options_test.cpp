// The command line: every option in its spellings, and every kind of fault.
// The case tables name only the fields that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/options.h"
#include "tests/support/files.h"

namespace {

using Args = std::vector<std::string>;

// What a row of the first table is checked against. The initial values are what an empty command
// line must give, so a row naming one field still checks the rest: {.iScale = 2} also demands that
// bWindowed stays false.
struct Expect {
    bool bWindowed = false;
    int iScale = 1;
    bool bNoEffects = false;
    bool bNoMusic = false;
    // Holds the text as typed: "rel/dir" is expected back relative, while the names given to
    // --config, --stats and --soundfont come back absolute.
    std::string dataDir;
};

// Each row is a whole command line that must parse to Run. One dash or two, and a value after "="
// or as the next argument, must come to the same. Of --window and --fullscreen the later one wins,
// and a closing "--" with nothing behind it is no fault.
TEST(OptionsTest, EveryOptionInEverySpelling) {
    const struct {
        Args args;
        Expect expect;
    } cases[] = {
        {{}, {}},
        {{"--window"}, {.bWindowed = true}},
        {{"-window"}, {.bWindowed = true}},
        {{"--window", "--fullscreen"}, {}},
        {{"-fullscreen", "-window"}, {.bWindowed = true}},
        {{"--scale", "3"}, {.bWindowed = true, .iScale = 3}},
        {{"--scale=2"}, {.bWindowed = true, .iScale = 2}},
        {{"-scale", "8"}, {.bWindowed = true, .iScale = 8}},
        {{"-scale=1"}, {.bWindowed = true, .iScale = 1}},
        // --scale asks for a window, but an explicit --fullscreen wins wherever it stands.
        {{"--fullscreen", "--scale", "2"}, {.iScale = 2}},
        {{"--scale", "2", "--fullscreen"}, {.iScale = 2}},
        {{"--nosound"}, {.bNoEffects = true, .bNoMusic = true}},
        {{"-nosound"}, {.bNoEffects = true, .bNoMusic = true}},
        {{"--nosfx"}, {.bNoEffects = true}},
        {{"-nomusic"}, {.bNoMusic = true}},
        {{"--nosfx", "--nomusic"}, {.bNoEffects = true, .bNoMusic = true}},
        {{"--data-dir", "/srv/game"}, {.dataDir = "/srv/game"}},
        {{"--data-dir=rel/dir"}, {.dataDir = "rel/dir"}},
        {{"-data-dir", "x"}, {.dataDir = "x"}},
        {{"--window", "--"}, {.bWindowed = true}},
    };
    for (const auto& c : cases) {
        std::string joined;
        // The trace shows all the arguments, because many rows begin with the same option and the
        // first argument alone would not tell them apart.
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ParsedCommandLine p = ParseCommandLine(c.args);
        // An ASSERT leaves the whole test, so after a row that does not parse the rows below it
        // are not tried.
        ASSERT_EQ(p.action, CommandAction::Run) << p.error;
        EXPECT_EQ(p.options.video.bWindowed, c.expect.bWindowed);
        EXPECT_EQ(p.options.video.iScale, c.expect.iScale);
        EXPECT_EQ(p.options.audio.bNoEffects, c.expect.bNoEffects);
        EXPECT_EQ(p.options.audio.bNoMusic, c.expect.bNoMusic);
        // No row names a soundfont, so it has to stay empty throughout. The option has a test of
        // its own, since it needs a file that exists.
        EXPECT_EQ(p.options.audio.soundfont, "");
        EXPECT_EQ(p.options.dataDir, c.expect.dataDir);
    }
}

// The quotes are part of the fragments sought: "'0'" finds the quoted value and not a stray digit,
// and "'-scale'" does not match "'--scale'", so the message has to repeat the spelling that was
// typed. For "--bogus=1" the name is quoted without its value.
TEST(OptionsTest, FaultsGiveOneLineNamingTheOptionOrValue) {
    const struct {
        Args args;
        std::vector<std::string> named;  // what the line must contain
    } cases[] = {
        {{"--bogus"}, {"'--bogus'"}},
        {{"-bogus"}, {"'-bogus'"}},
        {{"--window", "--bogus=1"}, {"'--bogus'"}},
        {{"--scale", "0"}, {"'0'", "'--scale'"}},
        {{"--scale", "9"}, {"'9'", "'--scale'"}},
        {{"--scale", "2x"}, {"'2x'"}},
        {{"--scale", "-1"}, {"'-1'"}},
        {{"-scale="}, {"''", "'-scale'"}},
        {{"--scale"}, {"'--scale'"}},
        {{"--soundfont"}, {"'--soundfont'"}},
        {{"--data-dir="}, {"'--data-dir'"}},
        {{"--window=yes"}, {"'--window'"}},
        {{"--help=1"}, {"'--help'"}},
        {{"--soundfont", "/nonexistent/gm.sf2"}, {"'/nonexistent/gm.sf2'", "'--soundfont'"}},
        {{"--stage", "0"}, {"'0'", "'--stage'", "1 or 2"}},
        {{"--stage=3"}, {"'3'", "'--stage'"}},
        {{"--sfx-volume", "101"}, {"'101'", "'--sfx-volume'", "0 to 100"}},
        {{"--music-volume", "loud"}, {"'loud'", "'--music-volume'"}},
        {{"--music-volume=-1"}, {"'-1'"}},
        {{"--config="}, {"'--config'"}},
        {{"stray"}, {"'stray'"}},
        {{"--", "--window"}, {"'--window'"}},
        {{"-"}, {"'-'"}},
    };
    for (const auto& c : cases) {
        // front() needs at least one argument, which the rows here all have. The next test has an
        // empty row and guards against it.
        SCOPED_TRACE(c.args.front());
        const ParsedCommandLine p = ParseCommandLine(c.args);
        ASSERT_EQ(p.action, CommandAction::Fail);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
        // The fragments are sought one by one, so the message may put them in any order.
        for (const std::string& n : c.named) EXPECT_NE(p.error.find(n), std::string::npos) << p.error;
    }
}

// Given and not given must stay distinct even where the value equals the default: --fullscreen
// sets bDisplayGiven although the whole screen is what an empty command line gives too.
TEST(OptionsTest, WhatTheCommandLineSaysOverTheSettings) {
    const struct {
        Args args;
        // --scale sets both flags, since it also asks for a window; --window and --fullscreen
        // leave bScaleGiven alone.
        bool bDisplayGiven, bScaleGiven;
        // The marks for "not given" lie outside what the options accept. A volume runs from 0 to
        // 100, so 0 is a real choice and -1 is the mark; a stage is 1 or 2, so 0 is free.
        int iSfx, iMusic, iStage;
    } cases[] = {
        {{}, false, false, -1, -1, 0},
        {{"--window"}, true, false, -1, -1, 0},
        {{"--fullscreen"}, true, false, -1, -1, 0},
        {{"--scale", "2"}, true, true, -1, -1, 0},
        {{"--sfx-volume", "0", "--music-volume=100"}, false, false, 0, 100, 0},
        {{"-sfx-volume=55"}, false, false, 55, -1, 0},
        {{"--stage", "2"}, false, false, -1, -1, 2},
        {{"--stage=1"}, false, false, -1, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        const ParsedCommandLine p = ParseCommandLine(c.args);
        ASSERT_EQ(p.action, CommandAction::Run) << p.error;
        EXPECT_EQ(p.options.bDisplayGiven, c.bDisplayGiven);
        EXPECT_EQ(p.options.bScaleGiven, c.bScaleGiven);
        EXPECT_EQ(p.options.iSfxVolume, c.iSfx);
        EXPECT_EQ(p.options.iMusicVolume, c.iMusic);
        EXPECT_EQ(p.options.iStage, c.iStage);
        EXPECT_EQ(p.options.configFile, "");
    }
    // The settings file's name is made absolute: the game changes folder before it writes.
    const ParsedCommandLine p = ParseCommandLine({"--config", "my.cfg"});
    ASSERT_EQ(p.action, CommandAction::Run) << p.error;
    // Nothing here creates my.cfg: a settings file may be named before it exists, whereas a
    // missing soundfont is a fault.
    EXPECT_EQ(p.options.configFile, (std::filesystem::current_path() / "my.cfg").string());
}

// The fragments hold the indent and the padding of the key column, so a changed column width fails
// here. The first three also end in the line break, which fixes the full list of keys and its
// order; the last three check only how their lines begin.
TEST(OptionsTest, HelpListsTheKeys) {
    const std::string help = HelpText();
    for (const char* line : {"  fire            Left Ctrl, Right Ctrl, Z, Space\n", "  faster          Keypad +, =, +\n",
                             "  leave           Escape\n", "  Alt+Enter ", "  F10 ", "  Alt+F4 "})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

TEST(OptionsTest, HelpAndVersionActWhereTheyStand) {
    EXPECT_EQ(ParseCommandLine({"--help"}).action, CommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"-help"}).action, CommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"-h"}).action, CommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).action, CommandAction::Version);
    // Arguments are taken from left to right and --help ends the reading, so the unknown option
    // behind it is not reached. In the next line the unknown option comes first and its fault
    // wins.
    EXPECT_EQ(ParseCommandLine({"--window", "--help", "--bogus"}).action, CommandAction::Help);
    EXPECT_EQ(ParseCommandLine({"--bogus", "--help"}).action, CommandAction::Fail);
    EXPECT_EQ(VersionText(), std::string("tyvok ") + TYVOK_VERSION + "\n");
}

// Ties three things together: the option table, the help text and the parser. An option added to
// the table has to appear in the help and be known to ParseCommandLine.
TEST(OptionsTest, HelpListsEveryOptionOfTheTable) {
    const std::string help = HelpText();
    // Without a lower bound an empty table would pass, as the loop would check nothing. New
    // options do not disturb it.
    ASSERT_GE(OptionTable().size(), 10u);
    for (const OptionInfo& o : OptionTable()) {
        std::string head = std::string("--") + o.pName;
        // pValue is null for a switch; otherwise it is the word the help shows behind the name.
        if (o.pValue != nullptr) head += std::string(" ") + o.pValue;
        // The two blanks in front and the one behind bound the entry, so a name that merely begins
        // like another, or is mentioned within a sentence, is less likely to match.
        EXPECT_NE(help.find("  " + head + " "), std::string::npos) << head;
        // Each listed name parses (switches alone; valued options are faulted only for want of a value).
        const ParsedCommandLine p = ParseCommandLine({std::string("--") + o.pName});
        // Not Fail rather than Run, because --help and --version parse to actions of their own.
        if (o.pValue == nullptr) EXPECT_NE(p.action, CommandAction::Fail) << o.pName;
        else EXPECT_NE(p.error.find("needs a value"), std::string::npos) << o.pName;
    }
    // No line wider than a terminal.
    std::size_t start = 0;
    // start is the first character of a line and end its line break. A last line without a break
    // is measured to the end of the text, and the loop stops there. Widths are counted in bytes.
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        EXPECT_LE((end == std::string::npos ? help.size() : end) - start, 79u) << help.substr(start, 80);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

TEST(OptionsTest, TheStatsFileBecomesAnAbsolutePath) {
    namespace fs = std::filesystem;
    const ParsedCommandLine p = ParseCommandLine({"--stats", "run.json"});
    // The ".." is resolved in the name alone: /tmp/x is not created here, and the path still comes
    // out as /tmp/run.json.
    const ParsedCommandLine q = ParseCommandLine({"-stats=/tmp/x/../run.json"});
    ASSERT_EQ(p.action, CommandAction::Run) << p.error;
    EXPECT_EQ(p.options.statsFile, (fs::current_path() / "run.json").string());
    EXPECT_EQ(q.options.statsFile, "/tmp/run.json");
    EXPECT_EQ(ParseCommandLine({}).options.statsFile, "");
    // An empty value is a fault, not a way to say "no file".
    const ParsedCommandLine bad = ParseCommandLine({"--stats="});
    EXPECT_EQ(bad.action, CommandAction::Fail);
    EXPECT_NE(bad.error.find("'--stats'"), std::string::npos) << bad.error;
}

TEST(OptionsTest, TheSoundfontBecomesAnAbsolutePath) {
    namespace fs = std::filesystem;
    const TempDir temp;
    const fs::path dir = temp.path();
    // The soundfont has to exist when the command line is parsed. These four bytes are enough, so
    // the parse does not ask for a complete soundfont.
    temp.TextFile("gm.sf2", "RIFF");
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const ParsedCommandLine p = ParseCommandLine({"--soundfont", "gm.sf2"});
    const ParsedCommandLine q = ParseCommandLine({"-soundfont=./gm.sf2", "--nomusic"});
    // The current folder belongs to the whole process. It is put back before the first ASSERT,
    // which could otherwise leave the test with later ones running in the temporary folder.
    fs::current_path(before);
    ASSERT_EQ(p.action, CommandAction::Run) << p.error;
    EXPECT_EQ(p.options.audio.soundfont, (dir / "gm.sf2").string());
    // The "./" is dropped, so both spellings give the same path.
    EXPECT_EQ(q.options.audio.soundfont, (dir / "gm.sf2").string());
    EXPECT_TRUE(q.options.audio.bNoMusic);
    // A folder is no soundfont.
    EXPECT_EQ(ParseCommandLine({"--soundfont", dir.string()}).action, CommandAction::Fail);
}

}  // namespace
