# Sourced by the scripts that drive the real game under Xvfb.

# smoke_env: what every run of the real game here gets: no sound device, no
# message boxes, and a folder of the test's own ($tmp, removed at exit) that
# holds its settings and its kept plays (never the user's) and whatever else it writes.
smoke_env() {
    export SDL_AUDIODRIVER=dummy TYVOK_NO_MESSAGE_BOX=1
    tmp=$(mktemp -d)
    export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data-home"
    trap 'rm -rf "$tmp"' EXIT
    failures=0
}

# fail TEXT: says what failed and counts it; the script exits with the count.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# field FILE NAME: a number of a JSON report (--stats, the harness's summary)
field() {
    tr ',{}' '\n\n\n' < "$1" | sed -n "s/^ *\"$2\": *\(-\?[0-9]*\).*/\1/p" | head -n 1
}

# start_window ARGS...: starts $game with ARGS, its standard error into
# $tmp/err; sets pid, and wid once its window named WinTyvoK is mapped;
# exits the script (with the game's reports) when none appears.
start_window() {
    "$game" "$@" 2>"$tmp/err" &
    pid=$!
    wid=$(wait_window "$pid" --name '^WinTyvoK$') || {
        echo "no window named WinTyvoK appeared"; cat "$tmp/err"
        kill "$pid" 2>/dev/null
        exit 1
    }
}
# wait_window PID SEARCH...: prints the id of the first mapped window that
# `xdotool search SEARCH...` finds, waiting up to 30 s (a sanitizer build
# making an OpenGL context on a busy machine has taken over 10); fails when
# none came or the game (PID) ended first. A window that exists but is not
# yet mapped cannot take the keyboard focus, so it does not count.
wait_window() {
    _game=$1
    shift
    for _ in $(seq 1 300); do
        _wid=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1) || true
        [ -n "$_wid" ] && { echo "$_wid"; return 0; }
        kill -0 "$_game" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# escape_closes: Escape to the window $wid on the title menu, which must end
# the game $pid; sets status to its exit status, or to nothing when it is
# still running after 10 s.
escape_closes() {
    status=""
    focus_window "$wid" || true
    xdotool key Escape
    for _i in $(seq 1 100); do
        # Without a window manager the focus may be elsewhere: send to the window itself.
        [ "$_i" -eq 30 ] && xdotool key --window "$wid" Escape 2>/dev/null
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            return 0
        fi
        sleep 0.1
    done
}

# tap KEY: a key pressed and held for 0.2 s, so that a game that polls its
# keys sees it down however loaded the machine is (an instant press and
# release can both land between two of its polls).
tap() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; }

# focus_window WID: gives the window the keyboard focus and waits until the
# X server says it has it, asking again for up to 5 s; fails otherwise.
# Without a window manager nothing else hands the focus back: where the
# focused window goes away, the focus falls to the root, and a window then
# gets keys only as the one under the pointer, which SDL does not count as
# focused (the game stays switched away).
focus_window() {
    for _ in $(seq 1 25); do
        xdotool windowfocus "$1" 2>/dev/null
        sleep 0.1
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    # A window that is gone (its program ended) cannot take it either: say so.
    if ! xwininfo -id "$1" >/dev/null 2>&1; then
        echo "the window $1 did not take the keyboard focus: it no longer exists"
        return 1
    fi
    echo "the window $1 did not take the keyboard focus (it is on $(xdotool getwindowfocus 2>&1))"
    return 1
}

# game_reports FILE [-e PATTERN]...: the game's own reports in its standard
# error FILE (lines that start with its name; a sanitizer may add its
# summary), less the lines that only say what it uses (the soundfont, the
# renderer, vsync) and those the patterns match. Succeeds when there is any.
game_reports() {
    _err=$1
    shift
    grep '^tyvok:' "$_err" | grep -v -e '^tyvok: music with the soundfont ' \
        -e '^tyvok: OpenGL here is drawn on the CPU ' -e '^tyvok: no GPU here ' -e '^tyvok: vsync ' "$@"
}
