#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Same bits everywhere: one shared file of requests, answered by kvur-cli
# --batch as built by g++ and clang++ at -O0 and -O2 and by the cross
# compilers for every other CPU of Debian's release (run under qemu-user),
# and every answer file must equal the reference byte for byte. The cross
# builds' core tests run under qemu-user too.
#   ./scripts/cross-check.sh [REFERENCE_BUILD]
# REFERENCE_BUILD is a native build with the tests, g++ -O2 (scripts/test.sh
# leaves one in build/test, the default): its kvur-make-requests writes the
# request file, its kvur-cli gives the reference answers. The other builds
# go to build/cross-*; KVUR_CROSS_REQUESTS sets the number of generated
# requests (120000), KVUR_JOBS the jobs of its builds and tests (one a
# core), CMAKE_CXX_COMPILER_LAUNCHER the builds' compiler launcher (none).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
reference="$(cd "${1:-$root/build/test}" && pwd)"
requests=${KVUR_CROSS_REQUESTS:-120000}
work="$root/build/cross-check"
mkdir -p "$work"
export LC_ALL=C.UTF-8
jobs=${KVUR_JOBS:-$(nproc)}

common=(-G Ninja -DKVUR_WINDOW=OFF -DKVUR_BENCHMARKS=OFF -DKVUR_WERROR=ON -DCMAKE_BUILD_TYPE=
        "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-}")
declare -A configure=(
    [gcc-O0]="-DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS=-O0 -DBUILD_TESTING=OFF"
    [clang-O0]="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O0 -DBUILD_TESTING=OFF"
    [clang-O2]="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O2 -DBUILD_TESTING=OFF"
)
native=(gcc-O0 clang-O0 clang-O2)
# Cross builds by their toolchain file in cmake/, which also names the emulator.
# Named by Debian's names of the CPUs.
declare -A toolchain=(
    [arm64]=aarch64-linux-gnu [i386]=i686-linux-gnu [armhf]=arm-linux-gnueabihf [armel]=arm-linux-gnueabi
    [s390x]=s390x-linux-gnu [ppc64el]=powerpc64le-linux-gnu [mips64el]=mips64el-linux-gnuabi64
    [mipsel]=mipsel-linux-gnu [riscv64]=riscv64-linux-gnu
)
cross=(arm64 i386 armhf armel s390x ppc64el mips64el mipsel riscv64)
for name in "${cross[@]}"; do
    configure[$name]="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/${toolchain[$name]}.cmake -DCMAKE_CXX_FLAGS=-O2"
done
# The batch's options for each build: qemu-i386 (Debian 12's 7.2) never
# finishes a batch on two threads or more, though the same program does
# natively, so that build answers on one; the others on the default.
declare -A batch_options=([i386]="--jobs 1")

# Only what the comparison runs: kvur-cli, and for the cross builds the
# core's tests and the replay of the fuzz corpus through the core.
cross_targets="kvur-cli tests/text/all tests/evaluation/all kvur_fuzz_replay"
cross_test_dirs=(tests/text tests/evaluation fuzz)

# emulator NAME: the command that runs the build's programs, as its
# toolchain file put it in the build's cache; empty for the native builds.
emulator() {
    sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$root/build/cross-$1/CMakeCache.txt" | tr ';' ' '
}

# compare NAME ANSWERS: prints the counts of answers and of differing
# lines, and on a difference the first few with their requests.
compare() {
    local name=$1 answers=$2
    if cmp -s "$work/reference.jsonl" "$answers"; then
        echo "cross-check: $name: $(wc -l <"$answers") answers, 0 differ"
        return 0
    fi
    awk -v name="$name" '
        FILENAME == ARGV[1] { request[FNR] = $0; next }
        FILENAME == ARGV[2] { want[FNR] = $0; wanted = FNR; next }
        { got[FNR] = $0; gotten = FNR }
        END {
            last = wanted > gotten ? wanted : gotten
            for (i = 1; i <= last; i++) {
                if ((i in want) != (i in got) || want[i] != got[i]) {
                    if (++differ <= 5) {
                        printf "  line %d: %s\n    reference: %s\n    %s: %s\n", i, substr(request[i], 1, 300),
                               (i in want) ? substr(want[i], 1, 300) : "(none)", name,
                               (i in got) ? substr(got[i], 1, 300) : "(none)"
                    }
                }
            }
            printf "cross-check: %s: %d answers, %d expected, %d differ\n", name, gotten, wanted, differ
        }' "$work/requests.jsonl" "$work/reference.jsonl" "$answers"
    return 1
}

cmake --build "$reference" -j "$jobs" --target kvur-cli kvur-make-requests
"$reference/tests/cross/kvur-make-requests" "$requests" >"$work/requests.jsonl"
"$reference/cli/kvur-cli" --batch <"$work/requests.jsonl" >"$work/reference.jsonl"
echo "cross-check: $(wc -l <"$work/requests.jsonl") requests, reference answers from $reference"

passed=0 failed=0
# record STATUS: counts one comparison or test run.
record() {
    if [ "$1" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# Each build's answers are written while the next build compiles: under
# the emulator they take longer than the native build's.
declare -A answering
trap 'kill "${answering[@]}" 2>/dev/null || true' EXIT
for name in "${native[@]}" "${cross[@]}"; do
    dir="$root/build/cross-$name"
    # shellcheck disable=SC2086  # the option lists are split on purpose
    cmake -S "$root" -B "$dir" "${common[@]}" ${configure[$name]} >"$work/$name.configure.log" ||
        { cat "$work/$name.configure.log"; exit 1; }
    targets=kvur-cli
    [ -z "${toolchain[$name]:-}" ] || targets=$cross_targets
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$jobs" --target $targets
    # shellcheck disable=SC2046,SC2086  # the emulator's command line and the options are split on purpose
    $(emulator "$name") "$dir/cli/kvur-cli" --batch ${batch_options[$name]:-} <"$work/requests.jsonl" >"$work/$name.jsonl" &
    answering[$name]=$!
done

for name in "${native[@]}" "${cross[@]}"; do
    status=0
    wait "${answering[$name]}" || status=$?
    unset "answering[$name]"
    [ "$status" -eq 0 ] || echo "cross-check: $name: kvur-cli exited with $status"
    compare "$name" "$work/$name.jsonl" || status=1
    record "$status"
done

for name in "${cross[@]}"; do
    for tests in "${cross_test_dirs[@]}"; do
        log="$work/$name.${tests//\//-}.log"
        status=0
        ctest --test-dir "$root/build/cross-$name/$tests" --output-on-failure -j "$jobs" \
              >"$log" 2>&1 || status=$?
        echo "cross-check: $name $tests: $(grep -E 'tests passed' "$log" || echo 'no test ran')"
        [ "$status" -eq 0 ] || cat "$log"
        record "$status"
    done
done
echo "cross-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
