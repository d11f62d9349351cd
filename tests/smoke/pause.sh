#!/bin/sh
# The real game in a real X window: F1 pauses the stage and the window's title
# says so, F1 again resumes it; Escape leaves the stage and Escape again, with
# no other key between, closes the game; --stats names the craft of the last
# play frame beside the count Esc cleared.
set -u
game="$1"
data="$2"
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$here/pause_inner.sh" "$game" "$data"
