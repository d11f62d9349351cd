// The settings file on the disk against what a player's system can hold:
// things that are not files, files too large, a link, a read-only file, a
// umask, other systems' line ends and marks, repeated settings, what an
// interrupted write left. Each case: the one line the game says, and the
// file afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/settings_store.h"
#include "desktop/start_env.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// Gives 0 when stat fails, so a missing file shows up as a wrong mode. stat follows links, so for
// a link this is the mode of its target.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Joins the reports into one text, so that a single comparison checks both their wording and their
// number, and a failure prints them all.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Each case must give one report, the default settings and bWritable false, so that a later save
// has a sign to keep off the path.
TEST(SettingsStoreTest, WhatIsNotASettingsFileIsNamedAndLeftAlone) {
    TempDir dir;
    const std::string fifo = dir.path() + "/fifo.cfg";
    // Opening a FIFO for plain reading waits for a writer, and none comes here: a loader that did
    // so would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.path() + "/zero.cfg";
    // /dev/zero never ends, so reading it to the end is no option either. The report names the
    // link, but describes what it leads to.
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string big = dir.TextFile("big.cfg", "");
    // Grows the empty file to 1048577 bytes, one more than the limit.
    ASSERT_EQ(::truncate(big.c_str(), (1 << 20) + 1), 0);
    // Filled with "x" lines to 1048576 bytes exactly. That is still within the size limit, so its
    // 524288 lines run into the limit on lines instead.
    std::string lines;
    while (lines.size() + 2 <= (1 << 20)) lines += "x\n";
    const std::string many = dir.TextFile("many.cfg", lines);
    const struct {
        std::string path;
        std::string line;
    } cases[] = {
        {zero, zero + ": a device, not a file, no settings file; playing with the default settings"},
        {fifo, fifo + ": a FIFO, not a file, no settings file; playing with the default settings"},
        {dir.path(), dir.path() + ": a folder, not a file, no settings file; playing with the default settings"},
        {big, big + ": larger than 1 MB, no settings file; playing with the default settings"},
        {many, many + ": more than 10000 lines, no settings file; playing with the default settings"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> reports;
        const LoadedSettings loaded = LoadSettings(c.path, reports);
        EXPECT_EQ(Joined(reports), c.line + "\n") << c.path;
        EXPECT_FALSE(loaded.bWritable) << c.path;
        EXPECT_TRUE(loaded.settings.bFullscreen) << c.path << ": the defaults";
    }
    EXPECT_TRUE(fs::is_symlink(zero));
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// 9000 lines stay below the limit of 10000, so the file is read, and each line is faulty for want
// of "=". Ten are reported singly and an eleventh report counts the others.
TEST(SettingsStoreTest, AFileOfGarbageKeepsTenReportsAndCountsTheRest) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 9000; ++i) text += "x\n";
    const std::string path = dir.TextFile("tyvok.cfg", text);
    std::vector<std::string> reports;
    LoadSettings(path, reports);
    ASSERT_EQ(reports.size(), 11u);
    EXPECT_EQ(reports[0], path + ":1: expected \"setting = value\" or a \"#\" comment");
    // Each line is two bytes, so size / 2 is 9000 and the count reported is 8990.
    EXPECT_EQ(reports[10], path + ": " + std::to_string(text.size() / 2 - 10) + " more lines not read");
}

// A change written back (the window for the whole screen) and what the file then holds.
struct WriteCase {
    const char* pName;
    std::string before;  // the file's text
    // Runs after the file is written and before it is loaded. A row with nullptr leaves it empty,
    // which the loop tests for.
    std::function<void(const std::string& path)> prepare;
    std::vector<std::string> reports;  // reading it ("@" stands for the path)
    std::string error;                 // writing it back ("" when it succeeds)
    std::string after;                 // "" for: as it was
};

// Puts the path in for each "@". The search resumes behind the inserted path, so an "@" within the
// path itself is not replaced again and the loop ends.
std::string At(std::string text, const std::string& path) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

