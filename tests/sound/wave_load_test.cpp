// Loading WAV files: hand-made RIFF files, the ones that load and every way a
// load fails, each with its message.
#include <cstring>

#include "platform/sound.h"
#include "sound/vel_sound.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;

// The bytes are little-endian: 16, 32, 48 and -16.
const Bytes kSamples = {0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0xF0, 0xFF};  // four 16-bit samples

// The size field counts the form type and the body but not the eight bytes of tag and size. Fmt16
// (24 bytes) with Data(kSamples) (16 bytes) gives 4 + 40 = 44 in a file of 52 bytes.
Bytes Riff(const Bytes& body, const char* form = "WAVE") {
    return Join({"RIFF", U32(static_cast<std::uint32_t>(4 + body.size())), form, Raw(body)});
}

// PCM, mono, 22050 Hz, 16 bits, in a 16-byte "fmt " chunk.
Bytes Fmt16(std::uint16_t tag = 1, std::uint16_t channels = 1, std::uint32_t rate = 22050,
            std::uint16_t align = 2) {
    // The byte rate follows from the other two, 22050 * 2 = 44100, so a case that passes a zero
    // rate or alignment gets a zero byte rate too. The 16 bits per sample are fixed.
    return Join({"fmt ", U32(16), U16(tag), U16(channels), U32(rate), U32(rate * align), U16(align), U16(16)});
}

Bytes Data(const Bytes& samples) {
    // The size is the count without padding, while RIFF chunks begin at even offsets. Three bytes
    // would be written as size 3 followed by four bytes.
    Bytes b = Join({"data", U32(static_cast<std::uint32_t>(samples.size())), Raw(samples)});
    if (samples.size() % 2) b.push_back(0);
    return b;
}

// Strings whole chunks together in the order given and adds no header, so the order of the
// arguments is the order in the file.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class WaveLoadTest : public SoundTest {
protected:
    // The base fixture is set up before the sound is initialised. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(sound.bInit(nullptr));
    }
    CVelSound sound;
};

// One file that must load: the name is shown when a check fails, and samples holds the exact bytes
// expected in the buffer.
struct GoodCase {
    const char* what;
    Bytes file;
    Bytes samples;
};

TEST_F(WaveLoadTest, WellFormedFilesLoadTheirSamples) {
    // Three bytes, so that the chunk holding them needs a pad byte; a loader that didn't skip it
    // would look for the data chunk one byte too early.
    const Bytes odd = {1, 2, 3};
    const GoodCase cases[] = {
        {"a 16-byte fmt chunk", Riff(Cat({Fmt16(), Data(kSamples)})), kSamples},
        {"an 18-byte fmt chunk",
         Riff(Cat({Join({"fmt ", U32(18), U16(1), U16(1), U32(22050), U32(44100), U16(2), U16(16), U16(0)}),
                   Data(kSamples)})),
         kSamples},
        {"other chunks between fmt and data",
         Riff(Cat({Fmt16(), Join({"fact", U32(4), U32(4)}), Join({"LIST", U32(8), "INFO", "abcd"}), Data(kSamples)})),
         kSamples},
        {"an odd-sized chunk and its pad byte before data",
         Riff(Cat({Fmt16(), Join({"junk", U32(3), Raw(odd), Raw({0})}), Data(kSamples)})), kSamples},
        {"an odd-sized fmt chunk, padded",
         Riff(Cat({Join({"fmt ", U32(17), U16(1), U16(1), U32(22050), U32(44100), U16(2), U16(16), Raw({0, 0})}),
                   Data(kSamples)})),
         kSamples},
        {"another top-level chunk before the RIFF form",
         Cat({Join({"JUNK", U32(2), Raw({9, 9})}), Riff(Cat({Fmt16(), Data(kSamples)}))}), kSamples},
        {"8-bit stereo",
         Riff(Cat({Join({"fmt ", U32(16), U16(1), U16(2), U32(11025), U32(22050), U16(2), U16(8)}), Data(kSamples)})),
         kSamples},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reports pile up over the loop, so they are cleared for each row to be judged on its own
        // messages.
        plat::headless::Reports().clear();
        const std::string path = WriteScratch("good.wav", c.file);
        // The count of open files is taken before the load and must be the same after it, which
        // shows that the loader closed the file.
        const int files = OpenFiles();
        LPDIRECTSOUNDBUFFER pDSB = sound.pLoadWave(path.c_str());
        ASSERT_NE(pDSB, nullptr);
        EXPECT_EQ(OpenFiles(), files);
        EXPECT_TRUE(ReportTexts().empty());
        EXPECT_FALSE(TakeQuit());
        // Stops on a wrong size, because the comparison below reads as many bytes as the expected
        // samples have.
        ASSERT_EQ(pDSB->dwBytes(), c.samples.size());
        EXPECT_EQ(0, std::memcmp(pDSB->pSamples(), c.samples.data(), c.samples.size()));
        EXPECT_EQ(pDSB->Label(), path);
        EXPECT_EQ(pDSB->Format().wFormatTag, 1);
        // The caller gives the buffer back, once for each row.
        pDSB->Release();
    }
}

