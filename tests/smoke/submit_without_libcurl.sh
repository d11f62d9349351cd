#!/bin/sh
# submit_without_libcurl.sh GAME: --submit where libcurl cannot be loaded says
# so in one line and fails, before anything is sent. Where libcurl is on the
# system, the game runs in a mount namespace of the test's own in which an
# empty file hides every libcurl.so.4; skipped where no namespace can be made.
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data-home"
# A board nothing listens on: the game must not get as far as trying it.
printf 'board = http://127.0.0.1:1\nname = tester\n' > "$dir/tyvok.cfg"
printf '@10 ESCAPE down\n' > "$dir/sent.demo"

libs=$( { ldconfig -p 2>/dev/null || /sbin/ldconfig -p; } | awk '$1 == "libcurl.so.4" { print $NF }')
if [ -n "$libs" ]; then
    unshare -rm true 2>/dev/null || { echo "no mount namespace can be made here: skipped"; exit 77; }
    # The inner shell expands these, in the namespace.
    # shellcheck disable=SC2016
    unshare -rm sh -c 'for lib in $1; do mount --bind /dev/null "$lib" || exit 77; done; shift; exec "$@"' \
        sh "$libs" "$game" --config "$dir/tyvok.cfg" --submit "$dir/sent.demo" > "$dir/out" 2> "$dir/err"
else
    "$game" --config "$dir/tyvok.cfg" --submit "$dir/sent.demo" > "$dir/out" 2> "$dir/err"
fi
status=$?
[ "$status" -eq 77 ] && { echo "libcurl could not be hidden here: skipped"; exit 77; }
fail=0
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; fail=1; }
[ -s "$dir/out" ] && { echo "printed on stdout:"; cat "$dir/out"; fail=1; }
[ "$(wc -l < "$dir/err")" -eq 1 ] || { echo "not one line on stderr"; fail=1; }
grep -q '^tyvok: --submit needs libcurl (libcurl\.so\.4): .' "$dir/err" || { echo "not the line wanted"; fail=1; }
cat "$dir/err"
exit $fail
