// The music service's state, for the tests.
#pragma once

namespace plat::control {

// Where the open piece is.
enum class MusicMode { Closed, Stopped, Playing, Ended };
MusicMode CurrentMusicMode();
// Closes the device without a command, as at a fresh start.
void ResetMusic();

}  // namespace plat::control
