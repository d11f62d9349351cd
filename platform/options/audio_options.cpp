/*
 * Keeps the one copy of the audio options, built with its defaults when first asked for.
 */
#include "platform/options/audio_options.h"

namespace plat {
namespace {

AudioOptions& Current() {
    static AudioOptions options;
    return options;
}

}  // namespace

void SetAudioOptions(const AudioOptions& options) { Current() = options; }
const AudioOptions& GetAudioOptions() { return Current(); }

}  // namespace plat
