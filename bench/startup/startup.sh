#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and memory of kvur beside minimal_window, the same twelve
# widgets in the plainest Qt program, on a private Xvfb:
#   bench/startup/startup.sh BUILD_DIR [RUNS]
# BUILD_DIR: a build configured with -DKVUR_BENCHMARKS=ON (Release for
# figures worth quoting). The two programs start in turn, RUNS times each
# (default 40) after one start each to warm the caches; the medians are
# printed: until the window is mapped, until its first frame is on the
# screen, and the resident memory once it idles. The last line is paired:
# the median, over the runs, of each kvur start divided by the minimal
# program's start beside it, so a change of the machine's speed during the
# run falls on both.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = "--on-display" ]; then
    shift
    probe=$1 runs=$2 kvur=$3 minimal=$4
    results=$(mktemp -d)
    trap 'rm -rf "$results"' EXIT
    "$probe" "$kvur" >/dev/null
    "$probe" "$minimal" >/dev/null
    for _ in $(seq "$runs"); do
        "$probe" "$kvur" >>"$results/kvur"
        "$probe" "$minimal" >>"$results/minimal"
    done
    # The median of the numbers on standard input, one a line.
    middle() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    # The median of column $1 of a result file.
    median() { cut -d' ' -f"$1" "$2" | middle; }
    summary() {
        echo "$1 $(median 1 "$results/$1") $(median 2 "$results/$1") $(median 3 "$results/$1")"
    }
    # The median over the runs of kvur's column $1 divided by the minimal program's.
    paired() { paste -d' ' <(cut -d' ' -f"$1" "$results/kvur") <(cut -d' ' -f"$1" "$results/minimal") |
        awk '{ print $1 / $2 }' | middle; }
    { summary kvur; summary minimal; echo "paired $(paired 1) $(paired 2) $(paired 3)"; } | awk '
        { name[NR] = $1; mapped[NR] = $2; shown[NR] = $3; resident[NR] = $4 }
        END {
            printf "%-16s %10s %10s %14s\n", "program", "mapped ms", "shown ms", "resident MiB"
            for (i = 1; i <= 2; i++)
                printf "%-16s %10.1f %10.1f %14.1f\n", name[i], mapped[i] / 1000, shown[i] / 1000, resident[i] / 1024
            printf "%-16s %10.2f %10.2f %14.2f\n", "kvur / minimal", mapped[1] / mapped[2], shown[1] / shown[2],
                   resident[1] / resident[2]
            printf "%-16s %10.3f %10.3f %14.3f\n", "paired ratio", mapped[3], shown[3], resident[3]
        }'
    exit 0
fi

build="$(cd "${1:?usage: startup.sh BUILD_DIR [RUNS]}" && pwd)"
runs=${2:-40}
for program in bench/startup/startup_probe bench/startup/minimal_window window/kvur; do
    [ -x "$build/$program" ] || { echo "startup.sh: $build/$program is missing (KVUR_BENCHMARKS=ON?)" >&2; exit 1; }
done
exec "$here/../../tests/window/with-xvfb.sh" "$here/startup.sh" --on-display \
    "$build/bench/startup/startup_probe" "$runs" "$build/window/kvur" "$build/bench/startup/minimal_window"