// One file that must fail. The message is a printf format with a single %s, filled in with the
// scratch path.
struct BadCase {
    const char* what;
    Bytes file;
    const char* message;  // %s is the file name
};

TEST_F(WaveLoadTest, EveryFailureReportsItsMessageAndYieldsNoBuffer) {
    // The rows follow the stages of a load: the RIFF form, the format, the data, the buffer. In
    // the row with the data outside the form, the size 4 + 24 covers just "WAVE" and the fmt
    // chunk, so the form ends where the data chunk begins. The row "just past the end" claims 9
    // bytes where 8 follow.
    const BadCase cases[] = {
        {"not a RIFF file", Join({"RIFX", U32(4), "WAVE"}), "Can't Descend into Wave File : %s !!"},
        {"a RIFF form that is not WAVE", Riff(Cat({Fmt16(), Data(kSamples)}), "AVI "),
         "Can't Descend into Wave File : %s !!"},
        {"no fmt chunk", Riff(Data(kSamples)), "Can't Descend into Format of Wave File : %s !!"},
        {"the file ends inside the format", Riff(Join({"fmt ", U32(16), U16(1), U16(1), U32(22050)})),
         "Can't Read Wave Format : %s !!"},
        {"a 16-byte fmt chunk that ends the file", Riff(Fmt16()), "Can't Read Wave Format : %s !!"},
        {"a fmt chunk too short for the PCM fields",
         Riff(Cat({Join({"fmt ", U32(12), U16(1), U16(1), U32(22050), U32(44100)}), Data(kSamples)})),
         "Can't Read Wave Format : %s !!"},
        {"a format tag other than 1 (ADPCM)", Riff(Cat({Fmt16(2), Data(kSamples)})), "Invalid Wave Format : %s !!"},
        {"no data chunk", Riff(Cat({Fmt16(), Join({"fact", U32(4), U32(4)})})),
         "Can't Descend into Data of Wave File : %s !!"},
        {"the data chunk before the fmt chunk", Riff(Cat({Data(kSamples), Fmt16(), Join({"fact", U32(4), U32(4)})})),
         "Can't Descend into Data of Wave File : %s !!"},
        {"a data chunk outside the RIFF form",
         Cat({Join({"RIFF", U32(4 + 24), "WAVE"}), Fmt16(), Data(kSamples)}),
         "Can't Descend into Data of Wave File : %s !!"},
        {"a data size beyond the end of the file",
         Riff(Cat({Fmt16(), Join({"data", U32(0x7FFFFFF0), Raw(kSamples)})})), "Can't Read Data of Wave File : %s !!"},
        {"a data size just past the end of the file",
         Riff(Cat({Fmt16(), Join({"data", U32(9), Raw(kSamples)})})), "Can't Read Data of Wave File : %s !!"},
        {"zero channels", Riff(Cat({Fmt16(1, 0, 22050, 2), Data(kSamples)})),
         "Can't Create Sound Buffer for Wave File : %s !!"},
        {"a zero rate", Riff(Cat({Fmt16(1, 1, 0, 2), Data(kSamples)})),
         "Can't Create Sound Buffer for Wave File : %s !!"},
        {"a zero block alignment", Riff(Cat({Fmt16(1, 1, 22050, 0), Data(kSamples)})),
         "Can't Create Sound Buffer for Wave File : %s !!"},
        {"an empty data chunk", Riff(Cat({Fmt16(), Data({})})), "Can't Create Sound Buffer for Wave File : %s !!"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        plat::headless::Reports().clear();
        const std::string path = WriteScratch("bad.wav", c.file);
        const int files = OpenFiles();
        EXPECT_EQ(sound.pLoadWave(path.c_str()), nullptr);
        // A failed load must close its file too, whichever stage it stopped at.
        EXPECT_EQ(OpenFiles(), files);
        char expected[200];
        // Message and path together must fit in 199 characters, as snprintf cuts off the rest and
        // the comparison would then fail.
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        // Comparing the whole list demands exactly one report, so a failure that also set off a
        // later stage's message would show.
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{expected});
        EXPECT_TRUE(TakeQuit());
    }
}

TEST_F(WaveLoadTest, AMissingFileCannotBeOpened) {
    // The name appears in the message just as it was passed in. A file that won't open has its own
    // message, apart from one that opens but isn't RIFF.
    EXPECT_EQ(sound.pLoadWave("NOSUCH.WAV"), nullptr);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can't Open Wave File : NOSUCH.WAV !!"});
    EXPECT_TRUE(TakeQuit());
}

}  // namespace
