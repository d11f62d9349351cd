#!/bin/sh
# Inside Xvfb (1600 x 1200). First: a run with --scale 2 switched to the
# whole screen with Alt+Enter and quit; the next run without options starts
# on the whole screen and Alt+Enter gives the 1280 x 960 window back; the
# settings file holds both, and the player's own lines stay as written.
# Then: in play, holding Z or Ctrl puts the craft's shots on the screen
# (an F10 screenshot shows them), holding nothing does not.
set -u
game="$1"
data="$2"
harness="$3"
probe="$4"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data-home" XDG_PICTURES_DIR="$tmp/pics" SDL_AUDIODRIVER=dummy TYVOK_NO_MESSAGE_BOX=1
cfg="$XDG_CONFIG_HOME/tyvok/tyvok.cfg"
. "$(dirname "$0")/window_lib.sh"
failures=0
# A window manager, as on a desktop: without one the whole screen is only a
# request that nobody carries out. Its own settings go to the test's folder too.
command -v openbox >/dev/null || { echo "FAIL: openbox is not installed (scripts/deps.sh test)"; exit 1; }
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 1
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tap() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; }

pid="" wid=""
start() {
    wid=""
    # A display just left by the run before may refuse one connection: twice.
    for attempt in 1 2; do
        "$game" --data-dir "$data" "$@" 2>>"$tmp/err" &
        pid=$!
        # The window of this run: the last run's may still be on its way out.
        wid=$(wait_window "$pid" --pid "$pid" --name '^WinTyvoK$') && break
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        echo "no window at attempt $attempt with $*"
        sleep 1
    done
    [ -n "$wid" ] || { fail "no window with $*"; return 1; }
    focus_window "$wid" || fail "no focus with $*"
    sleep 1
}
# The window's size; a window being mapped or switched may answer late.
# The window is looked for again each time: on the whole screen the desktop
# may have shown it anew.
size() {
    g=""
    for _ in $(seq 1 15); do
        w=$(xdotool search --onlyvisible --pid "$pid" --name '^WinTyvoK$' 2>/dev/null | tail -n 1)
        [ -n "$w" ] && g=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: *//p')
        [ -n "$g" ] && break
        sleep 0.2
    done
    echo "$g"
}
# Whether the game has ended within 5 s.
ended() {
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}
# Quits from the title menu; a game still running after 5 s is killed.
quit() {
    tap Escape
    if ! ended; then
        fail "the game did not quit"
        kill "$pid"
    fi
    wait "$pid"
    [ $? -eq 0 ] || fail "exit status not 0"
}
setting() { sed -n "s/^$1 *= *//p" "$cfg"; }

# ---- First: the window and the whole screen are kept.
start --scale 2 || exit 1
[ "$(size)" = "1280x960" ] || fail "--scale 2 gave $(size)"
[ -f "$cfg" ] || fail "no settings file written at the first run"
grep -q '^# The whole screen' "$cfg" || fail "the new settings file has no comments"
xdotool key alt+Return
sleep 1
[ "$(size)" = "1600x1200" ] || fail "Alt+Enter gave $(size), not the whole screen"
# Alt+F4 closes the game on the whole screen too, where the game holds the keyboard.
xdotool key alt+F4
if ! ended; then
    fail "Alt+F4 did not close the game on the whole screen"
    quit
else
    wait "$pid"
    [ $? -eq 0 ] || fail "exit status after Alt+F4 not 0"
fi
echo "after run 1: fullscreen = $(setting fullscreen), window_size = $(setting window_size)"
[ "$(setting fullscreen)" = "yes" ] || fail "the whole screen was not kept"
[ "$(setting window_size)" = "1280x960" ] || fail "the window's size was not kept"

# The player edits the file: a note at the top, one beside a setting, a volume.
{ echo "# my own note, kept at the top"; sed 's/^sfx_volume = .*/# quieter, please\nsfx_volume = 50/' "$cfg"; } \
    >"$tmp/edited"
cp "$tmp/edited" "$cfg"

start || exit 1
[ "$(size)" = "1600x1200" ] || fail "the second run started at $(size), not on the whole screen"
xdotool key alt+Return
sleep 1
[ "$(size)" = "1280x960" ] || fail "Alt+Enter in the second run gave $(size), not 1280x960"
quit
echo "after run 2: fullscreen = $(setting fullscreen), window_size = $(setting window_size)"
[ "$(setting fullscreen)" = "no" ] || fail "the window was not kept"
# Only the fullscreen line differs from what the player wrote.
diff "$tmp/edited" "$cfg" >"$tmp/diff"
[ "$(grep -c '^[<>]' "$tmp/diff")" -eq 2 ] && grep -q '^> fullscreen = no$' "$tmp/diff" ||
    { fail "the write-back changed more than the one line:"; cat "$tmp/diff"; }

# ---- Then: the fire keys in play. The shots' colours, from the harness.
printf '300 RETURN down\n400 RETURN up\n@2 CONTROL down\n' >"$tmp/fire.keys"
printf '300 RETURN down\n400 RETURN up\n' >"$tmp/calm.keys"
"$harness" --data "$data" --keys "$tmp/fire.keys" --shot-frame 60:"$tmp/fire.idx" --until-ms 5000 >/dev/null
"$harness" --data "$data" --keys "$tmp/calm.keys" --shot-frame 60:"$tmp/calm.idx" --until-ms 5000 >/dev/null
"$probe" colours "$data/Tyvok.Pal" "$tmp/fire.idx" "$tmp/calm.idx" >"$tmp/colours"
[ -s "$tmp/colours" ] || fail "the harness shows no colour only the shots have"

# Starts a stage, holds the key (none for "-"), takes a screenshot with F10
# while it is held, and sets count to how many shot pixels it shows.
count=0
shots() {
    count=-1
    start --window || return 1
    tap Return
    sleep 1.5
    [ "$1" = "-" ] || xdotool keydown "$1"
    sleep 0.6
    before=$(ls "$XDG_PICTURES_DIR/tyvok" 2>/dev/null | wc -l)
    tap F10
    sleep 0.3
    [ "$1" = "-" ] || xdotool keyup "$1"
    shot=$(ls -t "$XDG_PICTURES_DIR/tyvok"/*.png 2>/dev/null | head -n 1)
    [ "$(ls "$XDG_PICTURES_DIR/tyvok" 2>/dev/null | wc -l)" -gt "$before" ] || { fail "F10 wrote no screenshot"; shot=""; }
    tap Escape
    sleep 1
    tap Left
    quit
    [ -n "$shot" ] && count=$("$probe" count "$shot" "$tmp/colours")
}
shots -
none=$count
shots z
with_z=$count
shots Control_L
with_ctrl=$count
echo "shot pixels above the craft: none $none, Z $with_z, Ctrl $with_ctrl"
[ "$none" -eq 0 ] || fail "shots on the screen without a fire key"
[ "$with_z" -gt 40 ] || fail "Z does not fire"
[ "$with_ctrl" -gt 40 ] || fail "Ctrl does not fire"
grep -q '^tyvok: screenshot ' "$tmp/err" || fail "no line names the screenshot"

if game_reports "$tmp/err" -e '^tyvok: screenshot ' -e '^tyvok: cannot open a display' >/dev/null; then
    fail "the game reported:"; cat "$tmp/err"
fi
[ "$failures" -eq 0 ] && echo "settings and fire keys: all checks passed"
[ "$failures" -eq 0 ]
