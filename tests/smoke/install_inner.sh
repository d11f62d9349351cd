#!/bin/sh
# Inside Xvfb, in a folder without data: the window appears with the
# desktop entry's class, the title menu runs, a stage starts and is left,
# the paused game uses no processor time, and Escape on the menu quits.
set -u
game="$1"
id="$2"
data="${3:-$(dirname "$game")/../share/tyvok}"
export SDL_AUDIODRIVER=dummy TYVOK_NO_MESSAGE_BOX=1
. "$(dirname "$0")/window_lib.sh"
"$game" 2>"$PWD/game.err" &
pid=$!
wid=$(wait_window "$pid" --classname "^$id\$") || {
    echo "no window of class $id appeared"; cat "$PWD/game.err"
    kill "$pid" 2>/dev/null
    exit 1
}
echo "window $wid: $(xdotool getwindowname "$wid")"
focus_window "$wid" || true
sleep 1

# A tap long enough for the game to see the key held when it reads the key-down.
# The process's processor time so far, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo gone; }

if [ -f "$data/STAGE1.SCR" ]; then
    tap Return      # start: the stage loads and plays
    sleep 2
    tap Escape      # back to the title menu one frame later
    sleep 1
    tap Left        # re-arms the game's Esc/F1 latch, which Esc left set
else
    echo "no stage script installed yet: the title menu only"
fi
status=0
tap F1              # paused on the menu: nothing runs until the next key
sleep 0.5
t0=$(ticks)
sleep 2
t1=$(ticks)
if [ "$t0" = gone ] || [ "$t1" = gone ]; then
    echo "the game ended before it was paused"; cat "$PWD/game.err"
    exit 1
fi
hz=$(getconf CLK_TCK)
echo "paused: $((t1 - t0)) ticks of processor time in 2 s ($hz a second)"
# A turning loop would take all of the 2 s; a sleeping one next to nothing.
if [ $((t1 - t0)) -gt $((hz / 4)) ]; then
    echo "the paused game spins"
    status=1
fi
# F1 left the game's key latch set: another key re-arms it, then Esc acts
# while paused too, and on the menu it quits.
tap Left
tap Escape
code=""
for i in $(seq 1 100); do
    # A slow machine may still have been leaving the stage: Esc again, from the menu.
    if [ "$i" -eq 30 ]; then tap Left; tap Escape; fi
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        code=$?
        break
    fi
    sleep 0.1
done
if [ -z "$code" ]; then
    echo "the game did not close after Escape"
    kill "$pid" 2>/dev/null
    exit 1
fi
echo "exit status $code"
if game_reports "$PWD/game.err" >/dev/null; then
    echo "the game reported:"; cat "$PWD/game.err"
    status=1
fi
[ "$code" -eq 0 ] || status=1
exit "$status"
