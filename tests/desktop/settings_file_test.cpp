// The settings file as text: what each kind of line is read as, that a file
// comes back out byte for byte, that a change touches only its own line, and
// that a write replaces the file whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "desktop/settings_file.h"
#include "tests/support/files.h"

namespace {

void Spit(const std::string& path, const std::string& text) { WriteFile(path, {text.begin(), text.end()}); }

// The rules the rows fix: the first "=" divides name from value, so "soundfont = a = b" gives "a =
// b"; blanks around both are cut off, a closing carriage return too; "#" opens a comment only as
// the first character that is not blank, so a path may contain one. A line is faulty without "=",
// without a name, or with a name such as "sca.le".
TEST(SettingsFileTest, EachKindOfLine) {
    const struct {
        const char* pLine;
        const char* pKey;  // "" when the line sets nothing
        const char* pValue;
        // An empty key alone is no fault: blank lines and comments have one too. "soundfont =" has
        // a key and an empty value, which is a setting.
        bool bFaulty;
    } cases[] = {
        {"", "", "", false},
        {"   \t", "", "", false},
        {"# a comment", "", "", false},
        {"   # an indented comment = with an equals sign", "", "", false},
        {"scale = 2", "scale", "2", false},
        {"scale=2", "scale", "2", false},
        {"  scale\t=\t2  ", "scale", "2", false},
        {"scale = 2\r", "scale", "2", false},
        {"key_fire = Left Ctrl, Z", "key_fire", "Left Ctrl, Z", false},
        {"soundfont = /home/me/#fonts/gm.sf2", "soundfont", "/home/me/#fonts/gm.sf2", false},
        {"soundfont =", "soundfont", "", false},
        {"soundfont = a = b", "soundfont", "a = b", false},
        {"just words", "", "", true},
        {"= 2", "", "", true},
        {"scale 2", "", "", true},
        {"sca.le = 2", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pLine);
        // The line break makes the first row one empty line rather than an empty text, so Lines()
        // has one entry in every row.
        const SettingsFile f = SettingsFile::Parse(std::string(c.pLine) + "\n");
        ASSERT_EQ(f.Lines().size(), 1u);
        EXPECT_EQ(f.Lines()[0].key, c.pKey);
        EXPECT_EQ(f.Lines()[0].value, c.pValue);
        EXPECT_EQ(f.Lines()[0].bFaulty, c.bFaulty);
    }
}

const char kHandEdited[] =
    "# my settings\n"
    "\n"
    "scale=3\n"
    "   # keep the window small\n"
    "  fullscreen   =   no   \n"
    "what is this\n"
    "sfx_volume = 40\n"
    "sfx_volume = 50\n";

TEST(SettingsFileTest, ComesBackOutByteForByte) {
    EXPECT_EQ(SettingsFile::Parse(kHandEdited).Text(), kHandEdited);
    EXPECT_EQ(SettingsFile::Parse("").Text(), "");
    // A last line without a line break gets one.
    EXPECT_EQ(SettingsFile::Parse("scale = 2").Text(), "scale = 2\n");
}

TEST(SettingsFileTest, TheLastLineOfASettingCounts) {
    const SettingsFile f = SettingsFile::Parse(kHandEdited);
    EXPECT_EQ(f.Value("sfx_volume"), "50");
    // Lines count from 1, which leaves 0 to say that a setting is not in the file.
    EXPECT_EQ(f.LineOf("sfx_volume"), 8);
    EXPECT_EQ(f.LineOf("fullscreen"), 5);
    // An absent setting is nullopt, not "", since an empty value can be written in the file.
    EXPECT_EQ(f.Value("music_volume"), std::nullopt);
    EXPECT_EQ(f.LineOf("music_volume"), 0);
}

TEST(SettingsFileTest, AChangeTouchesItsOwnLineOnly) {
    SettingsFile f = SettingsFile::Parse(kHandEdited);
    f.Set("fullscreen", "yes");
    f.Set("scale", "2");
    f.Set("sfx_volume", "60");
    // A setting the file lacks goes to the end, below its comment lines. An empty comment string
    // becomes a blank line without "#".
    f.Set("music_volume", "70", {"The music's volume.", "", "Second line."});
    EXPECT_EQ(f.Text(),
              "# my settings\n"
              "\n"
              "scale=2\n"
              "   # keep the window small\n"
              "  fullscreen   =   yes   \n"
              "what is this\n"
              "sfx_volume = 40\n"
              "sfx_volume = 60\n"
              "# The music's volume.\n"
              "\n"
              "# Second line.\n"
              "music_volume = 70\n");
    EXPECT_EQ(f.Value("music_volume"), "70");
}

TEST(SettingsFileTest, EmptyValuesSetAndCleared) {
    SettingsFile f = SettingsFile::Parse("soundfont =\nkey_faster=\n");
    f.Set("soundfont", "/a.sf2");
    // Set follows the line's own style: "key_faster=" gets its value with no blank and becomes
    // "key_faster==". It reads back as "=" because only the first one divides.
    f.Set("key_faster", "=");
    EXPECT_EQ(f.Text(), "soundfont = /a.sf2\nkey_faster==\n");
    EXPECT_EQ(f.Value("key_faster"), "=");
    // Clearing a value also takes the blank before it, so no line ends in a blank; a new setting
    // with an empty value is written the same way.
    f.Set("soundfont", "");
    f.Set("new_one", "");
    EXPECT_EQ(f.Text(), "soundfont =\nkey_faster==\nnew_one =\n");
}

// Neither config nor tyvok exists under the temporary folder, so the first write has to make both.
TEST(SettingsFileTest, AtomicWriteMakesTheFolderAndReplacesTheFile) {
    TempDir tmp;
    const std::string path = tmp.path() + "/config/tyvok/tyvok.cfg";
    std::string error;
    ASSERT_TRUE(bWriteFileAtomic(path, "scale = 2\n", error)) << error;
    EXPECT_EQ(ReadText(path), "scale = 2\n");
    // The second write puts a new file in the old one's place, so the permissions have to be
    // carried over. 0640 is set here to show that they are.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(bWriteFileAtomic(path, "scale = 3\n", error)) << error;
    EXPECT_EQ(ReadText(path), "scale = 3\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing but the file is left in its folder.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path() + "/config/tyvok")) {
        EXPECT_EQ(e.path().filename(), "tyvok.cfg");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// Two points of failure: before there is a folder to write in, and at the last step, when the new
// text is already written beside its goal.
TEST(SettingsFileTest, AFailedWriteLeavesEverythingAsItWas) {
    TempDir tmp;
    // The folder cannot be made: a file stands where it should be.
    Spit(tmp.path() + "/config", "not a folder");
    std::string error;
    EXPECT_FALSE(bWriteFileAtomic(tmp.path() + "/config/tyvok.cfg", "x\n", error));
    EXPECT_NE(error.find("config"), std::string::npos) << error;
    EXPECT_EQ(ReadText(tmp.path() + "/config"), "not a folder");
    // The rename fails: a folder stands where the file should be; no temporary file stays.
    std::filesystem::create_directories(tmp.path() + "/d/tyvok.cfg");
    // The first failure left its message in error; without this the check for a message below
    // would pass on the old one.
    error.clear();
    EXPECT_FALSE(bWriteFileAtomic(tmp.path() + "/d/tyvok.cfg", "x\n", error));
    EXPECT_FALSE(error.empty());
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path() + "/d")) {
        EXPECT_EQ(e.path().filename(), "tyvok.cfg");
        ++entries;
    }
    // The one entry is the folder that stood in the way.
    EXPECT_EQ(entries, 1);
}

}  // namespace
