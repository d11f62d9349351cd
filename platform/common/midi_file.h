// Standard MIDI files, as the music service and the backends read them.
#pragma once

#include <vector>

#include "platform/types.h"

namespace plat::common {

// A standard MIDI file: it starts with an "MThd" header of at least 6 bytes.
bool bIsStandardMidiFile(const char* pFileName);
// The playing time of a standard MIDI file in milliseconds, from its tempo
// map and its last event; -1 when the bytes are not one.
long long MidiLengthMs(const std::vector<BYTE>& bytes);

}  // namespace plat::common
