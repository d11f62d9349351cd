// Where the data is looked for, in which order, with made-up folders and environments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/data_dir.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// Builds a throwaway tree that looks like an install, a home and system data folders, then checks
// which folder the data search picks and which ones it reports having looked at. Mark puts the
// marker file into a folder, Lookup describes the tree to the search, and P gives the path
// expected back. A fresh tree has no marker, so a test decides by its Mark calls what can be
// found. The last two tests leave the tree aside and check the lookup made from the real process
// and its environment.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = m_dir.path();
        // A tree like an install, a home and two system data folders.
        for (const char* d : {"cwd", "prefix/bin/data", "prefix/share/tyvok", "home/.local/share/tyvok", "xdghome/tyvok",
                              "sys1/tyvok", "sys2/tyvok", "explicit"})
            fs::create_directories(m_root / d);
        m_home = (m_root / "home").string();
        m_xdgHome = (m_root / "xdghome").string();
        // The second entry ends in a slash, yet the tests expect the same path as without it.
        m_xdgDirs = (m_root / "sys1").string() + ":" + (m_root / "sys2/").string();
    }
    // The text is no real palette: the file's presence is what makes a folder count as holding the
    // data.
    void Mark(const char* dir) { WriteText((m_root / dir / kDataMarker).string(), "pal"); }

    // The lookup holds bare pointers into the fixture's strings, so those must stay unchanged
    // while it is in use. A test changes single fields of the result to make its own case.
    DataLookup Lookup() const {
        DataLookup l;
        l.currentDir = m_root / "cwd";
        l.programDir = m_root / "prefix/bin";
        l.installedData = "../share/tyvok";
        l.pXdgDataHome = m_xdgHome.c_str();
        l.pXdgDataDirs = m_xdgDirs.c_str();
        l.pHome = m_home.c_str();
        return l;
    }

    // Paths compare by their text, not by the folder they lead to, so the expected one is
    // normalized: prefix/bin/../share/tyvok has to come back as prefix/share/tyvok.
    fs::path P(const char* rel) const { return (m_root / rel).lexically_normal(); }

    TempDir m_dir;
    fs::path m_root;
    std::string m_home, m_xdgHome, m_xdgDirs;
};

TEST_F(DataDirTest, AnInstallWithItsOwnFolders) {
    // Installed as a distribution installs games: /usr/games and /usr/share/games/tyvok.
    fs::create_directories(m_root / "usr/games");
    fs::create_directories(m_root / "usr/share/games/tyvok");
    Mark("usr/share/games/tyvok");
    DataLookup l = Lookup();
    l.programDir = m_root / "usr/games";
    // Relative to the program's folder: from usr/games it leads to usr/share/games/tyvok.
    l.installedData = "../share/games/tyvok";
    const DataDirResult r = FindDataDir(l);
    ASSERT_TRUE(r.bFound);
    EXPECT_EQ(r.dir, P("usr/share/games/tyvok"));
    // The path built into this binary is the one its build was configured with.
    EXPECT_EQ(DataLookup().installedData, fs::path(kInstalledDataFromBin));
}

TEST_F(DataDirTest, TheFirstFolderHoldingTheDataWins) {
    // Each row marks the folders from the one expected onwards: only earlier ones lack the data.
    const std::vector<const char*> order = {"cwd",           "prefix/share/tyvok", "prefix/bin/data",
                                            "xdghome/tyvok", "sys1/tyvok",         "sys2/tyvok"};
    for (std::size_t first = 0; first < order.size(); ++first) {
        SCOPED_TRACE(order[first]);
        // Clears the markers of the round before, which would otherwise let an earlier folder win.
        // Removing a file that is not there is no error.
        for (const char* d : order) fs::remove(m_root / d / kDataMarker);
        for (std::size_t i = first; i < order.size(); ++i) Mark(order[i]);
        const DataDirResult r = FindDataDir(Lookup());
        ASSERT_TRUE(r.bFound);
        EXPECT_EQ(r.dir, P(order[first]));
        std::vector<fs::path> expected;
        // The search stops at the folder it finds and lists that one too: with first = 2 it has
        // looked at three.
        for (std::size_t i = 0; i <= first; ++i) expected.push_back(P(order[i]));
        EXPECT_EQ(r.looked, expected);
    }
}

TEST_F(DataDirTest, NothingFoundNamesEveryFolderLookedAt) {
    const DataDirResult r = FindDataDir(Lookup());
    EXPECT_FALSE(r.bFound);
    const std::vector<fs::path> expected = {P("cwd"),           P("prefix/share/tyvok"), P("prefix/bin/data"),
                                            P("xdghome/tyvok"), P("sys1/tyvok"),         P("sys2/tyvok")};
    EXPECT_EQ(r.looked, expected);
    // The message must stay on one line however many folders it names.
    const std::string line = NoDataLine(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find(kDataMarker), std::string::npos);
    EXPECT_NE(line.find("--data-dir"), std::string::npos) << "the option to use";
    for (const fs::path& p : expected) EXPECT_NE(line.find(p.string()), std::string::npos) << p;
}

