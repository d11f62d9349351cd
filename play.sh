#!/bin/sh
# Builds the game and its data (installing what playing needs first, and
# neither the tests nor the benchmarks), then plays. Options after the
# command go to the game, e.g. ./play.sh --window; they are read from the
# folder the command was started in, so relative paths work.
#   ./play.sh --web [PORT]   builds the browser version instead and serves it
#                            on http://127.0.0.1:PORT/ (default 8000) until Ctrl+C,
#                            each file compressed (scripts/serve.py)
#   ./play.sh --board [PORT] builds the browser version and the score board
#                            server and runs both on http://127.0.0.1:PORT/
#                            (default 8000; the game under /play/) until Ctrl+C,
#                            the board's database in $XDG_STATE_HOME/tyvok
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--web" ]; then
    port=${2:-8000}
    "$here/scripts/deps.sh" web
    "$here/scripts/web.sh" "$here/build-web/site"
    echo "Play in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
    exec python3 "$here/scripts/serve.py" "$here/build-web/site" "$port"
fi
if [ "${1:-}" = "--board" ]; then
    port=${2:-8000}
    "$here/scripts/deps.sh" board
    cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYVOK_BOARD=ON >/dev/null
    cmake --build "$here/build" --target tyvok-board tyvok-headless data
    TYVOK_NATIVE_BUILD="$here/build" "$here/scripts/web.sh" "$here/build-web/site"
    state=${XDG_STATE_HOME:-${HOME:-$here}/.local/state}/tyvok
    mkdir -p "$state"
    echo "The score board: http://127.0.0.1:$port/  (the game: /play/; Ctrl+C stops it; scores in $state/board.sqlite)"
    exec "$here/build/tyvok-board" --data "$here/build/data" --db "$state/board.sqlite" \
        --site "$here/build-web/site" --listen "127.0.0.1:$port"
fi
"$here/scripts/deps.sh" play
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTYVOK_TESTS=OFF -DTYVOK_BENCH=OFF -DTYVOK_WERROR=OFF >/dev/null
cmake --build "$here/build"
exec "$here/build/tyvok" --data-dir "$here/build/data" "$@"
