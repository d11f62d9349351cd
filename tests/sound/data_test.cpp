// The effects and the music the build writes into the data folder.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <vector>

#include "platform/common/midi_file.h"
#include "platform/sound.h"
#include "sound/vel_sound.h"
#include "tests/sound/sound_fixture.h"

namespace {

using namespace soundtest;

// Checks the effects and the music by their content instead of against stored copies. Effects go
// through CVelSound::pLoadWave, and their 16-bit samples are then read straight from the buffer,
// first for length, peak and mean level, later by LoudestMoment to compare the three with each
// other. The music is read as raw bytes that NotesPerChannel walks, next to the platform's own
// MIDI format and length checks. The effect tests depend on the headless start in SoundTest's
// SetUp; the music test runs without it.
std::string DataFile(const char* name) { return std::string(TYVOK_DATA_DIR) + "/" + name; }

// A file that can't be opened gives an empty vector, not an error, so the caller has to check the
// size before indexing.
Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class EffectDataTest : public SoundTest {};

TEST_F(EffectDataTest, TheThreeEffectsArePcmOfTheirLengthsAndNotSilent) {
    struct Want {
        const char* name;
        double minSeconds, maxSeconds;
    };
    CVelSound sound;
    ASSERT_TRUE(sound.bInit(nullptr));
    for (const Want& w : {Want{"SBULLET1.WAV", 0.1, 0.5}, Want{"ExpSmall.WAV", 0.2, 1.0}, Want{"ExpBig.WAV", 0.5, 2.5}}) {
        SCOPED_TRACE(w.name);
        LPDIRECTSOUNDBUFFER p = sound.pLoadWave(DataFile(w.name).c_str());
        ASSERT_NE(p, nullptr);
        const plat::WAVEFORMATEX& f = p->Format();
        EXPECT_EQ(f.wFormatTag, 1);
        ASSERT_EQ(f.wBitsPerSample, 16);
        const double seconds = static_cast<double>(p->dwBytes()) / f.nAvgBytesPerSec;
        EXPECT_GE(seconds, w.minSeconds);
        EXPECT_LE(seconds, w.maxSeconds);
        double peak = 0, sum = 0;
        const std::size_t n = p->dwBytes() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            // Samples are little-endian and signed: bytes 00 80 make 0x8000, which the cast turns
            // into -32768, or -1.0 of full scale.
            const auto s = static_cast<std::int16_t>(p->pSamples()[2 * i] | (p->pSamples()[2 * i + 1] << 8));
            peak = std::max(peak, std::fabs(s / 32768.0));
            sum += (s / 32768.0) * (s / 32768.0);
        }
        EXPECT_GT(peak, 0.4);
        // The root mean square catches a file that has one loud click and is otherwise silent,
        // which the peak alone would let through.
        EXPECT_GT(std::sqrt(sum / static_cast<double>(n)), 0.05);
        p->Release();
    }
    EXPECT_TRUE(plat::headless::Reports().empty());
}

// The loudest 50 ms of an effect, in dB of full scale, after a high-pass at
// 150 Hz (the ear hears little of what lies below).
double LoudestMoment(LPDIRECTSOUNDBUFFER p) {
    const std::size_t n = p->dwBytes() / 2;
    const double rate = p->Format().nSamplesPerSec;
    const double a = 1.0 / (1.0 + 2.0 * 3.14159265358979 * 150.0 / rate);
    std::vector<double> y(n);
    double in = 0, out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double s = static_cast<std::int16_t>(p->pSamples()[2 * i] | (p->pSamples()[2 * i + 1] << 8)) / 32768.0;
        // One-pole high-pass: a constant input adds nothing through s - in, so out decays by a
        // each sample. At 22050 Hz a is about 0.96.
        out = a * (out + s - in);
        in = s;
        y[i] = out;
    }
    // A twentieth of a second, 1102 samples at 22050 Hz. Windows overlap by three quarters so that
    // a short burst isn't split between two of them.
    const std::size_t win = static_cast<std::size_t>(rate / 20);
    // The floor keeps log10 away from zero: silence, or an effect shorter than one window, comes
    // out as -120 dB.
    double best = 1e-12;
    for (std::size_t start = 0; start + win <= n; start += win / 4) {
        double sum = 0;
        for (std::size_t i = start; i < start + win; ++i) sum += y[i] * y[i];
        best = std::max(best, sum / static_cast<double>(win));
    }
    return 10.0 * std::log10(best);
}

