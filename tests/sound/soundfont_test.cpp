// Which soundfont the MIDI player is given.
#include "platform/common/soundfont.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;
namespace fs = std::filesystem;

class SoundFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a/first.sf3", "b/second.sf2", "c/third.sf2"}) paths.push_back((root / name).string());
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Make(int i) {
        fs::create_directories(fs::path(paths[i]).parent_path());
        std::ofstream(paths[i]) << "sfbk";
    }
    fs::path root = ScratchDir() / "fonts";
    std::vector<std::string> paths;
};

TEST_F(SoundFontTest, TheFirstCandidateThatExistsIsTaken) {
    EXPECT_EQ(plat::common::FindSoundFont("", nullptr, paths), "");
    Make(2);
    EXPECT_EQ(plat::common::FindSoundFont("", nullptr, paths), paths[2]);
    Make(1);
    EXPECT_EQ(plat::common::FindSoundFont("", nullptr, paths), paths[1]);
    Make(0);
    EXPECT_EQ(plat::common::FindSoundFont("", nullptr, paths), paths[0]);
}

TEST_F(SoundFontTest, AFolderOfTheNameIsNoSoundFont) {
    fs::create_directories(paths[0]);
    Make(1);
    EXPECT_EQ(plat::common::FindSoundFont("", nullptr, paths), paths[1]);
}

TEST_F(SoundFontTest, TheEnvironmentVariableComesFirstWhenSet) {
    Make(0);
    EXPECT_EQ(plat::common::FindSoundFont("", "/opt/my.sf2", paths), "/opt/my.sf2");
    EXPECT_EQ(plat::common::FindSoundFont("", "", paths), paths[0]);
}

TEST_F(SoundFontTest, ThePlayersChoiceComesFirstWhenItExists) {
    Make(1);
    EXPECT_EQ(plat::common::FindSoundFont(paths[1], "/opt/my.sf2", paths), paths[1]);
    EXPECT_EQ(plat::common::FindSoundFont(paths[0], "/opt/my.sf2", paths), "/opt/my.sf2");  // not there
    EXPECT_EQ(plat::common::FindSoundFont(paths[0], nullptr, paths), paths[1]);
}

TEST(SystemSoundFontTest, TheUsualPlacesInOrder) {
    EXPECT_EQ(plat::common::SystemSoundFonts(),
              (std::vector<std::string>{"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
                                        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}));
}

}  // namespace
