#!/bin/sh
# play_figures.sh GAME DATA SECONDS [GAME OPTION]...: the real game under
# Xvfb (no GPU), stage 1 played SECONDS seconds with the craft invincible,
# then left. Prints the time from the start to the window mapped, the
# process's resident memory and threads halfway through play, its CPU over
# the play (whole process and main thread, from /proc), and the --stats line.
# Example: bench/play_figures.sh build/tyvok build/data 60 --window --scale 2
set -u
if [ -z "${PLAY_FIGURES_INNER:-}" ]; then
    PLAY_FIGURES_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1200x24" sh "$0" "$@"
fi
game=$(realpath "$1"); data=$2; seconds=$3; shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy TYVOK_NO_MESSAGE_BOX=1 XDG_CONFIG_HOME="$dir" XDG_DATA_HOME="$dir"
cd "$data" || exit 1
ms() { date +%s%3N; }
ticks() {  # PID [TID]: utime+stime in clock ticks
    awk '{ print $14 + $15 }' "/proc/$1/${2:+task/$2/}stat"
}
t0=$(ms)
"$game" --window "$@" --stats "$dir/stats.json" 2>"$dir/err" &
pid=$!
wid=""
for _ in $(seq 1 1000); do
    wid=$(xdotool search --onlyvisible --name '^WinTyvoK$' 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    sleep 0.005
done
t1=$(ms)
[ -n "$wid" ] || { echo "no window"; cat "$dir/err"; kill "$pid"; exit 1; }
echo "window mapped after $((t1 - t0)) ms"
sleep 1
for _ in $(seq 1 25); do
    xdotool windowfocus "$wid" 2>/dev/null; sleep 0.1
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && break
done
xdotool key Return; sleep 1
xdotool keydown F12; sleep 0.2; xdotool keyup F12
c0=$(ticks "$pid"); m0=$(ticks "$pid" "$pid"); w0=$(ms)
sleep $((seconds / 2))
echo "in play: $(grep VmRSS "/proc/$pid/status" | tr -s ' \t' ' '), threads $(ls "/proc/$pid/task" | wc -l)"
sleep $((seconds - seconds / 2))
c1=$(ticks "$pid"); m1=$(ticks "$pid" "$pid"); w1=$(ms)
hz=$(getconf CLK_TCK)
awk -v c="$((c1 - c0))" -v m="$((m1 - m0))" -v w="$((w1 - w0))" -v hz="$hz" \
    'BEGIN { printf "play CPU: process %.1f %% of a core, main thread %.1f %%\n", 100 * c / hz / (w / 1000), 100 * m / hz / (w / 1000) }'
xdotool key Escape; sleep 1; xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null
wait "$pid"
grep -v '^tyvok: music' "$dir/err" | head -n 5
cat "$dir/stats.json"
