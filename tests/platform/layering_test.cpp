// The game above the platform never sees SDL: only the SDL backend includes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(LayeringTest, OnlyTheSdlBackendIncludesSdl) {
    namespace fs = std::filesystem;
    const fs::path root = TYVOK_SOURCE_DIR;
    // "#include <SDL...>", "#include \"SDL2/SDL...\"" and the like.
    auto bIncludesSdl = [](const std::string& line) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') return false;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
        at = line.find_first_of("<\"", at + 7);
        if (at == std::string::npos) return false;
        std::string name = line.substr(at + 1);
        if (name.rfind("SDL2/", 0) == 0) name = name.substr(5);
        return name.rfind("SDL", 0) == 0;
    };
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
            while (std::getline(f, line)) EXPECT_FALSE(bIncludesSdl(line)) << rel << ": " << line;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
