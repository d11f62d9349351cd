#!/bin/sh
# Builds the game and its data (installing missing packages first), then plays.
# Options after the command go to the game, e.g. ./play.sh --window
set -eu
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
cd build/data
exec ../tyvok "$@"
