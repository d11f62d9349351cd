#!/bin/sh
set -u
game="$1"
data="$2"
probe="$3"
. "$(dirname "$0")/window_lib.sh"
smoke_env

# run DATA_DIR NAME: the game in a window from DATA_DIR; its _NET_WM_ICON (as
# xprop prints it in numbers) into $tmp/NAME.icon, its stderr into
# $tmp/NAME.err; then Escape on the title menu, which must end it with 0.
run() {
    "$game" --window --data-dir "$1" 2>"$tmp/$2.err" &
    pid=$!
    wid=$(wait_window "$pid" --pid "$pid" --name '^WinTyvoK$') || {
        fail "$2: no window"; cat "$tmp/$2.err"; kill "$pid" 2>/dev/null; return 1
    }
    xprop -id "$wid" -notype -f _NET_WM_ICON 32c _NET_WM_ICON > "$tmp/$2.icon" 2>&1
    escape_closes
    if [ -z "$status" ]; then
        fail "$2: the game did not close after Escape"; kill "$pid"; wait "$pid"
    elif [ "$status" -ne 0 ]; then
        fail "$2: exit status $status"
    fi
}

# --- the icon the build made ---
"$probe" "$data/tyvok.png" > "$tmp/want" || fail "no icon in $data"
# It is the desktop's 64-pixel icon, beside the data.
if [ -f "$data/../icons/tyvok-64.png" ]; then
    "$probe" "$data/../icons/tyvok-64.png" | cmp -s - "$tmp/want" || fail "tyvok.png is not icons/tyvok-64.png"
fi
run "$data" built
got=$(sed -n 's/^_NET_WM_ICON = //p' "$tmp/built.icon")
echo "_NET_WM_ICON: $(echo "$got" | tr ',' '\n' | grep -c '') numbers, starting $(echo "$got" | cut -d, -f1-2)"
[ -n "$got" ] || fail "the window has no _NET_WM_ICON: $(cat "$tmp/built.icon")"
# Its size, and the pixels at the corner (clear), the middle and the nose of
# the craft, as numbers 0xAARRGGBB: X counts them from 1, after the size.
pixel() { echo "$1" | cut -d, -f$(( $3 * 64 + $2 + 3 )) | tr -d ' '; }
for spot in "0 0" "32 32" "31 12" "63 63"; do
    set -- $spot
    echo "pixel ($1, $2): window $(pixel "$got" "$1" "$2"), icon $(pixel "$(cat "$tmp/want")" "$1" "$2")"
done
[ "$(echo "$got" | cut -d, -f1-2 | tr -d ' ')" = "64,64" ] || fail "the icon is not 64 x 64"
[ "$(pixel "$got" 0 0)" = 0 ] || fail "the icon's corner is not clear"
[ $(( $(pixel "$got" 32 32) >> 24 )) -eq 255 ] || fail "the icon's middle is not opaque"
echo "$got" | cmp -s - "$tmp/want" || fail "the window's icon is not the picture in $data/tyvok.png"
game_reports "$tmp/built.err" && fail "the game reported something with its icon in place"

# --- no icon file, and a file that is no picture: no icon, one line, the game as ever ---
for case in missing bad; do
    mkdir -p "$tmp/$case"
    cp "$data"/* "$tmp/$case"/
    rm -f "$tmp/$case/tyvok.png"
    [ "$case" = bad ] && printf 'not a picture\n' > "$tmp/$case/tyvok.png"
    run "$tmp/$case" "$case"
    grep -q '_NET_WM_ICON' "$tmp/$case.icon" && ! grep -q 'not found' "$tmp/$case.icon" &&
        fail "$case: the window has an icon all the same"
    lines=$(game_reports "$tmp/$case.err" | grep -c '')
    echo "$case: $(game_reports "$tmp/$case.err")"
    [ "$lines" -eq 1 ] && game_reports "$tmp/$case.err" | grep -q '^tyvok: no window icon: tyvok.png: ' ||
        fail "$case: not one line about the icon: $(cat "$tmp/$case.err")"
done
[ "$failures" -eq 0 ] && echo "the window's icon: as drawn; none, with one line, without a good file"
exit "$failures"
