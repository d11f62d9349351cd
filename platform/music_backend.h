// What a backend provides below the shared music interpreter: loading one
// MIDI file, playing it from its start, pausing and resuming, and telling
// whether it has played to its end.
#pragma once

#include <string>

namespace plat::music_backend {

// The file exists and is a standard MIDI file; false when it cannot be played.
bool bLoad(const char* pFileName);
void Unload();
bool bPlayFromStart();
void Pause();
bool bResume();
bool bEnded();
// Every command with its result, for the records.
void Record(const std::string& command, bool bResult);

}  // namespace plat::music_backend
