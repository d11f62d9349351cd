#!/bin/sh
# no_libcurl_needed.sh PROGRAM...: no program names libcurl among the shared
# libraries it needs: the game loads it only when --submit runs, so that it
# and the libraries under it are not mapped into every game.
set -u
command -v readelf >/dev/null 2>&1 || { echo "readelf is not here: skipped"; exit 77; }
for program in "$@"; do
    needed=$(readelf -d "$program" | grep '(NEEDED)')
    [ -n "$needed" ] || { echo "$program: no needed libraries read"; exit 1; }
    if printf '%s\n' "$needed" | grep -q 'libcurl'; then
        echo "$program needs libcurl:"
        printf '%s\n' "$needed"
        exit 1
    fi
done
echo "none of $# programs needs libcurl"
