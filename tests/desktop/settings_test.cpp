// The settings: what a hand-written file gives, what each kind of fault
// reports and keeps, what a first run writes, and that writing back after a
// change keeps the player's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/settings.h"

namespace {

using Names = std::vector<std::string>;

// The parsed file is a temporary here, so this suits tests that need only the values; the test
// that writes back keeps its own SettingsFile. The name "my.cfg" is what every expected report
// starts with, and the reports go to the caller's vector, which each test starts empty.
Settings Read(const std::string& text, std::vector<std::string>& reports) {
    return ReadSettings(SettingsFile::Parse(text), "my.cfg", reports);
}

TEST(SettingsTest, AFileWithEverySettingChanged) {
    std::vector<std::string> reports;
    // The two volumes sit at the ends of their range, 0 and 100, so both bounds are shown to be
    // accepted.
    const Settings s = Read(
        "fullscreen = no\n"
        "scale = 3\n"
        "window_size = 1000x700\n"
        "smooth_scaling = off\n"
        "grab_keyboard = false\n"
        "vsync = off\n"
        "sfx_volume = 0\n"
        "music_volume = 100\n"
        "soundfont = /opt/fonts/My GM.sf2\n"
        "key_fire = x, Comma, left ctrl\n"
        "key_pause =\n"
        "pad_fire = B, leftshoulder\n"
        "pad_choose = start\n",
        reports);
    // The message is built only when the check fails, that is when there is an entry, so front()
    // is not called on an empty vector.
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_FALSE(s.bFullscreen);
    EXPECT_EQ(s.iScale, 3);
    EXPECT_EQ(s.iWindowWidth, 1000);
    EXPECT_EQ(s.iWindowHeight, 700);
    EXPECT_FALSE(s.bSmoothScaling);
    EXPECT_FALSE(s.bGrabKeyboard);
    EXPECT_EQ(s.vsync, plat::VSync::Off);
    EXPECT_EQ(s.iSfxVolume, 0);
    EXPECT_EQ(s.iMusicVolume, 100);
    EXPECT_EQ(s.soundfont, "/opt/fonts/My GM.sf2");
    // Names match in either case and come back in one spelling, in the order written: "x" gives
    // "X", "left ctrl" gives "Left Ctrl", and the pad's "B" gives "b".
    EXPECT_EQ(s.bindings.Keys(plat::Action::Fire), (Names{"X", "Comma", "Left Ctrl"}));
    // An empty value is a choice, no key at all, and makes no report. An empty name inside a list,
    // as in "Escape,,", is a fault.
    EXPECT_EQ(s.bindings.Keys(plat::Action::Pause), Names{});
    EXPECT_EQ(s.bindings.Pad(plat::Action::Fire), (Names{"b", "leftshoulder"}));
    EXPECT_EQ(s.bindings.Pad(plat::Action::Choose), Names{"start"});
    // What the file does not name keeps its default.
    EXPECT_EQ(s.bindings.Keys(plat::Action::Up), Names{"Up"});
}

TEST(SettingsTest, EachFaultIsNamedOnOneLineAndItsSettingKeepsItsDefault) {
    // Each row gives one faulty line and its exact report. The numbers 9 and 101 lie just past
    // their upper bounds, 8 and 100. The last two rows name no known setting, so their reports
    // have no "keeping" part.
    const struct {
        const char* pLine;
        const char* pReport;
    } cases[] = {
        {"fullscreen = maybe", "my.cfg:2: fullscreen: expected yes or no; keeping yes"},
        {"scale = 9", "my.cfg:2: scale: expected a whole number from 1 to 8; keeping 1"},
        {"scale = two", "my.cfg:2: scale: expected a whole number from 1 to 8; keeping 1"},
        {"window_size = 1280*960",
         "my.cfg:2: window_size: expected WIDTHxHEIGHT (such as 1280x960, at least 320x240) or auto; keeping auto"},
        {"window_size = 100x100",
         "my.cfg:2: window_size: expected WIDTHxHEIGHT (such as 1280x960, at least 320x240) or auto; keeping auto"},
        {"vsync = sometimes", "my.cfg:2: vsync: expected auto, on or off; keeping auto"},
        {"sfx_volume = 101", "my.cfg:2: sfx_volume: expected a whole number from 0 to 100; keeping 100"},
        {"music_volume = -5", "my.cfg:2: music_volume: expected a whole number from 0 to 100; keeping 100"},
        {"key_fire = Z, Hyperdrive",
         "my.cfg:2: key_fire: expected key names such as Z, Space, Left Ctrl, Keypad +, F1 (not \"Hyperdrive\"); "
         "keeping Left Ctrl, Right Ctrl, Z, Space"},
        {"key_leave = Escape,,", "my.cfg:2: key_leave: expected key names such as Z, Space, Left Ctrl, Keypad +, F1 "
                                 "(not \"\"); keeping Escape"},
        {"pad_pause = select",
         "my.cfg:2: pad_pause: expected gamepad inputs such as a, start, dpup, righttrigger, leftx- (not "
         "\"select\"); keeping start"},
        {"volume = 3", "my.cfg:2: unknown setting \"volume\""},
        {"fullscreen: no", "my.cfg:2: expected \"setting = value\" or a \"#\" comment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pLine);
        std::vector<std::string> reports;
        // The comment line in front puts the faulty line second, hence the "my.cfg:2:" in the
        // table.
        const Settings s = Read(std::string("# first\n") + c.pLine + "\n", reports);
        // This has to stop the test on failure, since reports[0] is read next and may not exist.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.pReport);
        const Settings defaults;
        EXPECT_EQ(s.bFullscreen, defaults.bFullscreen);
        EXPECT_EQ(s.iScale, defaults.iScale);
        EXPECT_EQ(s.iWindowWidth, defaults.iWindowWidth);
        EXPECT_EQ(s.iSfxVolume, defaults.iSfxVolume);
        EXPECT_EQ(s.iMusicVolume, defaults.iMusicVolume);
        // A list with one bad name is refused whole: "Z, Hyperdrive" leaves Fire with its four
        // default keys, not with Z alone.
        EXPECT_EQ(s.bindings.keys, defaults.bindings.keys);
        EXPECT_EQ(s.bindings.pad, defaults.bindings.pad);
    }
}

TEST(SettingsTest, AFirstRunWritesEverySettingWithItsComment) {
    const Settings defaults;
    const SettingsFile f = NewSettingsFile(defaults);
    // Going through the table covers a setting added later without a change here.
    for (const SettingInfo& info : SettingTable()) {
        SCOPED_TRACE(info.name);
        const int line = f.LineOf(info.name);
        ASSERT_GT(line, 1);
        // The line before a setting is its comment.
        EXPECT_EQ(f.Lines()[static_cast<std::size_t>(line - 2)].text.rfind("# ", 0), 0u);
    }
    const std::string text = f.Text();
    // The newline in front makes each search match a whole line from its start, not text inside a
    // comment.
    EXPECT_NE(text.find("\nfullscreen = yes\n"), std::string::npos);
    EXPECT_NE(text.find("\nwindow_size = auto\n"), std::string::npos);
    EXPECT_NE(text.find("\nkey_fire = Left Ctrl, Right Ctrl, Z, Space\n"), std::string::npos);
    // This value itself holds an equals sign, so reading it back below also shows that the line is
    // split at the first one only.
    EXPECT_NE(text.find("\nkey_faster = Keypad +, =, +\n"), std::string::npos);
    EXPECT_NE(text.find("\nkey_slower = Keypad -, -\n"), std::string::npos);
    EXPECT_NE(text.find("\npad_fire = a, righttrigger\n"), std::string::npos);
    // Read back, it gives the defaults and no report.
    std::vector<std::string> reports;
    const Settings s = Read(text, reports);
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(s.bindings.keys, defaults.bindings.keys);
    EXPECT_EQ(s.bindings.pad, defaults.bindings.pad);
    EXPECT_EQ(s.bFullscreen, defaults.bFullscreen);
}

TEST(SettingsTest, WritingBackKeepsThePlayersLines) {
    // The odd spacing is deliberate: trailing blanks, an indented comment and an equals sign
    // without spaces all have to survive the rewrite.
    const std::string handEdited =
        "# My own notes, at the top.\n"
        "fullscreen = no    \n"
        "   # the size I like\n"
        "window_size=800x600\n"
        "scale = 12\n"
        "my_own_line = whatever\n";
    SettingsFile file = SettingsFile::Parse(handEdited);
    std::vector<std::string> reports;
    const Settings before = ReadSettings(file, "my.cfg", reports);
    EXPECT_EQ(reports.size(), 2u);  // scale and my_own_line
    // StoreSettings gets the settings from before and after, and only what differs between them is
    // rewritten. The refused scale reads as the default 1 in both, so the player's "scale = 12"
    // stays as typed.
    Settings now = before;
    now.bFullscreen = true;
    now.iWindowWidth = 1280;
    now.iWindowHeight = 960;
    StoreSettings(now, before, file);
    // Searching backwards from position 0 can match only at the very start, so the check below
    // compares the beginning of the text and lets added lines follow.
    const std::string text = file.Text();
    // The player's lines, in their order, with only the two values changed.
    EXPECT_EQ(text.rfind("# My own notes, at the top.\n"
                         "fullscreen = yes    \n"
                         "   # the size I like\n"
                         "window_size=1280x960\n"
                         "scale = 12\n"
                         "my_own_line = whatever\n",
                         0),
              0u)
        << text;
    // Every other setting follows, once each.
    for (const SettingInfo& info : SettingTable()) {
        SCOPED_TRACE(info.name);
        EXPECT_GT(file.LineOf(info.name), 0);
    }
    // ... and the two changed ones only where they were.
    EXPECT_EQ(text.find("\nfullscreen =", text.find("\nfullscreen =") + 1), std::string::npos);
    // The player's line has no spaces around its equals sign, so the spaced form could come only
    // from a second, added line.
    EXPECT_EQ(text.find("window_size = "), std::string::npos);
}

// An absolute first folder wins. Null, empty or relative, it gives way to .config under the home
// folder, and with neither folder the path is empty.
TEST(SettingsTest, WhereTheFileIs) {
    EXPECT_EQ(DefaultSettingsPath("/x/conf", "/home/me"), "/x/conf/tyvok/tyvok.cfg");
    EXPECT_EQ(DefaultSettingsPath(nullptr, "/home/me"), "/home/me/.config/tyvok/tyvok.cfg");
    EXPECT_EQ(DefaultSettingsPath("", "/home/me"), "/home/me/.config/tyvok/tyvok.cfg");
    EXPECT_EQ(DefaultSettingsPath("relative/conf", "/home/me"), "/home/me/.config/tyvok/tyvok.cfg");
    EXPECT_EQ(DefaultSettingsPath(nullptr, nullptr), "");
}

}  // namespace
