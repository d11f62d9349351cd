#!/bin/sh
# The game played on a gamepad without a gamepad: SDL's virtual joystick,
# made in the game's own process (tests/gamepad_sdl/virtual_pad_game), under
# Xvfb. A starts the stage, the stick and the d-pad steer, the trigger fires,
# Start pauses and resumes; the pad is pulled out in the middle of play and
# the keyboard goes on. The run is recorded, and the harness's replay of it
# ends where the run did.
#   gamepad.sh PAD_GAME HARNESS DATA_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/gamepad_inner.sh" "$@"
