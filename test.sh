#!/bin/sh
# Builds everything and runs every test: once as built for play, once more with
# AddressSanitizer and UndefinedBehaviorSanitizer. The smoke test runs the
# real game in a window under Xvfb.
set -eu
cd "$(dirname "$0")"
./scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYVOK_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTYVOK_WERROR=ON -DTYVOK_SANITIZE=ON -DTYVOK_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Proof against bad files and long play: every fuzz target for 20 s (clang,
# ASan, UBSan), 100 stage plays in one process under ASan with leak
# detection, and one whole stage under valgrind memcheck.
fuzz/run 20
tests/soak/run build/data
tests/valgrind/run build
echo "All tests passed."
