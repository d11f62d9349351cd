// Who may include what. The game above the platform never sees SDL or the
// browser's headers: only their backends do. The platform includes nothing
// of the game, and util/ nothing of the program. The test controls are reached only by the tests, the harness,
// the fuzz targets and the benchmarks, and the backend contract and the
// backends' helpers only by the platform itself. The SDL backend's helpers
// that need no SDL (platform/sdl/helpers/) include none. The game names none of the
// programs that run it, nor the replay's machinery; base/, below the game's
// folders, includes none of them; the desktop program is reached only by programs and tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder list of cmake/TyvokGame.cmake, as "a,b,c".
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item + "/");
    return out;
}

bool bUnder(const std::string& path, const std::string& folder) { return path.rfind(folder, 0) == 0; }

bool bUnderAny(const std::string& path, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        if (bUnder(path, folder)) return true;
    return false;
}

// The name in "#include <name>" or "#include \"name\"", or "" for any other line.
std::string IncludedName(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return "";
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
    at = line.find_first_of("<\"", at + 7);
    if (at == std::string::npos) return "";
    const std::size_t end = line.find_first_of(">\"", at + 1);
    return line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

bool bSdlHeader(std::string name) {
    if (bUnder(name, "SDL2/")) name = name.substr(5);
    return bUnder(name, "SDL");
}

bool bEmscriptenHeader(const std::string& name) { return bUnder(name, "emscripten"); }

struct Include {
    std::string file;  // relative to the source folder
    std::string name;
};

// Every include of every source and header in the repository's code folders.
std::vector<Include> AllIncludes() {
    const fs::path root = TYVOK_SOURCE_DIR;
    std::vector<Include> out;
    for (const char* dir : {"base", "app", "desktop", "draw", "han", "objects", "sound", "platform", "util", "tools", "bench", "tests",
                            "fuzz", "web"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream f(entry.path());
            for (std::string line; std::getline(f, line);) {
                const std::string name = IncludedName(line);
                if (!name.empty()) out.push_back(Include{rel, name});
            }
        }
    }
    return out;
}

class LayeringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_includes = AllIncludes(); }
    static std::vector<Include> s_includes;
    const std::vector<std::string> m_gameDirs = Split(TYVOK_GAME_DIRS);
    const std::vector<std::string> m_backendDirs = Split(TYVOK_BACKEND_DIRS);
};

std::vector<Include> LayeringTest::s_includes;

TEST_F(LayeringTest, TheRepositoryIsRead) {
    EXPECT_GT(s_includes.size(), 100u);
    EXPECT_FALSE(m_gameDirs.empty());
    EXPECT_FALSE(m_backendDirs.empty());
}

// The folders of platform/ that are not backends; every other one must be in the build's list of backends.
TEST_F(LayeringTest, EveryBackendFolderIsAListedBackend) {
    const std::vector<std::string> shared = {"platform/backend/", "platform/common/", "platform/options/",
                                             "platform/replay/", "platform/testing/"};
    for (const auto& entry : fs::directory_iterator(fs::path(TYVOK_SOURCE_DIR) / "platform")) {
        if (!entry.is_directory()) continue;
        const std::string dir = "platform/" + entry.path().filename().string() + "/";
        EXPECT_TRUE(bUnderAny(dir, shared) || bUnderAny(dir, m_backendDirs)) << dir << " is no backend the build knows";
    }
    for (const std::string& dir : m_backendDirs)
        EXPECT_TRUE(fs::is_directory(fs::path(TYVOK_SOURCE_DIR) / dir)) << dir;
}

TEST_F(LayeringTest, NoBackendIncludesAnother) {
    for (const Include& i : s_includes) {
        for (const std::string& dir : m_backendDirs) {
            if (!bUnder(i.name, dir)) continue;
            EXPECT_TRUE(bUnder(i.file, dir) || !bUnderAny(i.file, m_backendDirs)) << i.file << " includes " << i.name;
        }
    }
}

TEST_F(LayeringTest, OnlyTheSdlBackendIncludesSdl) {
    for (const Include& i : s_includes) {
        if (bUnder(i.file, "platform/sdl/") || bUnder(i.file, "tests/sound_sdl/") || bUnder(i.file, "tests/gamepad_sdl/") ||
            bUnder(i.file, "tests/present_sdl/"))
            continue;
        EXPECT_FALSE(bSdlHeader(i.name)) << i.file << " includes " << i.name;
    }
}

