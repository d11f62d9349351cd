#!/bin/sh
set -u
game="$1"
harness="$2"
data="$3"
. "$(dirname "$0")/window_lib.sh"
smoke_env
trap 'exec 3>&-; rm -rf "$tmp"' EXIT

# The pad's commands go through a FIFO, held open here until the end.
mkfifo "$tmp/pad"
exec 3<>"$tmp/pad"
pad() { echo "$*" >&3; sleep 0.1; }
hold() { pad button "$1" 1; sleep "$2"; pad button "$1" 0; }   # BUTTON SECONDS
push() { pad axis "$1" "$2"; sleep "$3"; pad axis "$1" 0; }    # AXIS VALUE SECONDS

"$game" "$tmp/pad" --window --data-dir "$data" --record "$tmp/run.demo" --stats "$tmp/run.json" \
    >"$tmp/out" 2>"$tmp/err" &
pid=$!
wid=$(wait_window "$pid" --pid "$pid" --name '^WinTyvoK$') || { echo "no window"; cat "$tmp/err"; exit 1; }
sleep 1
focus_window "$wid" || { kill "$pid"; exit 1; }
pad plug
sleep 1
hold a 0.2                          # A on the title menu: the stage starts
sleep 2
push leftx -32768 1                 # the stick, left
push lefty -32768 0.5               # and up
hold dpright 1.5                    # the d-pad, right
hold dpdown 0.3
pad axis righttrigger 32767         # fire, and steer while firing
hold dpleft 1
push leftx 32767 1
pad axis righttrigger -32768
hold start 0.2                      # pause,
sleep 1.5
hold dpup 0.1                       # any other key re-arms the pause's latch,
hold start 0.2                      # and Start again resumes
sleep 0.5
pad button dpleft 1                 # pulled out while it steers left
sleep 0.5
pad unplug
sleep 0.5
xdotool keydown Right; sleep 1; xdotool keyup Right   # the keyboard goes on
xdotool key Escape                  # leave the stage
sleep 3
xdotool key Down; sleep 0.3; xdotool key Up; sleep 0.3
xdotool key Escape                  # quit from the title menu
exec 3>&-
status=""
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; break; }
    sleep 0.1
done
[ -n "$status" ] || { fail "the game did not end; the last lines of the demo:"; tail -n 5 "$tmp/run.demo"; kill "$pid"; exit 1; }
cat "$tmp/out"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
grep -q '^pad: plugged in, a game controller$' "$tmp/out" || fail "SDL did not take the pad for a game controller"
grep -q '^pad: pulled out$' "$tmp/out" || fail "the pad was not pulled out"
grep '^pad:' "$tmp/err" && fail "the pad could not do all it was told"
game_reports "$tmp/err" -e '^tyvok: no window icon' && fail "the game reported something"

# The demo holds the keys the pad gave, in the order it gave them (the times
# aside): A (fire and choose), the stick left and up, the d-pad right and
# down, the trigger's fire with the d-pad left and the stick right, Start, the
# d-pad up that re-arms the pause's latch, Start again. The keyboard came only
# after the pad was pulled out.
lines=$(grep -v '^#' "$tmp/run.demo")
echo "demo: $(echo "$lines" | grep -c '') lines; $(sed -n 's/^# end: //p' "$tmp/run.demo")"
echo "$lines" | tr '\n' ';'; echo
by_pad=$(echo "$lines" | awk '{ l[NR] = $0 } / F1 up$/ { last = NR }
    END { for (i = 1; i <= last; i++) { split(l[i], w, " "); if (w[2] != "late") s = s w[2] " " w[3] ";" } print s }')
want="CONTROL down;RETURN down;RETURN up;CONTROL up;LEFT down;LEFT up;UP down;UP up;RIGHT down;RIGHT up;DOWN down;\
DOWN up;CONTROL down;LEFT down;LEFT up;RIGHT down;RIGHT up;CONTROL up;F1 down;F1 up;UP down;UP up;F1 down;F1 up;"
[ "$by_pad" = "$want" ] || fail "the pad's keys in the demo: $by_pad, not $want"
# Start paused: no stage frame between its two presses.
f1=$(echo "$lines" | sed -n 's/^@\([0-9]*\) F1 down$/\1/p' | tr '\n' ' ')
echo "F1 at stage frames: $f1"
set -- $f1
[ "$#" -eq 2 ] && [ "$1" = "$2" ] || fail "Start did not pause the stage once and resume it: $f1"

# After the pause (late frames aside): the d-pad held as the pad was pulled
# out let go of Left then, and the keyboard's Right and Escape came after it.
after=$(echo "$lines" | awk '/ F1 up$/ { s = ""; next } $2 != "late" { s = s $2 " " $3 ";" } END { print s }')
echo "after the pause: $after"
case "$after" in
"LEFT down;LEFT up;RIGHT down;"*"ESCAPE down;"*) ;;
*) fail "the pad's Left did not end as it was pulled out, or the keyboard's Right and Escape did not follow" ;;
esac

# The harness's replay of the demo ends where the run did.
"$harness" --data "$data" --keys "$tmp/run.demo" > "$tmp/replay.out" || fail "the replay failed"
tail -n 1 "$tmp/replay.out" > "$tmp/replay.json"
for f in score stage_frame lives frames_late frames_drawn; do
    a=$(field "$tmp/run.json" "$f"); b=$(field "$tmp/replay.json" "$f")
    echo "$f: run $a, replay $b"
    [ -n "$a" ] && [ "$a" = "$b" ] || fail "the replay's $f differs"
done
[ "$(field "$tmp/run.json" score)" -gt 0 ] 2>/dev/null || fail "the trigger's fire hit nothing"
[ "$failures" -eq 0 ] && echo "the game on a virtual gamepad: started, steered, fired, paused, pulled out; the keyboard went on"
exit "$failures"
