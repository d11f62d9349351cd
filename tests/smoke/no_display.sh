#!/bin/sh
# The real game where no display can be opened (no X, no Wayland): it prints
# one line that names the failure and exits with status 1 instead of running
# unseen. The timeout only guards against a hang.
#   no_display.sh GAME DATA_DIR
set -u
game="$1"
data="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# An empty runtime folder: no Wayland socket to fall back on.
mkdir "$tmp/run"
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data-home" \
    timeout 20 "$game" --data-dir "$data" >"$tmp/out" 2>"$tmp/err"
status=$?
end=$(date +%s%N)
echo "exit status $status after $(( (end - start) / 1000000 )) ms"
echo "stderr:"; cat "$tmp/err"
failures=0
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1"; failures=1; }
[ "$(wc -l <"$tmp/err")" -eq 1 ] || { echo "FAIL: stderr is not one line"; failures=1; }
grep -q "display" "$tmp/err" || { echo "FAIL: the line does not name the display"; failures=1; }
[ ! -s "$tmp/out" ] || { echo "FAIL: stdout is not empty"; failures=1; }
exit "$failures"
