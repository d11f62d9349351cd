#!/bin/sh
set -u
game="$1"
data="$2"
. "$(dirname "$0")/window_lib.sh"
cd "$data" || exit 1
smoke_env
start_window --stats "$tmp/stats.json"
echo "window $wid: $(xdotool getwindowname "$wid")"
sleep 1
escape_closes
if [ -z "$status" ]; then
    echo "the game did not close after Escape"
    kill "$pid" 2>/dev/null
    exit 1
fi
echo "exit status $status"
[ "$status" -eq 0 ] || exit 1
# --stats: one JSON object at the end; no stage was played, and Esc left no craft.
stats=$(cat "$tmp/stats.json" 2>/dev/null)
echo "stats: $stats"
for field in '"frames_drawn": 0' '"frames_late": 0' '"frame_interval_ms": {"count": 0' '"cpu_s": ' '"wall_s": ' \
             '"peak_rss_mb": ' '"score": 0' '"stage_frame": 0' '"lives": 0'; do
    case "$stats" in
    *"$field"*) ;;
    *) echo "the stats lack $field"; exit 1 ;;
    esac
done

# Xvfb has no GPU: its OpenGL is Mesa's, drawn on the CPU, so the game takes
# SDL's software renderer and says so; a renderer the player names is kept.
software="using SDL's software renderer"
grep -q "$software" "$tmp/err" || { echo "no software renderer under Xvfb:"; cat "$tmp/err"; exit 1; }
SDL_RENDER_DRIVER=opengl "$game" 2>"$tmp/err-gl" &
pid=$!
wid=$(wait_window "$pid" --pid "$pid" --name '^WinTyvoK$') || { echo "no window with SDL_RENDER_DRIVER=opengl"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null
if grep -q "$software" "$tmp/err-gl"; then echo "SDL_RENDER_DRIVER=opengl was overridden"; exit 1; fi
echo "renderers: software by itself, OpenGL when asked"

# --vsync: a presenting thread owns the renderer (here OpenGL on llvmpipe, made
# by that thread); the window comes, Escape closes it, and the line says so.
SDL_RENDER_DRIVER=opengl "$game" --vsync 2>"$tmp/err-vsync" &
pid=$!
wid=$(wait_window "$pid" --pid "$pid" --name '^WinTyvoK$') || { echo "no window with --vsync"; cat "$tmp/err-vsync"; exit 1; }
sleep 1
escape_closes
[ "$status" = 0 ] || { echo "--vsync: the game did not close by itself (status ${status:-none})"; kill "$pid" 2>/dev/null; exit 1; }
grep -q '^tyvok: vsync on (the opengl renderer)$' "$tmp/err-vsync" ||
    { echo "--vsync: no line says vsync is on"; cat "$tmp/err-vsync"; exit 1; }
echo "--vsync: the presenting thread's window, closed by Escape"
