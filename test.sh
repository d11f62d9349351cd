#!/bin/sh
# Builds everything and runs every test: once as built for play, once more with
# AddressSanitizer and UndefinedBehaviorSanitizer, then with Clang at Release
# and with Debian's packaging flags. Warnings are errors here (TYVOK_WERROR),
# and only here. The smoke test runs the real game in a window under Xvfb;
# the browser version runs in headless Chromium.
set -eu
cd "$(dirname "$0")"
./scripts/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYVOK_TESTS=ON -DTYVOK_BENCH=ON \
    -DTYVOK_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTYVOK_SANITIZE=ON -DTYVOK_BENCH=OFF \
    -DTYVOK_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The unit suite once more with Clang at Release, and once with Debian's
# packaging flags (hardening, with _FORTIFY_SOURCE=3 as Ubuntu's compiler
# sets it): no compiler, optimisation level or hardening flag may break it.
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTYVOK_BENCH=OFF -DTYVOK_WERROR=ON >/dev/null
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure -j "$jobs"

fortify=$(dpkg-buildflags --get CPPFLAGS | sed 's/-D_FORTIFY_SOURCE=[0-9]*/-D_FORTIFY_SOURCE=3/')
cmake -S . -B build-dpkg -G Ninja -DCMAKE_BUILD_TYPE=None -DTYVOK_BENCH=OFF -DTYVOK_WERROR=ON \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $fortify" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $fortify" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-dpkg -j "$jobs"
ctest --test-dir build-dpkg --output-on-failure -j "$jobs"

# Proof against bad files and long play: fuzz/run's own check (it must fail
# a target that crashes, leaks or hangs), every fuzz target for 20 s (clang,
# ASan, UBSan), 100 stage plays in one process under ASan with leak
# detection, and one whole stage under valgrind memcheck.
fuzz/selftest/run
fuzz/run 20
tests/soak/run build/data
tests/valgrind/run build
# The web build in headless Chromium: the replay against the harness's
# frames, the frame rate, sound and tab switches in real time.
TYVOK_WERROR=ON TYVOK_JOBS="$jobs" TYVOK_NATIVE_BUILD=build scripts/web.sh build-web/site
tests/web/run build-web/site build

# The Debian package: built as a distribution builds it, checked by lintian
# (which fails on any error).
scripts/make-deb.sh build-deb
echo "All tests passed."