TEST(SettingsStoreTest, AChangeIsWrittenToTheLineTheReaderTookInTheFilesOwnWay) {
    // The byte-order mark is a literal of its own because a hex escape takes in all the hex digits
    // that follow, and the "f" of fullscreen is one.
    const WriteCase cases[] = {
        {"a bad line before a good one", "fullscreen = maybe\nfullscreen = yes\n", nullptr,
         {"@:1: fullscreen: expected yes or no; keeping yes",
          "@:2: fullscreen is set again (first on line 1): the last line that can be read counts"},
         "", "fullscreen = maybe\nfullscreen = no\n"},
        {"a good line before a bad one", "fullscreen = yes\nfullscreen = maybe\n", nullptr,
         {"@:2: fullscreen is set again (first on line 1): the last line that can be read counts",
          "@:2: fullscreen: expected yes or no; keeping yes"},
         "", "fullscreen = no\nfullscreen = maybe\n"},
        {"set three times, named once", "fullscreen = yes\nfullscreen = yes\nfullscreen = yes\n", nullptr,
         {"@:2: fullscreen is set again (first on line 1): the last line that can be read counts"}, "",
         "fullscreen = yes\nfullscreen = yes\nfullscreen = no\n"},
        {"CRLF line ends", "# mine\r\nfullscreen = yes\r\n", nullptr, {}, "", "# mine\r\nfullscreen = no\r\n"},
        {"CR line ends", "# mine\rfullscreen = yes\rscale = 2\r", nullptr, {}, "",
         "# mine\rfullscreen = no\rscale = 2\r"},
        {"a byte-order mark", "\xEF\xBB\xBF" "fullscreen = yes\n", nullptr, {}, "",
         "\xEF\xBB\xBF" "fullscreen = no\n"},
        {"read-only", "fullscreen = yes\n", [](const std::string& p) { ASSERT_EQ(::chmod(p.c_str(), 0444), 0); },
         {}, "@ is read-only: left as it is", ""},
    };
    for (const WriteCase& c : cases) {
        TempDir dir;
        const std::string path = dir.TextFile("tyvok.cfg", c.before);
        // An ASSERT inside prepare leaves only prepare; the loop goes on.
        if (c.prepare) c.prepare(path);
        std::vector<std::string> reports;
        const LoadedSettings loaded = LoadSettings(path, reports);
        std::vector<std::string> wanted;
        for (const std::string& r : c.reports) wanted.push_back(At(r, path));
        EXPECT_EQ(reports, wanted) << c.pName;
        Settings now = loaded.settings;
        // Every row loads as yes, so this is a real change in each.
        now.bFullscreen = false;
        std::string error;
        // Only the lines the file has are compared: StoreSettings adds the settings it lacks at the end.
        EXPECT_EQ(bSaveSettings(path, now, loaded.settings, error), c.error.empty()) << c.pName;
        EXPECT_EQ(error, At(c.error, path)) << c.pName;
        const std::string text = ReadText(path);
        const std::string& after = c.after.empty() ? c.before : c.after;
        // Only as much of the file as the row spells out is compared; the settings added behind it
        // are not.
        EXPECT_EQ(text.substr(0, after.size()), after) << c.pName;
        if (!c.error.empty()) {
            // A failed save may not add anything either, so here the whole text has to match.
            EXPECT_EQ(text, c.before) << c.pName;
        }
        // The lines added keep the file's line end.
        if (c.after.find("\r\n") != std::string::npos) {
            const std::string added = text.substr(after.size());
            // If nothing had been added, the count of bare line ends below would be 0 without
            // proving anything.
            EXPECT_FALSE(added.empty()) << c.pName;
            std::size_t bare = 0;
            // Adds 1 for each "\n" without "\r" before it: "a\r\nb\n" would give 1. A "\n" at the
            // very start counts as well, since the text before it already ends in a full line end.
            for (std::size_t i = 0; i < added.size(); ++i) bare += added[i] == '\n' && (i == 0 || added[i - 1] != '\r');
            EXPECT_EQ(bare, 0u) << c.pName << ": " << added;
        }
    }
}

