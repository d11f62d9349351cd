// The music service: a command-string interface to one MIDI sequencer device.
// It understands exactly the commands the game sends:
//   "open FILE type sequencer alias NAME"   opens a standard MIDI file as NAME
//   "play NAME from 0 notify"                plays from the beginning
//   "stop NAME"                              halts, keeping the position
//   "play NAME notify"                       plays on from the position
//   "close all"                              closes whatever is open
// Anything else fails. Playing never blocks the caller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

namespace plat {

using MCIERROR = DWORD;

inline constexpr MCIERROR MCIERR_NOERROR = 0;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr MCIERROR MCIERR_HARDWARE = 262;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr MCIERROR MCIERR_DEVICE_OPEN = 265;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
inline constexpr MCIERROR MCIERR_DUPLICATE_ALIAS = 289;
inline constexpr MCIERROR MCIERR_INVALID_FILE = 296;

// Sends one command; 0 on success. No return string is ever produced.
MCIERROR mciSendString(const char* pCommand, char* pReturn, UINT uReturnLength, HWND hCallback);

namespace music {

// Where the open piece is, for the tests.
enum class Mode { Closed, Stopped, Playing, Ended };
Mode CurrentMode();
// Closes the device without a command, as at a fresh start.
void Reset();

// A standard MIDI file: it starts with an "MThd" header of at least 6 bytes.
bool bIsStandardMidiFile(const char* pFileName);
// The playing time of a standard MIDI file in milliseconds, from its tempo
// map and its last event; -1 when the bytes are not one.
long long MidiLengthMs(const std::vector<BYTE>& bytes);

// The soundfont to play with: the preferred file (the player's choice) when
// it exists, else the value of the environment variable when it is set and
// not empty, else the first of the candidates that exists, else "".
std::string FindSoundFont(const std::string& preferred, const char* pEnvValue,
                          const std::vector<std::string>& candidates);
// The system's usual General MIDI soundfonts, in the order they are tried.
const std::vector<std::string>& SystemSoundFonts();

}  // namespace music
}  // namespace plat
