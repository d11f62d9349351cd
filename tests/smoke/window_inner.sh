#!/bin/sh
set -u
game="$1"
data="$2"
cd "$data" || exit 1
export SDL_AUDIODRIVER=dummy TYVOK_NO_MESSAGE_BOX=1
# The game's settings go to a folder of the test's own, never the user's.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
"$game" --stats "$XDG_CONFIG_HOME/stats.json" &
pid=$!
wid=""
for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^WinTyvoK$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.1
done
if [ -z "$wid" ]; then
    echo "no window named WinTyvoK appeared"
    kill "$pid" 2>/dev/null
    exit 1
fi
echo "window $wid: $(xdotool getwindowname "$wid")"
sleep 1
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
status=""
for i in $(seq 1 100); do
    # Without a window manager the focus may be elsewhere: send to the window itself.
    [ "$i" -eq 30 ] && xdotool key --window "$wid" Escape 2>/dev/null
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        break
    fi
    sleep 0.1
done
if [ -z "$status" ]; then
    echo "the game did not close after Escape"
    kill "$pid" 2>/dev/null
    exit 1
fi
echo "exit status $status"
[ "$status" -eq 0 ] || exit 1
# --stats: one JSON object at the end; no stage was played, and Esc left no craft.
stats=$(cat "$XDG_CONFIG_HOME/stats.json" 2>/dev/null)
echo "stats: $stats"
for field in '"frames_drawn": 0' '"frames_late": 0' '"frame_interval_ms": {"count": 0' '"cpu_s": ' '"wall_s": ' \
             '"peak_rss_mb": ' '"score": 0' '"stage_frame": 0' '"lives": 0'; do
    case "$stats" in
    *"$field"*) ;;
    *) echo "the stats lack $field"; exit 1 ;;
    esac
done
