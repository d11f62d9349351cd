// Web music: the browser cannot synthesise MIDI, so the site carries each
// piece as a recording made from the MIDI file with the same General MIDI
// soundfont as on the desktop, at the music's level in the mix
// (common::kMusicGain; scripts/web.sh). It sits beside the MIDI file,
// with the name's extension replaced by ".opus", and plays through the
// effects' AudioContext (library.js): pausing keeps the position, playing on
// goes on from it. Each recording in the data folder is decoded ahead, as
// the game starts: the game opens a piece just before it plays it, and
// decoding one takes a moment.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/common/mix_levels.h"
#include "platform/options/audio_options.h"
#include "platform/web/web.h"

namespace plat::backend {
namespace {

constexpr const char* kRecordingExtension = ".opus";

std::string RecordingOf(const std::string& midiFile) {
    const std::size_t slash = midiFile.find_last_of('/');
    const std::size_t dot = midiFile.find_last_of('.');
    const bool bHasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (bHasExtension ? midiFile.substr(0, dot) : midiFile) + kRecordingExtension;
}

std::vector<std::uint8_t> BytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool g_bLoaded = false;

}  // namespace

bool bLoadMusic(const char* pFileName) {
    if (GetAudioOptions().bNoMusic) return false;
    const std::vector<std::uint8_t> bytes = BytesOf(RecordingOf(pFileName));
    if (bytes.empty()) return false;
    const double volume = common::VolumeGain(GetAudioOptions().iMusicVolume);
    g_bLoaded = tyvok_music_load(bytes.data(), static_cast<int>(bytes.size()), volume) != 0;
    return g_bLoaded;
}

void UnloadMusic() {
    tyvok_music_unload();
    g_bLoaded = false;
}

bool bPlayMusicFromStart() { return g_bLoaded && tyvok_music_play(1) != 0; }

void PauseMusic() { tyvok_music_pause(); }

bool bResumeMusic() { return g_bLoaded && tyvok_music_play(0) != 0; }

bool bMusicEnded() { return tyvok_music_ended() != 0; }

}  // namespace plat::backend

namespace plat::web {

void PrepareMusic() {
    if (GetAudioOptions().bNoMusic) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        if (entry.path().extension() != backend::kRecordingExtension) continue;
        const std::vector<std::uint8_t> bytes = backend::BytesOf(entry.path().string());
        if (!bytes.empty()) tyvok_music_prepare(bytes.data(), static_cast<int>(bytes.size()));
    }
}

}  // namespace plat::web
