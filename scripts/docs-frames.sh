#!/bin/sh
# Remakes the screenshots in docs/ from the current data with the headless
# harness: the title, the stage early on, a busy moment, the closing lines,
# and stage 2. The same data always gives the same pictures.
#
#   scripts/docs-frames.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" --target tyvok-headless data >/dev/null
mkdir -p docs
KEYS=$(mktemp)
trap 'rm -f "$KEYS"' EXIT

# Start at 300 ms; an invincible craft (F12) fires all the way and sweeps
# left and right, banking, through the stage's waves, climbing now and then
# against the hits that push it down.
cat >"$KEYS" <<'EOF'
300 RETURN down
400 RETURN up
@20 F12 down
@20 CONTROL down
@160 LEFT down
@190 LEFT up
@1000 UP down
@1015 UP up
@1400 UP down
@1420 UP up
@1500 RIGHT down
@1560 RIGHT up
@1680 UP down
@1700 UP up
@1700 LEFT down
@1745 LEFT up
@2400 UP down
@2420 UP up
@2560 RIGHT down
@2600 RIGHT up
@2590 UP down
@2612 UP up
EOF
"$BUILD/tyvok-headless" --data "$BUILD/data" --keys "$KEYS" \
    --shot-ms 250:docs/title.png \
    --shot-frame 200:docs/stage-early.png \
    --shot-frame 1760:docs/stage-busy.png \
    --shot-frame 2620:docs/stage-closing.png \
    --until-ms 42000 >/dev/null
"$BUILD/tyvok-headless" --data "$BUILD/data" --keys "$KEYS" --stage 2 \
    --shot-frame 400:docs/stage2.png --until-ms 8000 >/dev/null
echo "docs/: title.png stage-early.png stage-busy.png stage-closing.png stage2.png"
