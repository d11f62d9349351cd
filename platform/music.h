// The music service: a command-string interface to one MIDI sequencer device.
// It understands exactly the commands the game sends:
//   "open FILE type sequencer alias NAME"   opens a standard MIDI file as NAME
//   "play NAME from 0 notify"                plays from the beginning
//   "stop NAME"                              halts, keeping the position
//   "play NAME notify"                       plays on from the position
//   "close all"                              closes whatever is open
// Anything else fails. Playing never blocks the caller.
#pragma once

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

}  // namespace plat
