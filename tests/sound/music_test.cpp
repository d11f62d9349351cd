// The music commands and the device's state on the headless backend.
#include <string>

#include "platform/common/midi_file.h"
#include "platform/music.h"
#include "platform/testing/music_control.h"
#include "sound/vel_music.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;
using Mode = plat::control::MusicMode;

// Format 0, one track, 480 ticks a quarter, 120 beats a minute: one note of
// 960 ticks, that is one second.
Bytes OneSecondMidi() {
    // 960 ticks at 480 a quarter are two quarters of 500000 us each, so the piece lasts 1000 ms.
    // The delta 87 40 is 7 * 128 + 64 = 960.
    const Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo 500000
                         0x00, 0x90, 0x3C, 0x64,                    // note on
                         0x87, 0x40, 0x80, 0x3C, 0x00,              // 960 ticks later, note off
                         0x00, 0xFF, 0x2F, 0x00};
    // The header and track lengths are big-endian, hence B16 and B32 here and not the U16 and U32
    // of the RIFF fixtures.
    return Join({"MThd", B32(6), B16(0), B16(1), B16(480), "MTrk", B32(static_cast<std::uint32_t>(track.size())),
                 Raw(track)});
}

// Each test finds a playable one-second file and a file of the wrong kind in the scratch folder.
// They are written anew in SetUp because SoundTest's TearDown empties the folder.
class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        midi = WriteScratch("SONG.MID", OneSecondMidi());
        // A RIFF header with the RMID form type, not the MThd that a standard MIDI file begins
        // with.
        WriteScratch("NOTMIDI.MID", Join({"RIFF", U32(4), "RMID"}));
    }
    // mciSendString returns 0 for success. No window is passed, so nothing is there to receive the
    // message that notify asks for.
    static bool Send(const std::string& command) { return plat::mciSendString(command.c_str(), nullptr, 0, nullptr) == 0; }
    static std::uint64_t Pos() { return plat::headless::MusicPositionMs(); }
    std::string midi;
};

TEST_F(MusicTest, CommandsAnswerByTheDeviceState) {
    const std::string notMidi = (ScratchDir() / "NOTMIDI.MID").string();
    struct Step {
        std::string command;
        bool bResult;
    };
    // The rows run in order against one device, and each answer depends on the rows before it:
    // "stop MEDIA" fails before the open, succeeds after the play, and fails again after "close
    // all". A row put in or moved can change the answers below it.
    const Step steps[] = {
        {"stop MEDIA", false},                 // nothing open
        {"play MEDIA notify", false},
        {"play MEDIA from 0 notify", false},
        {"close all", true},                   // whether or not anything is open
        {"open NOSUCH.MID type sequencer alias MEDIA", false},
        {"open " + notMidi + " type sequencer alias MEDIA", false},
        {"open " + midi + " type waveaudio alias MEDIA", false},
        {"open " + midi + " type sequencer alias MEDIA", true},
        {"open " + midi + " type sequencer alias MEDIA", false},  // already open
        {"play OTHER from 0 notify", false},   // names nothing
        {"pause MEDIA", false},                // not a command of ours
        {"play MEDIA from 0", false},
        {"", false},
        {"play MEDIA from 0 notify", true},
        {"stop MEDIA", true},
        {"play MEDIA notify", true},
        {"close all", true},
        {"stop MEDIA", false},
        {"close all", true},
    };
    for (const Step& s : steps) EXPECT_EQ(Send(s.command), s.bResult) << s.command;
    // Refused commands are logged too, the empty one included, so the log has one entry for each
    // row.
    ASSERT_EQ(plat::headless::MusicLog().size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(plat::headless::MusicLog()[i].command, steps[i].command);
        EXPECT_EQ(plat::headless::MusicLog()[i].bResult, steps[i].bResult);
    }
    // A refused command is told by its return value alone; no error report is made.
    EXPECT_TRUE(plat::headless::Reports().empty());
}

