// Headless music: the piece keeps virtual time; every command is recorded.
#include <fstream>
#include <iterator>

#include "platform/backend/backend.h"
#include "platform/common/midi_file.h"
#include "platform/testing/headless.h"
#include "platform/testing/music_control.h"

namespace plat::headless {
namespace {

// The position is computed on demand, not advanced: positionMs stays fixed while the piece plays,
// and the time since sinceMs is added to it.
struct Piece {
    bool bLoaded = false;
    std::uint64_t lengthMs = 0;
    std::uint64_t positionMs = 0;  // at the last start or pause
    bool bPlaying = false;
    std::uint64_t sinceMs = 0;     // virtual time of the last start
};

Piece g_piece;

std::uint64_t Position() {
    if (!g_piece.bPlaying) return g_piece.positionMs;
    // A piece paused at 3000 and resumed at virtual time 10000 stands at 5500 when the clock reads
    // 12500. The result is then held to lengthMs.
    const std::uint64_t at = g_piece.positionMs + (VirtualMs() - g_piece.sinceMs);
    return at < g_piece.lengthMs ? at : g_piece.lengthMs;
}

}  // namespace

std::uint64_t MusicPositionMs() { return g_piece.bLoaded ? Position() : 0; }
std::uint64_t MusicLengthMs() { return g_piece.bLoaded ? g_piece.lengthMs : 0; }

void ResetSound() {
    plat::control::ResetMusic();
    g_piece = Piece{};
    EffectStarts().clear();
}

}  // namespace plat::headless

namespace plat::backend {

using plat::headless::g_piece;

bool bLoadMusic(const char* pFileName) {
    std::ifstream f(pFileName, std::ios::binary);
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const long long length = plat::common::MidiLengthMs(bytes);
    // Returning before g_piece is touched leaves the earlier piece as it was when the new one is
    // refused.
    if (length < 0) return false;
    g_piece = plat::headless::Piece{};
    g_piece.bLoaded = true;
    g_piece.lengthMs = static_cast<std::uint64_t>(length);
    return true;
}

void UnloadMusic() { g_piece = plat::headless::Piece{}; }

bool bPlayMusicFromStart() {
    g_piece.positionMs = 0;
    g_piece.bPlaying = true;
    g_piece.sinceMs = plat::headless::VirtualMs();
    return true;
}

void PauseMusic() {
    // Must come before bPlaying is cleared: Position() would otherwise return the old positionMs
    // and lose the time played since the last start.
    g_piece.positionMs = plat::headless::Position();
    g_piece.bPlaying = false;
}

bool bResumeMusic() {
    g_piece.bPlaying = true;
    // positionMs is kept and only the starting time is new, so this must follow a pause; on a
    // playing piece it would drop the time since the last start.
    g_piece.sinceMs = plat::headless::VirtualMs();
    return true;
}

// A paused piece is not reported as ended, even at its full length.
bool bMusicEnded() { return g_piece.bPlaying && plat::headless::Position() >= g_piece.lengthMs; }

}  // namespace plat::backend
