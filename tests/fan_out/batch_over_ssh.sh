#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The batch fanned out over ssh with GNU parallel (docs/batch.md) writes the
# bytes one process writes:
#   batch_over_ssh.sh KVUR_CLI KVUR_MAKE_REQUESTS [REQUESTS]
# REQUESTS (30000) mixed requests of kvur-make-requests, after its examples, are cut into blocks
# of about 64 KiB (--pipepart), each answered by a kvur-cli started over ssh
# on one of two hosts (both a private sshd on 127.0.0.1, private_sshd.sh),
# and put back in order (--keep-order). Exits 77, skipped, when sshd cannot
# run here.
set -euo pipefail
cli=$(realpath "$1") make_requests=$2 count=${3:-30000}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/private_sshd.sh"
export LC_ALL=C.UTF-8

command -v parallel >/dev/null || { echo "skipped: no GNU parallel (Debian's parallel)"; exit 77; }
folder=$(mktemp -d)
trap 'stop_private_sshd; rm -rf "$folder"' EXIT
if ! start_private_sshd "$folder" >"$folder/why"; then
    echo "skipped: sshd cannot run here: $(cat "$folder/why")"
    exit 77
fi

"$make_requests" "$count" 11 >"$folder/requests.jsonl"
"$cli" --batch <"$folder/requests.jsonl" >"$folder/one.jsonl"

# GNU parallel keeps its own files under PARALLEL_HOME; --will-cite
# silences its notice.
PARALLEL_HOME="$folder/parallel" parallel --will-cite --pipepart -a "$folder/requests.jsonl" --block 64k \
    --keep-order --ssh "ssh -F $folder/ssh_config" --sshlogin 2/kvur-a,2/kvur-b \
    "LC_ALL=C.UTF-8 $cli --batch --jobs 1" >"$folder/fanned.jsonl"

requests=$(wc -l <"$folder/requests.jsonl")
[ "$(wc -l <"$folder/one.jsonl")" -eq "$requests" ] || { echo "one process did not answer every request"; exit 1; }
if ! cmp "$folder/one.jsonl" "$folder/fanned.jsonl"; then
    echo "the fanned-out batch wrote other bytes than one process:"
    diff "$folder/one.jsonl" "$folder/fanned.jsonl" | head -n 10
    exit 1
fi
echo "$requests requests over ssh to two hosts: the same $(wc -c <"$folder/one.jsonl") bytes as one process"