TEST_F(MusicTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
    ASSERT_TRUE(Send("open " + midi + " type sequencer alias MEDIA"));
    EXPECT_EQ(plat::headless::MusicLengthMs(), 1000u);
    ASSERT_TRUE(Send("play MEDIA from 0 notify"));
    plat::headless::AdvanceMs(300);
    ASSERT_TRUE(Send("stop MEDIA"));
    const std::uint64_t stoppedAt = Pos();
    EXPECT_GE(stoppedAt, 300u);
    // The 10 ms of slack allows for virtual time that passes besides the AdvanceMs calls.
    EXPECT_LT(stoppedAt, 310u);
    plat::headless::AdvanceMs(5000);
    // The 5000 ms are far longer than the piece, so a position that still ran while stopped would
    // show here.
    EXPECT_EQ(Pos(), stoppedAt);
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Stopped);
    ASSERT_TRUE(Send("play MEDIA notify"));
    plat::headless::AdvanceMs(200);
    // Counted from where it stopped: about 300 + 200 = 500 ms, still inside the 1000 ms piece, so
    // the mode must be Playing.
    EXPECT_GE(Pos(), stoppedAt + 200);
    EXPECT_LT(Pos(), stoppedAt + 210);
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Playing);
}

TEST_F(MusicTest, AnEndedPieceIsNotRestartedByPlayingOn) {
    ASSERT_TRUE(Send("open " + midi + " type sequencer alias MEDIA"));
    ASSERT_TRUE(Send("play MEDIA from 0 notify"));
    // 500 ms past the end of the piece.
    plat::headless::AdvanceMs(1500);
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Ended);
    EXPECT_TRUE(Send("stop MEDIA"));
    // Stop and play are both accepted on an ended piece but change nothing: the mode stays Ended
    // and the position stays at the full length, 1000 ms. It takes "from 0" to make it sound
    // again.
    EXPECT_TRUE(Send("play MEDIA notify"));
    plat::headless::AdvanceMs(100);
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Ended);
    EXPECT_EQ(Pos(), 1000u);
    // Played from the start, it sounds again.
    EXPECT_TRUE(Send("play MEDIA from 0 notify"));
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Playing);
    EXPECT_LT(Pos(), 10u);
}

TEST_F(MusicTest, PlayingOnAPieceNeverStartedStartsItFromTheBeginning) {
    ASSERT_TRUE(Send("open " + midi + " type sequencer alias MEDIA"));
    // Opening leaves the device Stopped at the start, the same mode as after a stop, so playing on
    // from there begins at 0.
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Stopped);
    EXPECT_TRUE(Send("play MEDIA notify"));
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Playing);
    EXPECT_LT(Pos(), 10u);
}

TEST_F(MusicTest, CVelMusicSendsTheFiveCommands) {
    const std::filesystem::path was = std::filesystem::current_path();
    // The expected log has the bare name SONG.MID, which is found just when the scratch folder is
    // the current one.
    std::filesystem::current_path(ScratchDir());
    CVelMusic music;
    EXPECT_TRUE(music.bOpen("SONG.MID"));
    EXPECT_TRUE(music.bPlay(nullptr));
    EXPECT_TRUE(music.bStop());
    EXPECT_TRUE(music.bResume(nullptr));
    EXPECT_TRUE(music.bClose());
    // After bClose the command is still sent and the device refuses it, which is why the log ends
    // with one more "stop MEDIA".
    EXPECT_FALSE(music.bStop());
    std::vector<std::string> sent;
    for (const auto& c : plat::headless::MusicLog()) sent.push_back(c.command);
    // Six calls make seven commands, because bOpen sends "close all" before its open.
    EXPECT_EQ(sent, (std::vector<std::string>{"close all", "open SONG.MID type sequencer alias MEDIA",
                                              "play MEDIA from 0 notify", "stop MEDIA", "play MEDIA notify",
                                              "close all", "stop MEDIA"}));
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow. The checks above are EXPECTs, so a failed one still gets here.
    std::filesystem::current_path(was);
}

