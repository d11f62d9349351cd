// The game above the platform never sees SDL: only the SDL backend includes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(LayeringTest, OnlyTheSdlBackendIncludesSdl) {
    namespace fs = std::filesystem;
    const fs::path root = TYVOK_SOURCE_DIR;
    const std::regex include(R"(#\s*include\s*[<"](SDL2?/)?SDL[^>"]*[>"])");
    int checked = 0;
    for (const char* dir : {"app", "draw", "han", "objects", "sound", "platform", "tools", "bench", "tests"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            if (rel.rfind("platform/sdl/", 0) == 0 || rel.rfind("tests/sound_sdl/", 0) == 0) continue;
            std::ifstream f(entry.path());
            std::string line;
            while (std::getline(f, line)) EXPECT_FALSE(std::regex_search(line, include)) << rel << ": " << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
