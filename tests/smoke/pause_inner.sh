#!/bin/sh
set -u
game="$1"
data="$2"
. "$(dirname "$0")/window_lib.sh"
cd "$data" || exit 1
smoke_env
start_window --stats "$tmp/stats.json"
focus_window "$wid" || { kill "$pid"; exit 1; }

# title_is TEXT: waits up to 5 s for the window's title to read TEXT.
title_is() {
    for _ in $(seq 1 50); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "the window's title is \"$(xdotool getwindowname "$wid" 2>&1)\", not \"$1\""
    kill "$pid" 2>/dev/null
    exit 1
}

# Held as a player holds a key: the title menu polls its keys, and a tap shorter than its turn is missed.

sleep 1
tap Return                                 # start the stage
sleep 2
tap F1
title_is "WinTyvoK (paused)"
echo "paused: $(xdotool getwindowname "$wid")"
sleep 1
tap F1                                     # F1 again resumes, with no other key between
title_is "WinTyvoK"
echo "resumed: $(xdotool getwindowname "$wid")"
sleep 1
tap Escape                                 # leave the stage
sleep 2
tap Escape                                 # and quit from the title menu, again with no other key between
status=""
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || { echo "the second Escape did not close the game"; kill "$pid"; exit 1; }
echo "exit status $status"
[ "$status" -eq 0 ] || exit 1
stats=$(cat "$tmp/stats.json" 2>/dev/null)
echo "stats: $stats"
# Esc cleared the craft (lives 0); at the last play frame there were two.
for field in '"lives": 0' '"lives_at_end": 2'; do
    case "$stats" in
    *"$field"*) ;;
    *) echo "the stats lack $field"; exit 1 ;;
    esac
done
if game_reports "$tmp/err"; then echo "the game reported the above"; exit 1; fi
exit 0
