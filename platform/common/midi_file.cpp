// Standard MIDI files: the header test, and the playing time from the tempo map.
#include "platform/common/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "util/file.h"

namespace plat::common {
namespace {

// Used for ticks before the first tempo event, and for the whole file when it has none.
constexpr DWORD kDefaultTempo = 500000;  // microseconds per quarter note

// A big-endian cursor over part of a byte vector it does not own. Failure is sticky: a read past
// the end clears bOk and gives 0, so callers may make several reads and test bOk once.
struct Reader {
    const std::vector<BYTE>& bytes;
    std::size_t at;
    std::size_t end;
    bool bOk = true;

    BYTE Byte() {
        if (at >= end) {
            bOk = false;
            return 0;
        }
        return bytes[at++];
    }
    DWORD Number(int n) {
        DWORD v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
        return v;
    }
    // Seven bits per byte, the high bit meaning that more follow: 0x81 0x48 gives 1 * 128 + 72 =
    // 200. A fourth byte that still asks for more is an error.
    DWORD VarLen() {
        DWORD v = 0;
        for (int i = 0; i < 4; ++i) {
            const BYTE b = Byte();
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return v;
        }
        bOk = false;
        return v;
    }
    void Skip(DWORD n) {
        // Compared with what is left rather than by adding to the position, so a huge length
        // cannot wrap around.
        if (n > end - at) {
            bOk = false;
            at = end;
        } else {
            at += n;
        }
    }
};

// Walks one track's events; false when it is malformed.
bool bWalkTrack(Reader& r, std::uint64_t& lastTick, std::map<std::uint64_t, DWORD>& tempos) {
    // Ticks start from zero in each track, while lastTick and tempos gather over the tracks. A
    // later tempo at the same tick replaces the earlier one.
    std::uint64_t tick = 0;
    BYTE status = 0;
    while (r.bOk && r.at < r.end) {
        tick += r.VarLen();
        BYTE b = r.Byte();
        if (b == 0xFF) {
            const BYTE type = r.Byte();
            const DWORD len = r.VarLen();
            if (type == 0x51 && len == 3) {
                tempos[tick] = r.Number(3);
            } else {
                r.Skip(len);
            }
            if (type == 0x2F) break;  // end of track
        } else if (b == 0xF0 || b == 0xF7) {
            r.Skip(r.VarLen());
        } else {
            if (b & 0x80) {
                // A new status byte is kept for running status and the first data byte is read
                // after it; without one, b already is that data byte.
                status = b;
                b = r.Byte();
            } else if (status == 0) {
                return false;  // running status with nothing to run on
            }
            const BYTE kind = status & 0xF0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            if (kind != 0xC0 && kind != 0xD0) r.Byte();
        }
        lastTick = std::max(lastTick, tick);
    }
    return r.bOk;
}

}  // namespace

bool bIsStandardMidiFile(const char* pFileName) {
    util::File f(pFileName, "rb");
    BYTE header[14];
    if (!f || !f.bRead(header, sizeof header) || header[0] != 'M' || header[1] != 'T' || header[2] != 'h' || header[3] != 'd')
        return false;
    const DWORD len = (DWORD{header[4]} << 24) | (DWORD{header[5]} << 16) | (DWORD{header[6]} << 8) | header[7];
    return len >= 6;
}

long long MidiLengthMs(const std::vector<BYTE>& bytes) {
    Reader r{bytes, 0, bytes.size()};
    if (r.Number(4) != 0x4D546864) return -1;  // "MThd"
    const DWORD headerLen = r.Number(4);
    if (!r.bOk || headerLen < 6) return -1;
    r.Number(2);  // format
    const DWORD tracks = r.Number(2);
    const DWORD division = r.Number(2);
    r.Skip(headerLen - 6);
    if (!r.bOk || division == 0) return -1;

    std::uint64_t lastTick = 0;
    std::map<std::uint64_t, DWORD> tempos;
    for (DWORD t = 0; t < tracks; ++t) {
        const DWORD id = r.Number(4);
        const DWORD len = r.Number(4);
        if (!r.bOk || len > bytes.size() - r.at) return -1;
        // The track's reader ends with its chunk, so a bad event cannot run on into the next one.
        // The outer reader moves by the chunk length alone, which also passes over chunks of other
        // kinds.
        Reader track{bytes, r.at, r.at + len};
        if (id == 0x4D54726B && !bWalkTrack(track, lastTick, tempos)) return -1;  // "MTrk"
        r.Skip(len);
    }

    if (division & 0x8000) {  // frames per second and ticks per frame
        // The high byte is the negative frame rate: 0xE728 gives 256 - 231 = 25 frames of 40
        // ticks, or 1000 ticks a second.
        const int fps = 256 - static_cast<int>((division >> 8) & 0xFF);
        const DWORD perSecond = static_cast<DWORD>(fps) * (division & 0xFF);
        if (perSecond == 0) return -1;
        return static_cast<long long>(lastTick * 1000 / perSecond);
    }
    double us = 0;
    std::uint64_t tick = 0;
    DWORD tempo = kDefaultTempo;
    for (const auto& [at, value] : tempos) {
        if (at >= lastTick) break;
        // Each stretch is charged at the tempo in force before the change. With 480 ticks to the
        // quarter and the default tempo, a change at tick 960 adds 1,000,000 microseconds.
        us += static_cast<double>(at - tick) * tempo / division;
        tick = at;
        tempo = value;
    }
    us += static_cast<double>(lastTick - tick) * tempo / division;
    return static_cast<long long>(us / 1000.0);
}

}  // namespace plat::common
