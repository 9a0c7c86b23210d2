#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a long b costs the real window: starts kvur under Xvfb and openbox,
# types 1 into a and 6 into c, pastes N characters into b (N-1 zeros and a
# 5) and prints the CPU time of the kvur process, all its threads, for
#   - the paste;
#   - a cursor blink's worth of idling with the focus left in b, as a share
#     of one core;
#   - a key typed at the end of b (the median of KEYS keys, idling taken off);
#   - «Дискриминант» clicked, until the process is quiet again;
# and its resident memory at the start, at its peak, and once b is cleared.
#   bench/long_input/window_cost.sh BUILD [N...]     (N: 1048576 10485760 by default)
# TEXT=zero-width pastes N characters that draw nothing (U+200B) instead,
# TEXT=combining a 1 under N-1 combining marks; b is then no number, and
# the command, which would bring up the error box, is left out.
# BUILD is a build folder with window/kvur and bench/clipboard_source.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "${1:-}" != "--inside" ]; then
    build=$(cd "${1:?usage: window_cost.sh BUILD [N...]}" && pwd)
    shift
    [ $# -gt 0 ] || set -- 1048576 10485760
    for n in "$@"; do
        "$root/tests/window/with-xvfb.sh" --window-manager openbox "$0" --inside "$build" "$n"
    done
    exit 0
fi
build=$2 n=$3
keys=${KEYS:-15}
text=${TEXT:-digits}

pid=
source_pid=
trap 'kill $pid $source_pid 2>/dev/null || true; wait 2>/dev/null || true' EXIT

# CPU time of the kvur process so far, in nanoseconds, over all its threads.
cpu() {
    local total=0 ns rest
    for task in /proc/"$pid"/task/*/schedstat; do
        read -r ns rest <"$task" || continue
        total=$((total + ns))
    done
    echo "$total"
}
now() { date +%s%N; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
status_mib() { awk -v key="$1:" '$1 == key { printf "%.1f", $2 / 1024 }' /proc/"$pid"/status; }

# Waits until kvur spends at most `idle` ns a second (plus 5 ms) over 300 ms,
# for at most 60 s.
idle=0
settle() {
    local before after tries=0
    while [ $tries -lt 200 ]; do
        before=$(cpu)
        sleep 0.3
        after=$(cpu)
        [ $((after - before)) -le $((idle * 3 / 10 + 5000000)) ] && return 0
        tries=$((tries + 1))
    done
    echo "window_cost.sh: kvur did not settle" >&2
}

"$build/window/kvur" &
pid=$!
window=$(xdotool search --sync --onlyvisible --name "Программа")
sleep 1
xdotool type --window "$window" 1
xdotool key --window "$window" Tab Tab
xdotool type --window "$window" 6
xdotool mousemove --window "$window" 120 147 click 1   # into b
settle
started=$(status_mib VmRSS)

coproc source { exec "$build/bench/clipboard_source" "$n" "$text"; }
source_pid=$source_PID
read -r ready <&"${source[0]}"
[ "$ready" = ready ]
start=$(cpu)
xdotool key --window "$window" ctrl+v
settle
pasted=$(( $(cpu) - start ))
kill "$source_pid"
wait "$source_pid" 2>/dev/null || true
source_pid=

# Idling with the focus in b: five seconds.
start=$(cpu) t0=$(now)
sleep 5
idle=$(( ($(cpu) - start) * 1000000000 / ($(now) - t0) ))
idle0=$idle

costs=()
for _ in $(seq "$keys"); do
    start=$(cpu) t0=$(now)
    xdotool key --window "$window" 0
    settle
    costs+=($(( $(cpu) - start - idle * ($(now) - t0) / 1000000000 )))
done
key=$(printf '%s\n' "${costs[@]}" | sort -n | sed -n "$(( (keys + 1) / 2 ))p")

command=
if [ "$text" = digits ]; then
    start=$(cpu)
    xdotool mousemove --window "$window" 272 99 click 1   # «Дискриминант»
    idle=0
    settle
    command=$(( $(cpu) - start ))
fi
peak=$(status_mib VmHWM)

xdotool mousemove --window "$window" 120 147 click 1
xdotool key --window "$window" ctrl+a Delete
settle
cleared=$(status_mib VmRSS)

printf 'b of %d characters (%s): start %s MiB, paste %s ms, idle %s %% of a core, key %s ms, «Дискриминант» %s, peak %s MiB, after clearing b %s MiB\n' \
    "$n" "$text" "$started" "$(ms $pasted)" "$(awk -v r="$idle0" 'BEGIN { printf "%.1f", r / 1e7 }')" "$(ms $key)" \
    "${command:+$(ms $command) ms}${command:-left out}" "$peak" "$cleared"
