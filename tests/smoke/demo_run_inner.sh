#!/bin/sh
set -u
game="$1"
harness="$2"
data="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"; [ -n "${away:-}" ] && kill "$away" 2>/dev/null' EXIT
export SDL_AUDIODRIVER=dummy TYVOK_NO_MESSAGE_BOX=1
# The game's settings in the test's own folder, never the user's.
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data-home"
. "$(dirname "$0")/window_lib.sh"
cd "$data" || exit 1


start_game() {
    "$game" --window "$@" &
    pid=$!
    wid=$(wait_window "$pid" --name '^WinTyvoK$') || { echo "no window named WinTyvoK appeared"; kill "$pid"; exit 1; }
    sleep 1
    focus_window "$wid" || { kill "$pid"; exit 1; }
}

wait_game() {
    for _ in $(seq 1 "$1"); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
        sleep 0.2
    done
    echo "the game did not end; the keyboard focus is on $(xdotool getwindowfocus 2>&1), the game's window is $wid"
    echo "the last lines of the demo:"
    tail -n 5 "$dir/run.demo" 2>/dev/null
    kill "$pid"
    exit 1
}

sweep() {  # KEY SECONDS
    xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
}

# --- the real run ---
start_game --record "$dir/run.demo" --stats "$dir/real.json"
tap Down; sleep 0.1; tap Up; sleep 0.1; tap Return
sleep 1
sweep F12 0.2                                                  # invincible for the first part
xdotool keydown ctrl
for _ in 1 2 3; do sweep Left 2; sweep Right 4; sweep Left 2; sweep Up 1; sweep Down 1; done
tap F1; sleep 2; tap Left; tap F1                              # pause, another key, resume
for _ in 1 2; do sweep Right 3; sweep Left 3; done
xmessage -geometry 120x40+0+0 away 2>/dev/null &                           # switch to another window and back
away=$!
awid=$(wait_window "$away" --class xmessage)
[ -n "$awid" ] && focus_window "$awid"
sleep 2
focus_window "$wid" || {
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "the game had ended, with status $?; the demo's last lines:"; tail -n 5 "$dir/run.demo"; exit 1; }
    kill "$pid"; exit 1; }
kill "$away"; wait "$away" 2>/dev/null; away=""
# Had the other window kept the focus, it would have fallen to the root as
# the window went: once it is gone, the game's window is given it again.
for _ in $(seq 1 50); do
    [ -z "$(xdotool search --class xmessage 2>/dev/null)" ] && break
    sleep 0.1
done
focus_window "$wid" || { kill "$pid"; exit 1; }
sweep F11 0.2                                                  # and mortal for the last
for _ in 1 2 3; do sweep Left 2; sweep Right 2; done
xdotool keyup ctrl
tap Left; tap Escape                                           # leave the stage
sleep 3
tap Down; tap Up                                               # a key between the two Escs re-arms the latch
tap Escape                                                     # quit from the title menu
wait_game 100
status=$?
[ "$status" -eq 0 ] || { echo "the recorded run ended with status $status"; exit 1; }
real="$dir/real.json"
grep -c '' "$dir/run.demo" | sed 's/^/demo lines: /'
grep -E ' (late|activate|lose)' "$dir/run.demo" | head -n 20

fail=0
compare() {  # WHAT REPORT
    # The late frames too: a recorded late frame is late again, and no other.
    for f in score stage_frame lives lives_at_end frames_late frames_drawn; do
        a=$(field "$real" "$f"); b=$(field "$2" "$f")
        echo "$1 $f: run $a, $1 $b"
        if [ -z "$a" ] || [ "$a" != "$b" ]; then fail=1; fi
    done
}

# --- the harness's replay ---
"$harness" --data "$data" --keys "$dir/run.demo" > "$dir/replay.out" || { echo "the replay failed"; exit 1; }
tail -n 1 "$dir/replay.out" > "$dir/replay.json"
compare replay "$dir/replay.json"

# --- the demo and the kept play proved: every checkpoint, the end; the invincible craft marked ---
for demo in "$dir/run.demo" "$XDG_DATA_HOME"/tyvok/demos/*.demo; do
    "$harness" --data "$data" --verify "$demo" > "$dir/verdict.json"
    status=$?
    echo "verify $(basename "$demo"): status $status, $(sed 's/"data": \[[^]]*\], //' "$dir/verdict.json")"
    [ "$status" -eq 0 ] && grep -q '"invincible": true' "$dir/verdict.json" || fail=1
done

# --- the demo played back in the window ---
frames=$(field "$real" stage_frame)
start_game --playdemo "$dir/run.demo" --stats "$dir/play.json"
sleep $(( frames * 15 / 1000 + 8 ))
tap Escape                                                     # the demo is over: quit from the menu
wait_game 100
status=$?
[ "$status" -eq 0 ] || { echo "the played-back run ended with status $status"; exit 1; }
compare playdemo "$dir/play.json"
echo "run: $(cat "$real")"
echo "playdemo: $(cat "$dir/play.json")"
exit $fail
