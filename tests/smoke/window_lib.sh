# Sourced by the scripts that drive the real game under Xvfb.
# wait_window PID SEARCH...: prints the id of the first window that
# `xdotool search SEARCH...` finds, waiting up to 10 s; fails when none came
# or the game (PID) ended first.
wait_window() {
    _game=$1
    shift
    for _ in $(seq 1 100); do
        _wid=$(xdotool search "$@" 2>/dev/null | head -n 1) || true
        [ -n "$_wid" ] && { echo "$_wid"; return 0; }
        kill -0 "$_game" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
