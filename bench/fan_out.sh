#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The batch fanned out over ssh with GNU parallel against one process, on
# this machine: a private sshd on 127.0.0.1 (tests/fan_out/private_sshd.sh)
# stands for two hosts, each given half of SLOTS slots of kvur-cli --batch
# --jobs 1. In turn, 5 rounds: one process on one job, one process on SLOTS
# jobs, and the fanned-out batch; prints the medians of the wall times and
# their ratios, and whether the fanned-out answers are the same bytes.
#   bench/fan_out.sh KVUR_CLI REQUESTS [SLOTS]     (SLOTS: 4)
# KVUR_FAN_OUT_BLOCK is parallel's --block (-1: one block a slot).
# Pin it to SLOTS CPUs (taskset -c 0-3 bench/fan_out.sh …) to compare like
# with like: the server and everything it starts inherit the CPUs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tests/fan_out/private_sshd.sh"
[ $# -ge 2 ] || { echo "usage: bench/fan_out.sh KVUR_CLI REQUESTS [SLOTS]" >&2; exit 2; }
cli=$(realpath "$1") requests=$(realpath "$2") slots=${3:-4}
export LC_ALL=C.UTF-8
folder=$(mktemp -d)
trap 'stop_private_sshd; rm -rf "$folder"' EXIT
start_private_sshd "$folder" >&2

half=$(((slots + 1) / 2))
one() { "$cli" --batch --jobs 1 <"$requests" >"$folder/one.jsonl"; }
threads() { "$cli" --batch --jobs "$slots" <"$requests" >"$folder/threads.jsonl"; }
fanned() {
    PARALLEL_HOME="$folder/parallel" parallel --will-cite --pipepart -a "$requests" --block "${KVUR_FAN_OUT_BLOCK:--1}" --keep-order \
        --ssh "ssh -F $folder/ssh_config" --sshlogin "$half/kvur-a,$half/kvur-b" \
        "LC_ALL=C.UTF-8 $cli --batch --jobs 1" >"$folder/fanned.jsonl"
}
# seconds FUNCTION: its wall time.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$1"
    end=$(date +%s.%N)
    echo "$end - $start" | awk '{ printf "%.3f\n", $1 - $3 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A times
for _ in 1 2 3 4 5; do
    for run in one threads fanned; do times[$run]+="$(seconds "$run") "; done
done
for run in one threads fanned; do
    times[$run]=$(echo "${times[$run]}" | tr ' ' '\n' | grep . | median)
done
same=no
cmp -s "$folder/one.jsonl" "$folder/fanned.jsonl" && cmp -s "$folder/one.jsonl" "$folder/threads.jsonl" && same=yes
echo "$(wc -l <"$requests") requests, CPUs $(taskset -pc $$ | sed 's/.*: //'), medians of 5 rounds in turn:"
printf '  %-44s %7.3f s\n' "kvur-cli --batch --jobs 1" "${times[one]}" \
    "kvur-cli --batch --jobs $slots" "${times[threads]}" \
    "parallel over ssh, 2 hosts x $half slots" "${times[fanned]}"
awk -v one="${times[one]}" -v threads="${times[threads]}" -v fanned="${times[fanned]}" 'BEGIN {
    printf "  fanned out against one job: %.2fx; against %s threads in one process: %.2f of their speed\n",
           one / fanned, "'"$slots"'", threads / fanned }'
echo "  the same bytes as one job: $same"
[ "$same" = yes ]
