// TYVOK01.MID: the stage's music, compiled from assets/music/TYVOK01.txt into
// a standard MIDI file of format 1: a tempo track, then one track per voice
// with its General MIDI program, mix settings and notes.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/midi_score.h"

namespace {

using Bytes = std::vector<unsigned char>;
using mkdata::score::Score;
using mkdata::score::Voice;

// Appends the low n bytes of v, highest first, and drops anything above them: 480 with n = 2 gives
// 01 E0.
void Be(Bytes& out, std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Seven bits per byte, with the top bit set on all but the last byte. The groups are collected
// lowest first and emitted in reverse: 200 becomes 81 48. Five groups hold 35 bits, enough for any
// 32-bit value.
void VarLen(Bytes& out, std::uint32_t v) {
    unsigned char buf[5];
    int n = 0;
    buf[n++] = static_cast<unsigned char>(v & 0x7F);
    while ((v >>= 7) != 0) buf[n++] = static_cast<unsigned char>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(buf[--n]);
}

// The bytes hold a whole message without its delta time, which Track adds.
struct Event {
    std::uint32_t tick;
    int order;  // at one tick: settings, then note-offs, then note-ons
    Bytes bytes;
};

Bytes Track(std::vector<Event> events, std::uint32_t endTick) {
    // Delta times need ascending ticks. The stable sort keeps events of equal tick and order as
    // they were added, so a track's name stays first.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    Bytes body;
    std::uint32_t now = 0;
    for (const Event& e : events) {
        VarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // An event past endTick gives a delta of 0 instead of an unsigned wrap-around.
    VarLen(body, endTick > now ? endTick - now : 0);
    // The end-of-track event is mandatory and counts towards the chunk length, so it goes in
    // before the size is taken.
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    Bytes chunk = {'M', 'T', 'r', 'k'};
    Be(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes Meta(unsigned char type, const std::string& text) {
    Bytes b = {0xFF, type};
    VarLen(b, static_cast<std::uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

// The channel is ORed into each status byte, so it must be 0 to 15.
Bytes VoiceTrack(const Voice& v, std::uint32_t endTick) {
    const auto ch = static_cast<unsigned char>(v.channel);
    // Data bytes must keep their top bit clear, hence the clamp to 127.
    auto cc = [ch](int n, int value) {
        return Bytes{static_cast<unsigned char>(0xB0 | ch), static_cast<unsigned char>(n),
                     static_cast<unsigned char>(std::clamp(value, 0, 127))};
    };
    std::vector<Event> events = {
        {0, 0, Meta(0x03, v.name)},
        {0, 0, Bytes{static_cast<unsigned char>(0xC0 | ch), static_cast<unsigned char>(v.program)}},
        {0, 0, cc(7, v.volume)},
        {0, 0, cc(10, v.pan)},
        {0, 0, cc(91, v.reverb)},
        {0, 0, cc(93, v.chorus)},
    };
    for (const auto& n : v.notes) {
        const auto key = static_cast<unsigned char>(n.pitch);
        events.push_back({n.tick, 2, Bytes{static_cast<unsigned char>(0x90 | ch), key,
                                           static_cast<unsigned char>(n.velocity)}});
        // Order 1 puts this before a note-on at the same tick. With a note at 0 of length 240 and
        // the same pitch again at 240, the old note ends first; otherwise its note-off would cut
        // the new one. Lengths must be above zero for a note to end after it starts.
        events.push_back({n.tick + n.length, 1, Bytes{static_cast<unsigned char>(0x80 | ch), key, 0x40}});
    }
    return Track(std::move(events), endTick);
}

Bytes MidiFile(const Score& s) {
    // A beat after the last bar lets the last notes ring out.
    const std::uint32_t endTick = s.lengthTicks + mkdata::score::kTicksPerQuarter;
    Bytes out = {'M', 'T', 'h', 'd'};
    Be(out, 6, 4);
    Be(out, 1, 2);  // format 1
    // The extra track is the conductor, which carries title, metre and tempo.
    Be(out, static_cast<std::uint32_t>(s.voices.size() + 1), 2);
    Be(out, mkdata::score::kTicksPerQuarter, 2);
    // Microseconds per quarter note: 120 beats a minute gives 500000. The event has three bytes
    // for it, so a tempo below 4 would not fit, and zero would divide by zero.
    const std::uint32_t usPerQuarter = 60000000u / static_cast<std::uint32_t>(s.tempo);
    Bytes tempo = {0xFF, 0x51, 0x03};
    Be(tempo, usPerQuarter, 3);
    // The metre is 4/4, its denominator stored as a power of two (02).
    const Bytes conductor = Track({{0, 0, Meta(0x03, s.title)},
                                   {0, 0, Bytes{0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}},
                                   {0, 0, tempo}},
                                  endTick);
    out.insert(out.end(), conductor.begin(), conductor.end());
    for (const Voice& v : s.voices) {
        const Bytes t = VoiceTrack(v, endTick);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

mkdata::Generator music("TYVOK01.MID", [](const mkdata::Context& ctx) {
    const auto source = ctx.assets / "music" / "TYVOK01.txt";
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "mkdata: cannot read %s\n", source.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Score score;
    std::string error;
    // A score that does not compile is reported with its path, and no file is written.
    if (!mkdata::score::bCompile(text.str(), score, error)) {
        std::fprintf(stderr, "mkdata: %s: %s\n", source.c_str(), error.c_str());
        return false;
    }
    return mkdata::bWriteFile(ctx, "TYVOK01.MID", MidiFile(score));
});

}  // namespace
