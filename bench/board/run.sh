#!/bin/sh
# The score board under load: bench/board/run.sh [BUILD_DIR] [N] [CLIENTS]
# (default build, 1000, 50). Records a short real play with the tests'
# record_demo, starts tyvok-board on 127.0.0.1 (any free port, SQLite in a
# temporary folder, no rate limit, its default verifiers), sends it N copies
# of the demo from CLIENTS concurrent clients (build/bench/board_load) and
# prints the figures; BOARD_DB=postgresql://... takes that database instead.
# Needs a build with -DTYVOK_TESTS=ON -DTYVOK_BENCH=ON.
set -eu
build=$(cd "${1:-build}" && pwd)
n=${2:-1000}
clients=${3:-50}
tmp=$(mktemp -d)
board=""
cleanup() {
    [ -n "$board" ] && kill "$board" 2>/dev/null && wait "$board" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
printf '300 RETURN down\n400 RETURN up\n@10 CONTROL down\n@40 LEFT down\n@120 LEFT up\n@200 ESCAPE down\n@200 ESCAPE up\n20000 ESCAPE down\n' >"$tmp/play.keys"
"$build/tests/board/record_demo" "$build/data" "$tmp/play.keys" "$tmp/play.demo"
mkfifo "$tmp/out"
"$build/tyvok-board" --data "$build/data" --db "${BOARD_DB:-$tmp/board.sqlite}" --listen 127.0.0.1:0 --rate 0 \
    >"$tmp/out" &
board=$!
read -r line <"$tmp/out"
echo "$line"
port=$(echo "$line" | sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p')
[ -n "$port" ]
cat "$tmp/out" >/dev/null &
"$build/bench/board_load" "$port" "$tmp/play.demo" "$n" "$clients"