// The SDL backend's helpers are built without SDL, so that the tests reach them on every build: they include no
// SDL header and nothing of the backend around them, and only that backend and the tests include them.
TEST_F(LayeringTest, TheSdlBackendsHelpersNeedNoSdl) {
    std::size_t helpers = 0;
    for (const Include& i : s_includes) {
        if (!bUnder(i.file, "platform/sdl/helpers/")) continue;
        ++helpers;
        EXPECT_FALSE(bSdlHeader(i.name)) << i.file << " includes " << i.name;
        EXPECT_TRUE(!bUnder(i.name, "platform/sdl/") || bUnder(i.name, "platform/sdl/helpers/"))
            << i.file << " includes " << i.name;
    }
    EXPECT_GT(helpers, 0u);
}

TEST_F(LayeringTest, OnlyTheSdlBackendAndTheTestsReachItsHelpers) {
    for (const Include& i : s_includes) {
        if (!bUnder(i.name, "platform/sdl/helpers/")) continue;
        EXPECT_TRUE(bUnder(i.file, "platform/sdl/") || bUnder(i.file, "tests/")) << i.file << " includes " << i.name;
    }
}

TEST_F(LayeringTest, OnlyTheWebBackendIncludesEmscripten) {
    for (const Include& i : s_includes) {
        if (bUnder(i.file, "platform/web/")) continue;
        EXPECT_FALSE(bEmscriptenHeader(i.name)) << i.file << " includes " << i.name;
    }
}

TEST_F(LayeringTest, ThePlatformIncludesNothingOfTheGame) {
    std::vector<std::string> above = m_gameDirs;
    for (const char* program : {"desktop/", "web/", "tools/"}) above.push_back(program);
    for (const Include& i : s_includes) {
        if (!bUnder(i.file, "platform/") && !bUnder(i.file, "util/")) continue;
        EXPECT_FALSE(bUnderAny(i.name, above)) << i.file << " includes " << i.name;
    }
}

TEST_F(LayeringTest, UtilIncludesOnlyItselfAndTheStandardLibrary) {
    for (const Include& i : s_includes) {
        if (!bUnder(i.file, "util/")) continue;
        EXPECT_TRUE(bUnder(i.name, "util/") || i.name.find('/') == std::string::npos) << i.file << " includes " << i.name;
    }
}

TEST_F(LayeringTest, OnlyTestsAndTheHarnessReachTheTestControls) {
    const std::vector<std::string> allowed = {"platform/testing/", "platform/headless/", "tests/", "tools/harness/",
                                              "fuzz/", "bench/"};
    for (const Include& i : s_includes) {
        if (!bUnder(i.name, "platform/testing/") || bUnderAny(i.file, allowed)) continue;
        // A shared service may define the knobs it is tested with.
        const bool bServiceImplementation =
            bUnder(i.file, "platform/") && i.file.find('/', 9) == std::string::npos && i.file.ends_with(".cpp");
        EXPECT_TRUE(bServiceImplementation) << i.file << " includes " << i.name;
    }
}

TEST_F(LayeringTest, TheGameCallsOnlyTheServices) {
    // Nor the programs that run it (they reach it through app/loop_hooks.h), nor the replay's machinery.
    std::vector<std::string> inner = {"platform/backend/", "platform/common/", "platform/testing/",
                                      "platform/replay/",  "desktop/",         "web/",
                                      "tools/"};
    inner.insert(inner.end(), m_backendDirs.begin(), m_backendDirs.end());
    for (const Include& i : s_includes) {
        if (!bUnderAny(i.file, m_gameDirs)) continue;
        EXPECT_FALSE(bUnderAny(i.name, inner)) << i.file << " includes " << i.name;
    }
}

// The headers every game folder includes stand below all of them.
TEST_F(LayeringTest, BaseIncludesNothingAboveIt) {
    for (const Include& i : s_includes) {
        if (!bUnder(i.file, "base/")) continue;
        const bool bBelow = bUnder(i.name, "base/") || bUnder(i.name, "platform/") || bUnder(i.name, "util/") ||
                            i.name.find('/') == std::string::npos;
        EXPECT_TRUE(bBelow) << i.file << " includes " << i.name;
    }
}

// The desktop program stands above the game: only programs reach it (the
// browser's start-up for the demo it watches), and their tests.
TEST_F(LayeringTest, OnlyProgramsAndTestsIncludeTheDesktopProgram) {
    const std::vector<std::string> allowed = {"desktop/", "web/", "tools/", "tests/", "fuzz/"};
    for (const Include& i : s_includes) {
        if (!bUnder(i.name, "desktop/") || bUnderAny(i.file, allowed)) continue;
        ADD_FAILURE() << i.file << " includes " << i.name;
    }
}

}  // namespace
