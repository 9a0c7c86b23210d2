#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds kvur and runs every test: ./scripts/test.sh
# Every compilation goes through ccache, whose folder lies outside the clone
# (CCACHE_DIR, by default ${XDG_CACHE_HOME:-~/.cache}/kvur-ccache), so that a
# second clone on the same machine reuses what the first compiled. The
# phases that do not wait for each other run side by side, each writing its
# log to build/logs/; a phase's log is printed when it fails, and any
# failing phase fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kvur_install "${KVUR_BUILD_PACKAGES[@]}" "${KVUR_TEST_PACKAGES[@]}" "${KVUR_WEB_PACKAGES[@]}" "${KVUR_WEB_TEST_PACKAGES[@]}"

# The tests expect a known locale: the decimal point, and the lower-casing of titles.
export LC_ALL=C.UTF-8

# The cache's keys hold paths relative to the clone (CCACHE_BASEDIR), and
# not the build folder that debug information names (CCACHE_NOHASHDIR), so
# that another clone's compilations hit it. CMake takes the launcher from
# the environment for the trees it configures (those of cross-check.sh and
# web.sh too), and each script names it again for a tree configured before.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kvur-ccache}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# Two phases run at a time, each with a job for every core: the system
# shares them, and where one phase waits (on a browser, a window, an
# emulated CPU's single thread) the other takes the cores.
jobs=$(nproc)
export KVUR_JOBS=$jobs CMAKE_BUILD_PARALLEL_LEVEL=$jobs

logs="$root/build/logs"
mkdir -p "$logs"
declare -A running started
# Each phase in a process group of its own (job control), so that the
# script, stopped or failing, stops whatever a phase still runs.
set -m
stop_phases() {
    local pid
    for pid in "${running[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}
trap stop_phases EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# start NAME FUNCTION: runs a phase in the background, its output in its log.
start() {
    started[$1]=$SECONDS
    "$2" </dev/null >"$logs/$1.log" 2>&1 &
    running[$1]=$!
}
# finish NAME...: waits for the phases; for each, one line, and its log when
# it failed. Fails when any did.
finish() {
    local name status failed=0
    for name in "$@"; do
        status=0
        wait "${running[$name]}" || status=$?
        unset "running[$name]"
        if [ "$status" -eq 0 ]; then
            echo "test.sh: $name passed in $((SECONDS - started[$name])) s (log: $logs/$name.log)"
            grep -hE '^cross-check: |tests passed|^# (pass|fail) ' "$logs/$name.log" | sed 's/^/  /' || true
        else
            echo "test.sh: $name FAILED with status $status after $((SECONDS - started[$name])) s; its log:"
            cat "$logs/$name.log"
            failed=1
        fi
    done
    return "$failed"
}

build="$root/build/test"
sanitize="$root/build/sanitize"
threads="$root/build/thread-sanitize"

main_build() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVUR_WERROR=ON "${launcher[@]}"
    cmake --build "$build" -j "$jobs"
}
# The core's, the answers', kvur-cli's and the precision tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, so that a leak, an overflow or undefined
# behaviour fails; and kvur-cli's once more under ThreadSanitizer, so that
# anything the batch's threads share without a guard fails (a report makes
# kvur-cli's exit status 66, which every test checks).
sanitizer_builds() {
    cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVUR_WERROR=ON \
          -DKVUR_WINDOW=OFF -DKVUR_BENCHMARKS=OFF "${launcher[@]}" -DCMAKE_CXX_FLAGS="$KVUR_SANITIZER_FLAGS"
    cmake --build "$sanitize" --target kvur-cli tests/text/all tests/evaluation/all tests/answer/all tests/cli/all \
          tests/precision/all kvur_fuzz_replay
    cmake -S "$root" -B "$threads" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVUR_WERROR=ON \
          -DKVUR_WINDOW=OFF -DKVUR_BENCHMARKS=OFF "${launcher[@]}" -DCMAKE_CXX_FLAGS="$KVUR_THREAD_SANITIZER_FLAGS"
    cmake --build "$threads" --target kvur-cli tests/cli/all
}
main_tests() {
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
    # The web page, built from the same sources, in headless chromium and
    # Firefox ESR; its reading of the window and the native answers come
    # from this build.
    KVUR_NATIVE_BUILD="$build" "$root/scripts/web.sh" --build-only
    cd "$root"
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
    KVUR_NATIVE_BUILD="$build" npm test
}
# Then the same answers from other compilers, optimisation levels and CPUs.
# Leaks inside the system's libraries are suppressed, each with its reason,
# in tests/lsan.supp.
sanitizer_tests() {
    for tests in tests/text tests/evaluation tests/answer tests/cli tests/precision fuzz; do
        LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir "$sanitize/$tests" --output-on-failure -j "$jobs"
    done
    ctest --test-dir "$threads/tests/cli" --output-on-failure -j "$jobs"
    "$root/scripts/cross-check.sh" "$build"
}

status=0
start build main_build
start sanitizer-builds sanitizer_builds
finish build || exit 1
start tests main_tests
finish sanitizer-builds || status=1
# The sanitizers' tests and the cross check only wait for their own builds
# and the main one (the cross check's reference).
if [ "$status" -eq 0 ]; then
    start sanitizers-and-cross-check sanitizer_tests
    finish sanitizers-and-cross-check || status=1
fi
finish tests || status=1
echo "test.sh: $( [ "$status" -eq 0 ] && echo 'every phase passed' || echo 'a phase failed' ) in $SECONDS s"
exit "$status"