TEST_F(DataDirTest, AGivenFolderIsTheOnlyOneLookedAt) {
    // These two would be found by the normal search; they show that a given folder without data
    // does not fall back to it.
    Mark("cwd");
    Mark("sys1/tyvok");
    DataLookup l = Lookup();
    l.dataDir = (m_root / "explicit").string();
    DataDirResult r = FindDataDir(l);
    EXPECT_FALSE(r.bFound);
    EXPECT_EQ(r.looked, std::vector<fs::path>{P("explicit")});

    Mark("explicit");
    r = FindDataDir(l);
    EXPECT_TRUE(r.bFound);
    EXPECT_EQ(r.dir, P("explicit"));

    // A relative one is taken from the folder the game was started in.
    l.dataDir = "../explicit";
    r = FindDataDir(l);
    EXPECT_TRUE(r.bFound);
    EXPECT_EQ(r.dir, P("explicit"));

    // A folder that does not exist is an ordinary miss, still listed as looked at.
    l.dataDir = "/nonexistent";
    r = FindDataDir(l);
    EXPECT_FALSE(r.bFound);
    EXPECT_EQ(r.looked, std::vector<fs::path>{"/nonexistent"});
}

TEST_F(DataDirTest, TheXdgDefaultsApplyWhenTheVariablesAreUnsetEmptyOrRelative) {
    Mark("home/.local/share/tyvok");
    // The cast gives all the list's elements one type; a bare nullptr beside string literals would
    // not compile.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        SCOPED_TRACE(home == nullptr ? "unset" : home);
        DataLookup l = Lookup();
        l.pXdgDataHome = home;
        const DataDirResult r = FindDataDir(l);
        ASSERT_TRUE(r.bFound);
        EXPECT_EQ(r.dir, P("home/.local/share/tyvok"));
    }
    // Without a home the data home is skipped; without XDG_DATA_DIRS the system's folders follow.
    DataLookup l = Lookup();
    // The marked folder below home must now stay out of reach, since nothing leads to it.
    l.pXdgDataHome = nullptr;
    l.pHome = nullptr;
    l.pXdgDataDirs = nullptr;
    const DataDirResult r = FindDataDir(l);
    const std::vector<fs::path> expected = {P("cwd"), P("prefix/share/tyvok"), P("prefix/bin/data"),
                                            "/usr/local/share/tyvok", "/usr/share/tyvok"};
    // The system folders may hold an installed game: compare as far as the search went.
    ASSERT_GE(r.looked.size(), 4u);
    // std::equal below takes no end for the second range, so the search must not have listed more
    // than expected holds.
    ASSERT_LE(r.looked.size(), expected.size());
    EXPECT_TRUE(std::equal(r.looked.begin(), r.looked.end(), expected.begin()));
}

TEST_F(DataDirTest, RelativeAndEmptyEntriesOfXdgDataDirsAreSkipped) {
    Mark("sys2/tyvok");
    // Splits into two empty entries, a relative one, sys2 and an empty one at the end; sys2 alone
    // is usable. The string is a named variable because the lookup keeps only a pointer to it.
    const std::string dirs = "::relative:" + (m_root / "sys2").string() + ":";
    DataLookup l = Lookup();
    l.pXdgDataDirs = dirs.c_str();
    const DataDirResult r = FindDataDir(l);
    ASSERT_TRUE(r.bFound);
    EXPECT_EQ(r.dir, P("sys2/tyvok"));
    EXPECT_EQ(r.looked.size(), 5u);  // cwd, two beside the program, data home, sys2
}

TEST_F(DataDirTest, WithoutTheProgramsFolderThatStepIsSkipped) {
    DataLookup l = Lookup();
    l.programDir.clear();
    const DataDirResult r = FindDataDir(l);
    // The usual six less the two that are found from the program's folder.
    EXPECT_EQ(r.looked.size(), 4u);
    EXPECT_EQ(std::count(r.looked.begin(), r.looked.end(), P("prefix/share/tyvok")), 0);
    EXPECT_EQ(std::count(r.looked.begin(), r.looked.end(), P("prefix/bin/data")), 0);
}

TEST(CurrentDataLookupTest, ReadsTheXdgVariablesAndHomeFromTheEnvironment) {
    const char* names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "HOME"};
    std::vector<std::string> saved;
    // Kept beside the values because a variable that was unset must be unset again, not set to
    // empty.
    std::vector<bool> wasSet;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        wasSet.push_back(v != nullptr);
        saved.emplace_back(v != nullptr ? v : "");
    }
    ::setenv("XDG_DATA_HOME", "/xdg/home", 1);
    ::setenv("XDG_DATA_DIRS", "/xdg/a:/xdg/b", 1);
    ::unsetenv("HOME");
    const DataLookup l = CurrentDataLookup("");
    EXPECT_STREQ(l.pXdgDataHome, "/xdg/home");
    EXPECT_STREQ(l.pXdgDataDirs, "/xdg/a:/xdg/b");
    EXPECT_EQ(l.pHome, nullptr);
    // The environment belongs to the whole test process, so later tests need it put back. The
    // checks above are EXPECTs, which carry on after a failure; an ASSERT there would return
    // before this loop.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (wasSet[i]) ::setenv(names[i], saved[i].c_str(), 1);
        else ::unsetenv(names[i]);
    }
}

TEST(CurrentDataLookupTest, SeesThisProcess) {
    const DataLookup l = CurrentDataLookup("given");
    EXPECT_EQ(l.dataDir, "given");
    EXPECT_EQ(l.currentDir, fs::current_path());
    // The test program's own folder holds the test program.
    ASSERT_FALSE(l.programDir.empty());
    // Ties the check to the test program's file name: renaming tests_app means changing it here.
    EXPECT_TRUE(fs::exists(l.programDir / "tests_app"));
}

}  // namespace
