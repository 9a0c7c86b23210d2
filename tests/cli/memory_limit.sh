#!/bin/sh
# SPDX-License-Identifier: MIT
# kvur-cli --batch under an address-space limit where one job needs a few
# MiB: every thread count finishes 10^6 answers, the same bytes as one job.
#   memory_limit.sh KVUR_CLI
# Once each thread had a heap of its own (64 MiB of address space each)
# and --jobs 1024 started 1024 threads with a block each: 15 jobs stopped
# with "out of memory" after 34,500 answers.
set -eu
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seq 1000000 | awk '{ printf "{\"a\":\"%d\",\"b\":\"%d.5\",\"c\":\"-%de%d\"}\n", $1 % 1000 + 1, $1 % 977, $1 % 31, $1 % 9 }' \
    > "$work/requests"
LC_ALL=C.UTF-8 "$cli" --batch --jobs 1 < "$work/requests" > "$work/one"
test "$(wc -l < "$work/one")" -eq 1000000
for jobs in "" "--jobs 16" "--jobs 1024"; do
    # shellcheck disable=SC2086 # $jobs is zero or two words
    if ! (ulimit -v 200000 && LC_ALL=C.UTF-8 exec "$cli" --batch $jobs < "$work/requests" > "$work/many"); then
        echo "kvur-cli --batch $jobs failed under ulimit -v 200000" >&2
        exit 1
    fi
    if ! cmp "$work/one" "$work/many"; then
        echo "kvur-cli --batch $jobs under ulimit -v 200000 differs from one job" >&2
        exit 1
    fi
done