TEST(SettingsStoreTest, ALinkIsWrittenThroughToItsTargetAndStays) {
    TempDir dir;
    fs::create_directories(dir.path() + "/dotfiles");
    fs::create_directories(dir.path() + "/config/tyvok");
    const std::string target = dir.TextFile("dotfiles/tyvok.cfg", "fullscreen = yes\n");
    const std::string link = dir.path() + "/config/tyvok/tyvok.cfg";
    // The link is relative and is resolved from its own folder, config/tyvok, hence the two steps
    // up.
    ASSERT_EQ(::symlink("../../dotfiles/tyvok.cfg", link.c_str()), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::vector<std::string> reports;
    const LoadedSettings loaded = LoadSettings(link, reports);
    EXPECT_TRUE(reports.empty());
    Settings now = loaded.settings;
    now.bFullscreen = false;
    std::string error;
    ASSERT_TRUE(bSaveSettings(link, now, loaded.settings, error)) << error;
    // Replacing the file at the link's own path would leave a plain file here and the old text in
    // dotfiles.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../../dotfiles/tyvok.cfg");
    // rfind from position 0 tests the beginning only; added settings may follow.
    EXPECT_EQ(ReadText(target).rfind("fullscreen = no\n", 0), 0u);
    EXPECT_EQ(ModeOf(target), 0640u);
    // One entry in each folder: the write leaves no temporary file beside the link or beside the
    // target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/config/tyvok"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() + "/dotfiles"), fs::directory_iterator()), 1);
}

// Loading a path that does not exist creates the folder and the file, without a report. The mode
// is 0666 less the bits of the umask: 022 gives 0644 and 077 gives 0600.
TEST(SettingsStoreTest, ANewFileGetsTheUmasksMode) {
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{077, 0600}, {022, 0644}, {002, 0664}}) {
        TempDir dir;
        const std::string path = dir.path() + "/tyvok/tyvok.cfg";
        // The umask belongs to the whole process; the call returns the old one, which is put back
        // right after the load and before the checks.
        const mode_t old = ::umask(mask);
        std::vector<std::string> reports;
        LoadSettings(path, reports);
        ::umask(old);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mask;
    }
}

// A leftover is known by its name: the file's own with a dot in front, then a process number, if
// there is one, and six characters. It goes only if no such process runs.
TEST(SettingsStoreTest, WhatAnInterruptedWriteLeftGoesAtTheNextStart) {
    TempDir dir;
    const std::string path = dir.TextFile("tyvok.cfg", "fullscreen = yes\n");
    // Carries the number of this very process, which is certainly running.
    const std::string mine = ".tyvok.cfg." + std::to_string(::getpid()) + ".Ab12Cd";
    const struct {
        std::string name;
        bool bStays;
    } files[] = {
        {".tyvok.cfg.999999999.Xy34Zw", false},  // no such process
        {".tyvok.cfg.aB3dE6", false},            // an older version's
        {".tyvok.cfg.1.Qw12Er", true},           // a writer still running
        {mine, true},                            // this process's own
        {".other.cfg.999999999.Xy34Zw", true},   // not this file's
        {".tyvok.cfg.999999999.long-name", true},
    };
    for (const auto& f : files) dir.TextFile(f.name, "half");
    std::vector<std::string> reports;
    LoadSettings(path, reports);
    for (const auto& f : files) EXPECT_EQ(fs::exists(dir.path() + "/" + f.name), f.bStays) << f.name;
    // Loading alone does not add the settings the file lacks; that waits for a save.
    EXPECT_EQ(ReadText(path), "fullscreen = yes\n");
}

TEST(SettingsStoreTest, RelativePathsOfTheEnvironmentAreMadeAbsoluteAtStart) {
    const fs::path here = fs::current_path();
    const struct {
        const char* pList;
        // The characters that divide the list; "" makes the whole text one path. They come out as
        // they stood, and an empty entry stays empty instead of becoming the current folder, so
        // "::" is unchanged.
        const char* pSeparators;
        std::string absolute;
    } cases[] = {
        {"relhome", "", (here / "relhome").string()},
        {"./relhome/../home", "", (here / "home").string()},
        {"/home/me", "", "/home/me"},
        {"fonts/gm.sf2:/usr/share/a.sf2;b.sf3", ":;",
         (here / "fonts/gm.sf2").string() + ":/usr/share/a.sf2;" + (here / "b.sf3").string()},
        {"::", ":;", "::"},
    };
    for (const auto& c : cases) EXPECT_EQ(AbsolutePathList(c.pList, here, c.pSeparators), c.absolute) << c.pList;
    const char* pHome = std::getenv("HOME");
    // Copied, because setenv may make the text getenv pointed to invalid. Afterwards pHome is only
    // compared with null, to tell a HOME that was unset from an empty one.
    const std::string saved = pHome != nullptr ? pHome : "";
    ::setenv("HOME", "relhome", 1);
    MakeEnvironmentPathsAbsolute();
    EXPECT_EQ(std::string(std::getenv("HOME")), (here / "relhome").string());
    if (pHome != nullptr) {
        ::setenv("HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

}  // namespace
