#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer target with clang, ASan and UBSan and runs it for the
# given time: ./scripts/fuzz.sh SECONDS [libFuzzer options...]
# New inputs it finds go to build/fuzz/corpus; fuzz/corpus seeds it. A
# failing input is left as build/fuzz/crash-* (replay: build/fuzz/fuzz/kvur_fuzz FILE).
set -euo pipefail
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [libFuzzer options...]" >&2
    exit 2
fi
seconds=$1
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kvur_install "${KVUR_CORE_PACKAGES[@]}" "${KVUR_FUZZ_PACKAGES[@]}"

build="$root/build/fuzz"
sanitizers="$KVUR_SANITIZER_FLAGS -fsanitize=fuzzer-no-link"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DKVUR_FUZZ=ON -DKVUR_WINDOW=OFF -DBUILD_TESTING=OFF -DKVUR_BENCHMARKS=OFF -DKVUR_WERROR=ON
cmake --build "$build" --target kvur_fuzz

mkdir -p "$build/corpus"
cd "$build"
exec ./fuzz/kvur_fuzz -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -dict="$root/fuzz/kvur.dict" -print_final_stats=1 "$@" corpus "$root/fuzz/corpus"
