#!/bin/sh
# Builds the game and its data (installing what playing needs first, and
# neither the tests nor the benchmarks), then plays. Options after the
# command go to the game, e.g. ./play.sh --window; they are read from the
# folder the command was started in, so relative paths work.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh" play
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTYVOK_TESTS=OFF -DTYVOK_BENCH=OFF -DTYVOK_WERROR=OFF >/dev/null
cmake --build "$here/build"
exec "$here/build/tyvok" --data-dir "$here/build/data" "$@"
