// Which soundfont the MIDI player is given, and where it is looked for.
#include "platform/sdl/helpers/soundfont.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;
namespace fs = std::filesystem;
using plat::sdl::ChooseSoundFont;

// Gives a test its own folder under the scratch folder. SetUp makes it before the body runs and
// TearDown clears up afterwards, so that files made by one test don't become candidates in the
// next.
class SoundFontTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root); }
    void TearDown() override { EmptyScratch(); }
    std::string Make(const std::string& name) {
        const fs::path p = root / name;
        fs::create_directories(p.parent_path());
        // The length 12 has to be given: without it the string would end at the first zero byte,
        // after "RIFF" and the 4. That size of 4 covers just the form type "sfbk", so this is a
        // header with no sound data in it.
        WriteText(p.string(), std::string("RIFF\x04\0\0\0sfbk", 12));  // a RIFF form of type sfbk
        return p.string();
    }
    // Only names a path and creates nothing, which lets a test list places that do not exist. Make
    // returns the same spelling for the same name, so the results can be compared as strings.
    std::string At(const std::string& name) const { return (root / name).string(); }
    fs::path root = ScratchDir() / "fonts";
};

// Works from the last place to the first: each file made outranks the answer before it, so a
// changed answer at every step shows the order.
TEST_F(SoundFontTest, ThePlacesInOrderFilesAndFolders) {
    const std::vector<std::string> places = {At("a/first.sf3"), At("b"), At("c/third.sf2")};
    // None of the three places exists yet, and the answer is an empty path.
    EXPECT_EQ(ChooseSoundFont("", "", nullptr, places).path, "");
    const std::string third = Make("c/third.sf2");
    EXPECT_EQ(ChooseSoundFont("", "", nullptr, places).path, third);
    // A folder: any soundfont in it, by name, and files of other kinds not at all.
    Make("b/readme.txt");
    // The readme sorts before zeta and would win if other kinds of file counted. The capitals in
    // .SF2 show that the case of the ending doesn't matter.
    const std::string zeta = Make("b/zeta.SF2");
    EXPECT_EQ(ChooseSoundFont("", "", nullptr, places).path, zeta);
    // Made after zeta but chosen over it, so the order is by name and not by age.
    const std::string alpha = Make("b/alpha.sf3");
    EXPECT_EQ(ChooseSoundFont("", "", nullptr, places).path, alpha);
    // ... but the usual names first.
    const std::string usual = Make("b/FluidR3_GM.sf2");
    EXPECT_EQ(ChooseSoundFont("", "", nullptr, places).path, usual);
    const std::string first = Make("a/first.sf3");
    EXPECT_EQ(ChooseSoundFont("", "", nullptr, places).path, first);
    // Passing over places that are missing leaves no note; the table of cases further down shows
    // what does.
    EXPECT_TRUE(ChooseSoundFont("", "", nullptr, places).notes.empty());
}

TEST_F(SoundFontTest, AFolderOfTheFilesNameIsNoSoundFont) {
    // The folder carries a soundfont's ending, so a match on the name alone would choose it. The
    // search must go on to the second place.
    fs::create_directories(At("a/first.sf3"));
    const std::string second = Make("second.sf2");
    EXPECT_EQ(ChooseSoundFont("", "", nullptr, {At("a"), second}).path, second);
}

TEST_F(SoundFontTest, ThePlayersChoiceAndTheEnvironmentComeFirstWhenTheyExist) {
    const std::string system = Make("system.sf2");
    const std::string mine = Make("mine.sf2");
    const std::string env = Make("env.sf3");
    // Each row expects the first usable file out of preferred, envValue and system. Notes are
    // compared whole and in order, so a refused preference is reported ahead of a refused
    // environment value.
    const struct {
        std::string preferred;
        std::string envValue;  // "-" for unset
        std::string path;
        std::vector<std::string> notes;
    } cases[] = {
        {mine, env, mine, {}},
        {"", env, env, {}},
        {"", "-", system, {}},
        {"", "", system, {}},
        {"", At("none.sf2") + ":" + env, env, {}},
        {"", At("none.sf2") + ";" + At("none.sf3"), system,
         {"SDL_SOUNDFONTS names no soundfont that exists (" + At("none.sf2") + ";" + At("none.sf3") +
          "), looking for another"}},
        {At("gone.sf2"), env, env, {"soundfont " + At("gone.sf2") + " (the settings) not found, looking for another"}},
        {At("gone.sf2"), "/nowhere.sf2", system,
         {"soundfont " + At("gone.sf2") + " (the settings) not found, looking for another",
          "SDL_SOUNDFONTS names no soundfont that exists (/nowhere.sf2), looking for another"}},
        // A file that is not one is never handed to the synthesiser.
        {"/etc/passwd", "-", system,
         {"soundfont /etc/passwd (the settings) is not a soundfont (RIFF sfbk), looking for another"}},
        {"", "/etc/passwd", system,
         {"SDL_SOUNDFONTS names no soundfont that exists (/etc/passwd), looking for another"}},
        {"", "-", system, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferred + " / " + c.envValue);
        // A null pointer stands for an unset variable and "" for one set to nothing; both lead to
        // the system file without a note. The second argument is the wording that appears in
        // brackets in the notes.
        const plat::sdl::SoundFontChoice choice =
            ChooseSoundFont(c.preferred, "the settings", c.envValue == "-" ? nullptr : c.envValue.c_str(), {system});
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.notes, c.notes);
    }
}

TEST(SoundFontPlacesTest, WhereTheDistributionsPutThem) {
    const std::vector<std::string> debian = {"/usr/share/sounds/sf3/default-GM.sf3",
                                             "/usr/share/sounds/sf2/default-GM.sf2",
                                             "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                             "/usr/share/sounds/sf2/TimGM6mb.sf2",
                                             "/usr/share/sounds/sf3",
                                             "/usr/share/sounds/sf2"};
    // Puts the user's places in front of the fixed list and the shared data folders behind it, so
    // each expectation spells out only what its arguments change.
    auto with = [&debian](std::vector<std::string> before, std::vector<std::string> after) {
        before.insert(before.end(), debian.begin(), debian.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    // With both variables unset, the user's place comes from the home folder and the shared ones
    // are /usr/local/share and /usr/share.
    EXPECT_EQ(plat::sdl::SoundFontPlaces(nullptr, "/home/me", nullptr),
              with({"/home/me/.local/share/soundfonts"}, {"/usr/local/share/soundfonts", "/usr/share/soundfonts"}));
    // A set data folder replaces the one under home. The relative entry is dropped, the slash at
    // the end is not doubled, and /usr/share appears once.
    EXPECT_EQ(plat::sdl::SoundFontPlaces("/x/data", "/home/me", "/opt/share:relative:/usr/share/"),
              with({"/x/data/soundfonts"}, {"/opt/share/soundfonts", "/usr/share/soundfonts"}));
    // A relative data folder is ignored, and without a home no user place is left. /usr/share is
    // added although the list doesn't name it.
    EXPECT_EQ(plat::sdl::SoundFontPlaces("relative", nullptr, "/opt/share"),
              with({}, {"/opt/share/soundfonts", "/usr/share/soundfonts"}));
}

}  // namespace