TEST_F(MusicTest, AMissingFileOpensNothingAndSaysNothing) {
    CVelMusic music;
    EXPECT_FALSE(music.bOpen("NOSUCH.MID"));
    // After the failed open nothing is playing under the alias, so the later calls fail by their
    // return value, with no report and no quit.
    EXPECT_FALSE(music.bPlay(nullptr));
    EXPECT_FALSE(music.bStop());
    EXPECT_FALSE(music.bResume(nullptr));
    EXPECT_TRUE(plat::headless::Reports().empty());
    EXPECT_FALSE(TakeQuit());
}

TEST_F(MusicTest, ANameTooLongForTheCommandIsRefusedNotCut) {
    CVelMusic music;
    // "open " and " type sequencer alias MEDIA" leave 223 characters in 256 bytes.
    const std::string fits(223, 'a');
    const std::string tooLong(224, 'a');
    EXPECT_FALSE(music.bOpen(tooLong.c_str()));
    // The length is checked after "close all" has gone out: a refused name still closes what was
    // open, but no open command follows.
    ASSERT_EQ(plat::headless::MusicLog().size(), 1u);
    EXPECT_EQ(plat::headless::MusicLog()[0].command, "close all");
    EXPECT_FALSE(music.bOpen(fits.c_str()));  // sent whole; no such file
    // One entry from the refused name and two from this one, its "close all" and its open. With
    // 223 characters the command is 5 + 223 + 27 = 255 long, and the terminating null fills the
    // 256th byte.
    ASSERT_EQ(plat::headless::MusicLog().size(), 3u);
    EXPECT_EQ(plat::headless::MusicLog()[2].command, "open " + fits + " type sequencer alias MEDIA");
}

TEST_F(MusicTest, ConfigureClosesTheDevice) {
    ASSERT_TRUE(Send("open " + midi + " type sequencer alias MEDIA"));
    // The open device is dropped along with the old configuration, so no test inherits music from
    // the one before.
    plat::headless::Configure({});
    EXPECT_EQ(plat::control::CurrentMusicMode(), Mode::Closed);
    EXPECT_FALSE(Send("stop MEDIA"));
}

TEST(MidiLengthTest, FollowsTheTempoMapToTheLastEvent) {
    // 480 ticks at 500000 us a quarter, then 480 at 1000000, then the end 240 ticks later at 250000.
    const Bytes conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF, 0x51, 0x03,
                             0x0F, 0x42, 0x40, 0x83, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0xFF, 0x2F, 0x00};
    // Running status: two note-ons after one status byte, the last 1200 ticks in.
    const Bytes notes = {0x00, 0x99, 0x24, 0x64, 0x00, 0x26, 0x64, 0x89, 0x30, 0x89, 0x24, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    // Format 1, so the tempos of the first track must also time the notes of the second. In the
    // note track the first 89 belongs to the delta 89 30, 9 * 128 + 48 = 1200, and the next 89 is
    // the note-off status.
    const Bytes file = Join({"MThd", B32(6), B16(1), B16(2), B16(480), "MTrk",
                             B32(static_cast<std::uint32_t>(conductor.size())), Raw(conductor), "MTrk",
                             B32(static_cast<std::uint32_t>(notes.size())), Raw(notes)});
    // The conductor track ends at tick 960 and the notes at 1200, so the last 240 ticks, half a
    // quarter at 250000 us, come from the longer track: 125 ms.
    EXPECT_EQ(plat::common::MidiLengthMs(file), 500 + 1000 + 125);
    // The header announces 6 bytes of data and holds 4.
    EXPECT_EQ(plat::common::MidiLengthMs(Join({"MThd", B32(6), B16(0), B16(1)})), -1);  // cut short
    EXPECT_EQ(plat::common::MidiLengthMs(Join({"RIFF", U32(4), "RMID"})), -1);
}

}  // namespace