TEST_F(EffectDataTest, TheThreeEffectsAreEquallyLoudAtTheirLoudest) {
    CVelSound sound;
    ASSERT_TRUE(sound.bInit(nullptr));
    std::vector<double> levels;
    for (const char* name : {"SBULLET1.WAV", "ExpSmall.WAV", "ExpBig.WAV"}) {
        LPDIRECTSOUNDBUFFER p = sound.pLoadWave(DataFile(name).c_str());
        ASSERT_NE(p, nullptr) << name;
        levels.push_back(LoudestMoment(p));
        p->Release();
    }
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    // 3 dB is about a factor of two in power, since the levels come from mean squares.
    EXPECT_LE(*loudest - *quietest, 3.0) << "shot " << levels[0] << " dB, small " << levels[1] << " dB, big "
                                         << levels[2] << " dB";
    // Loud, but with room for the music and for effects that overlap.
    EXPECT_LT(*loudest, -6.0);
    EXPECT_GT(*quietest, -16.0);
}

// Counts the note-ons of each channel in a standard MIDI file.
std::map<int, int> NotesPerChannel(const Bytes& b) {
    std::map<int, int> notes;
    // Skips the 14 bytes of the header chunk: 8 of name and length, 6 of data.
    std::size_t at = 14;
    while (at + 8 <= b.size()) {
        const std::size_t len = (std::size_t{b[at + 4]} << 24) | (b[at + 5] << 16) | (b[at + 6] << 8) | b[at + 7];
        std::size_t i = at + 8;
        const std::size_t end = std::min(b.size(), i + len);
        int status = 0;
        // Reads a variable-length number, seven bits a byte, the high bit meaning that more
        // follow: 87 40 is 7 * 128 + 64 = 960.
        auto varLen = [&] {
            std::size_t v = 0;
            while (i < end && (b[i] & 0x80)) v = (v << 7) | (b[i++] & 0x7F);
            return i < end ? (v << 7) | b[i++] : v;
        };
        while (i < end) {
            varLen();
            int c = b[i];
            if (c == 0xFF) {
                i += 2;
                // The right side is evaluated first, so the length is added to an i that varLen
                // has already moved past the length bytes.
                i += varLen();
                continue;
            }
            if (c == 0xF0 || c == 0xF7) {
                ++i;
                i += varLen();
                continue;
            }
            // Without a new status byte the last one stays in force (running status), and b[i] is
            // already the first data byte.
            if (c & 0x80) status = c, ++i;
            const int kind = status & 0xF0;
            // A note-on with velocity 0 is a note-off and isn't counted.
            if (kind == 0x90 && i + 1 < end && b[i + 1] > 0) ++notes[status & 0x0F];
            i += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        }
        at = end;
    }
    return notes;
}

TEST(MusicDataTest, TheStageMusicIsLongEnoughWithDrumsAndFiveVoices) {
    const Bytes midi = ReadAll(DataFile("TYVOK01.MID"));
    ASSERT_GT(midi.size(), 14u);
    EXPECT_TRUE(plat::common::bIsStandardMidiFile(DataFile("TYVOK01.MID").c_str()));
    EXPECT_EQ(midi[9], 1);  // format 1
    EXPECT_GE(plat::common::MidiLengthMs(midi), 90000);
    const std::map<int, int> notes = NotesPerChannel(midi);
    int total = 0;
    for (const auto& [channel, count] : notes) total += count;
    EXPECT_GE(total, 1000);
    // A channel enters the map with its first note, so the size is the number of channels that
    // sound, drums included.
    EXPECT_GE(notes.size(), 5u);
    ASSERT_TRUE(notes.count(9));  // drums on channel 10
    EXPECT_GT(notes.at(9), 200);
}

}  // namespace
