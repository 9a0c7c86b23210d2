#!/usr/bin/env bash
# Same bits everywhere: one shared file of requests, answered by kvur-cli
# --batch as built by g++ and clang++ at -O0 and -O2 and for aarch64 (run
# under qemu-user), and every answer file must equal the reference byte for
# byte. The aarch64 build's core tests run under qemu-user too.
#   ./scripts/cross-check.sh [REFERENCE_BUILD]
# REFERENCE_BUILD is a native build with the tests, g++ -O2 (scripts/test.sh
# leaves one in build/test, the default): its kvur-make-requests writes the
# request file, its kvur-cli gives the reference answers. The other builds
# go to build/cross-*; KVUR_CROSS_REQUESTS sets the number of generated
# requests (120000).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
reference="$(cd "${1:-$root/build/test}" && pwd)"
requests=${KVUR_CROSS_REQUESTS:-120000}
work="$root/build/cross-check"
mkdir -p "$work"
export LC_ALL=C.UTF-8

sysroot=/usr/aarch64-linux-gnu
common=(-G Ninja -DKVUR_WINDOW=OFF -DKVUR_BENCHMARKS=OFF -DKVUR_WERROR=ON -DCMAKE_BUILD_TYPE=)
declare -A configure=(
    [gcc-O0]="-DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS=-O0 -DKVUR_TESTS=OFF"
    [clang-O0]="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O0 -DKVUR_TESTS=OFF"
    [clang-O2]="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O2 -DKVUR_TESTS=OFF"
    [aarch64]="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/aarch64-linux-gnu.cmake -DCMAKE_CXX_FLAGS=-O2"
)
# Only what the comparison runs: kvur-cli, and for aarch64 the tests that
# run in-process (a program under the emulator cannot start another one).
declare -A targets=(
    [gcc-O0]="kvur-cli" [clang-O0]="kvur-cli" [clang-O2]="kvur-cli"
    [aarch64]="kvur-cli tests/evaluation/all kvur_cli_test kvur_fuzz_replay"
)
aarch64_test_dirs=(tests/evaluation tests/cli fuzz)
declare -A runner=([aarch64]="qemu-aarch64 -L $sysroot")
variants=(gcc-O0 clang-O0 clang-O2 aarch64)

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

cmake --build "$reference" --target kvur-cli kvur-make-requests
"$reference/tests/cross/kvur-make-requests" "$requests" >"$work/requests.jsonl"
"$reference/cli/kvur-cli" --batch <"$work/requests.jsonl" >"$work/reference.jsonl"
echo "cross-check: $(wc -l <"$work/requests.jsonl") requests, reference answers from $reference"

passed=0 failed=0
for name in "${variants[@]}"; do
    dir="$root/build/cross-$name"
    # shellcheck disable=SC2086  # the option lists are split on purpose
    cmake -S "$root" -B "$dir" "${common[@]}" ${configure[$name]} >"$work/$name.configure.log" ||
        { cat "$work/$name.configure.log"; exit 1; }
    # shellcheck disable=SC2086
    cmake --build "$dir" --target ${targets[$name]}
    status=0
    # shellcheck disable=SC2086
    ${runner[$name]:-} "$dir/cli/kvur-cli" --batch <"$work/requests.jsonl" >"$work/$name.jsonl" || status=$?
    if compare "$name" "$work/$name.jsonl" && [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
    else
        [ "$status" -eq 0 ] || echo "cross-check: $name: kvur-cli exited with $status"
        failed=$((failed + 1))
    fi
done

for tests in "${aarch64_test_dirs[@]}"; do
    # Tests of programs left unbuilt stand in ctest as *_NOT_BUILT.
    if ctest --test-dir "$root/build/cross-aarch64/$tests" --output-on-failure -j "$(nproc)" -E '_NOT_BUILT$'; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
done
echo "cross-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
