#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Callgrind's instructions a line of `kvur-cli --batch --jobs 1` on the batch
# benchmark's requests, against the naive strtod/printf program's on the
# same ones: the figure the core's comments on inlining and fast paths rest
# on, reproducible on any x86-64 machine (it does not depend on the load).
#   bench/instructions.sh [LINES [KVUR_CLI...]]
# LINES (100000) is how many of kvur_batch_bench's requests, the first of its
# generator; each KVUR_CLI given (another build's, a variant's) is counted on
# the same requests after the Release build's own. KVUR_BENCH_BUILD names
# the Release tree to build them in (build/instructions). Prints, e.g.:
#   kvur-cli (build/instructions)   2690 instructions a line   0.249 of naive
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lines=${1:-100000}
[[ "$lines" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/instructions.sh [LINES [KVUR_CLI...]]" >&2; exit 2; }
shift $(($# > 0 ? 1 : 0))
command -v valgrind >/dev/null || { echo "bench/instructions.sh: valgrind is not installed" >&2; exit 1; }

build=${KVUR_BENCH_BUILD:-$root/build/instructions}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVUR_WINDOW=OFF -DBUILD_TESTING=OFF \
      -DKVUR_BENCHMARKS=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target kvur-cli kvur_naive_batch kvur_batch_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
requests="$work/requests.jsonl"

# The requests as kvur_batch_bench hands them to kvur-cli: it runs the
# "kvur-cli" it is given with its file of requests as standard input, and
# this one only keeps a copy; the benchmark is stopped once it has one.
cat >"$work/keep-requests" <<EOF
#!/bin/sh
cp /proc/self/fd/0 "$requests.part" && mv "$requests.part" "$requests"
EOF
chmod +x "$work/keep-requests"
"$build/bench/kvur_batch_bench" "$lines" "$work/keep-requests" >/dev/null 2>&1 &
bench=$!
while [ ! -e "$requests" ] && kill -0 "$bench" 2>/dev/null; do sleep 0.1; done
kill "$bench" 2>/dev/null || true
wait "$bench" 2>/dev/null || true
[ "$(wc -l <"$requests")" -eq "$lines" ] ||
    { echo "bench/instructions.sh: kvur_batch_bench handed over no $lines requests" >&2; exit 1; }

# instructions PROGRAM [ARGUMENT...]: callgrind's total over the requests, a line.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" <"$requests" >"$work/answers" \
        2>"$work/valgrind.log" || { cat "$work/valgrind.log" >&2; return 1; }
    [ "$(wc -l <"$work/answers")" -eq "$lines" ] || { echo "bench/instructions.sh: $1 did not answer every line" >&2; return 1; }
    awk -v lines="$lines" '/^(summary|totals):/ { total = $2 } END { printf "%.0f\n", total / lines }' "$work/callgrind.out"
}

naive=$(instructions "$build/bench/kvur_naive_batch")
echo "callgrind, the first $lines requests of kvur_batch_bench, instructions a line:"
printf '  %-46s %6d\n' "naive strtod/printf" "$naive"
for cli in "$build/cli/kvur-cli" "$@"; do
    count=$(instructions "$cli" --batch --jobs 1)
    printf '  %-46s %6d   %.3f of naive\n' "kvur-cli (${cli#"$root"/})" "$count" "$(awk -v a="$count" -v b="$naive" 'BEGIN { print a / b }')"
done
