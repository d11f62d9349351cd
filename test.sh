#!/bin/sh
# Builds everything and runs every test, one build for each compiler and flag
# set: as built for play (GCC, RelWithDebInfo, with the benchmarks); with
# AddressSanitizer and UndefinedBehaviorSanitizer; with Clang at Release; and
# with Debian's packaging flags, as the Debian package itself is built
# (dpkg-buildpackage runs that build's suite). Warnings are errors here
# (TYVOK_WERROR), and only here. The smoke tests run the real game in a window
# under Xvfb; then the fuzz targets, a soak, valgrind, the package installed
# and run, and the browser version in headless Chromium.
#
# Each phase prints its wall time when it ends, and the total at the end.
# With more than two cores, phases that do not wait for each other run at the
# same time (the browser build beside the suites, the fuzz targets beside the
# soak and valgrind); on two, one after the other. The logs of the phases
# that ran beside others are in build-logs/.
set -eu
cd "$(dirname "$0")"
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
logs=$root/build-logs
report=$logs/times

# phase NAME FUNCTION: runs FUNCTION (below) under set -e, prints its time,
# and stops everything when it fails.
phase() {
    name=$1
    start=$(date +%s)
    echo "== $name"
    set +e
    (set -e; "$2")
    status=$?
    set -e
    seconds=$(($(date +%s) - start))
    printf '%-10s %5d s\n' "$name" "$seconds" >>"$report"
    if [ "$status" -ne 0 ]; then
        echo "== $name failed after $seconds s (status $status)" >&2
        exit 1
    fi
    echo "== $name: $seconds s"
}

# in_background NAME FUNCTION: the phase in a session of its own (this script
# again, with --phase), its output into build-logs/NAME.log; finish NAME
# waits for it and shows the log. Whatever ends this script ends them too.
background=""
in_background() {
    setsid "$root/test.sh" --phase "$1" "$2" >"$logs/$1.log" 2>&1 &
    eval "pid_$1=$!"
    background="$background $!"
}
finish() {
    eval "pid=\$pid_$1"
    status=0
    wait "$pid" || status=$?
    background=$(echo "$background" | sed "s/ $pid\b//")
    cat "$logs/$1.log"
    if [ "$status" -ne 0 ]; then
        echo "== $1 failed (build-logs/$1.log)" >&2
        exit 1
    fi
}
stop_background() {
    for pid in $background; do kill -TERM -"$pid" 2>/dev/null || true; done
}

sanitizer_env() {
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$@"
}

deps() { ./scripts/deps.sh test; }

# The build for play, with every test and the benchmarks; its data folder is
# the one the sanitizer build, the soak, valgrind and the browser take.
plain() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYVOK_TESTS=ON -DTYVOK_BENCH=ON \
        -DTYVOK_WERROR=ON >/dev/null
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
}

asan() {
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTYVOK_SANITIZE=ON -DTYVOK_TESTS=ON \
        -DTYVOK_WERROR=ON -DTYVOK_DATA_FROM="$root/build" >/dev/null
    cmake --build build-asan -j "$jobs"
    sanitizer_env ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

# The suite once more with Clang at Release: no compiler or optimisation
# level may break it.
clang_release() {
    cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DTYVOK_TESTS=ON -DTYVOK_WERROR=ON >/dev/null
    cmake --build build-clang -j "$jobs"
    ctest --test-dir build-clang --output-on-failure -j "$jobs"
}

# The Debian source and binary packages, built as a distribution builds them
# with Debian's flags (all hardening, and _FORTIFY_SOURCE=3 as Ubuntu's
# compiler sets it: the profile pkg.tyvok.strict, which also makes warnings
# errors), the whole suite run inside the build; lintian checks both
# packages. Its output is long: build-logs/package-build.log keeps it.
package() {
    if ! DEB_BUILD_OPTIONS="parallel=$jobs" DEB_BUILD_PROFILES=pkg.tyvok.strict \
            scripts/make-deb.sh build-deb >"$logs/package-build.log" 2>&1; then
        tail -n 200 "$logs/package-build.log"
        echo "the package build failed: build-logs/package-build.log" >&2
        return 1
    fi
    grep -E '^([0-9]+% tests passed|Total Test time)' "$logs/package-build.log"
    sed -n '/^dpkg-buildpackage: info: full upload/,$p' "$logs/package-build.log"
    installed_package
}

# The package installed as a player installs it, its game asked for its
# version and its harness replaying the kept demo with the installed data to
# the demo's own end; then removed. Installing needs root (CI runs as root) or
# sudo without a password.
installed_package() {
    if [ "$(id -u)" -eq 0 ]; then
        sudo=""
    elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        sudo="sudo -n"
    else
        echo "package install: skipped (needs root or sudo without a password)"
        return 0
    fi
    deb=$(ls "$root"/build-deb/tyvok_*.deb)
    if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$logs/apt.log" 2>&1; then
        cat "$logs/apt.log"
        return 1
    fi
    status=0
    (
        set -e
        /usr/games/tyvok --version
        summary=$(/usr/games/tyvok-headless --data /usr/share/games/tyvok --keys tests/demos/stage1.demo | tail -n 1)
        want=$(sed -n 's/^# end: score \([0-9]*\), stage_frame \([0-9]*\), lives \([0-9]*\)$/\1 \2 \3/p' \
            tests/demos/stage1.demo)
        got=$(echo "$summary" | sed -n 's/.*"stage_frame": \([0-9]*\), "score": \([0-9]*\), "lives": \([0-9]*\).*/\2 \1 \3/p')
        echo "installed tyvok-headless on tests/demos/stage1.demo: score, stage frame, lives $got (the demo's: $want)"
        [ -n "$want" ] && [ "$got" = "$want" ]
    ) || status=$?
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tyvok >>"$logs/apt.log" 2>&1 ||
        { cat "$logs/apt.log"; status=1; }
    [ "$status" -eq 0 ] || { echo "the installed package did not replay the demo to its end" >&2; return 1; }
}

# Proof against bad files and long play: fuzz/run's own check (it must fail
# a target that crashes, leaks or hangs), every fuzz target for 20 s (clang,
# ASan, UBSan), 100 stage plays in one process under ASan with leak
# detection, and one whole stage under valgrind memcheck.
fuzz() {
    fuzz/selftest/run
    fuzz/run 20
}
soak() { tests/soak/run build/data; }
valgrind_stage() { tests/valgrind/run build; }

# The web build in headless Chromium: the replay against the harness's
# frames, the frame rate, sound and tab switches in real time.
web_build() { TYVOK_WERROR=ON TYVOK_JOBS="$jobs" TYVOK_NATIVE_BUILD=build scripts/web.sh build-web/site; }
web_test() { tests/web/run build-web/site build; }

if [ "${1:-}" = --phase ]; then
    phase "$2" "$3"
    exit 0
fi

rm -rf "$logs"
mkdir -p "$logs"
: >"$report"
total_start=$(date +%s)
trap stop_background EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

phase deps deps
phase plain plain
if [ "$jobs" -gt 2 ]; then
    in_background web_build web_build
    phase asan asan
    phase clang clang_release
    phase package package
    in_background fuzz fuzz
    phase soak soak
    phase valgrind valgrind_stage
    finish fuzz
    finish web_build
else
    phase asan asan
    phase clang clang_release
    phase package package
    phase fuzz fuzz
    phase soak soak
    phase valgrind valgrind_stage
    phase web_build web_build
fi
phase web_test web_test

echo "== times (wall; with more than two cores some ran at the same time)"
cat "$report"
printf '%-10s %5d s\n' total "$(($(date +%s) - total_start))"
echo "All tests passed."
