#!/bin/sh
# SPDX-License-Identifier: MIT
# kvur started from a folder that holds a program named dbus-launch, with an
# empty element in PATH (so that the current directory is searched) and no
# DBUS_SESSION_BUS_ADDRESS: the planted program must never run. With the
# user's bus at $XDG_RUNTIME_DIR/bus, kvur connects to that bus; with none,
# it runs without one.
# Usage (on an X display): session_bus.sh KVUR
set -eu
program=$1
dir=$(mktemp -d)
running=
bus=
trap '[ -z "$running" ] || kill "$running" 2>/dev/null; [ -z "$bus" ] || kill "$bus" 2>/dev/null; rm -rf "$dir"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
mkdir "$dir/planted" "$dir/runtime"
chmod 700 "$dir/runtime"
cat >"$dir/planted/dbus-launch" <<PLANTED
#!/bin/sh
echo "\$*" >>"$dir/launched"
exit 1
PLANTED
chmod +x "$dir/planted/dbus-launch"

# bus_clients: the number of connections on the bus at $dir/runtime/bus,
# this query's own included.
bus_clients() {
    dbus-send --bus="unix:path=$dir/runtime/bus" --print-reply --dest=org.freedesktop.DBus \
        / org.freedesktop.DBus.ListNames | grep -c '":'
}

# run CASE: kvur from the planted folder until its window is up.
run() {
    (cd "$dir/planted" && exec env -u DBUS_SESSION_BUS_ADDRESS PATH=":/usr/bin:/bin" \
        XDG_RUNTIME_DIR="$dir/runtime" "$program") &
    running=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$running" | head -n 1) || true
    [ -n "$window" ] || fail "$1: no window"
}
stop() {
    kill "$running"
    wait "$running" 2>/dev/null || true
    running=
}

run "no bus"
stop
[ ! -e "$dir/launched" ] || fail "no bus: the planted dbus-launch ran: $(cat "$dir/launched")"
rm -f "$dir/launched"

dbus-daemon --session --nofork --address="unix:path=$dir/runtime/bus" 2>"$dir/bus.log" &
bus=$!
tries=0
until [ -S "$dir/runtime/bus" ] || [ "$tries" -ge 100 ]; do sleep 0.05; tries=$((tries + 1)); done
before=$(bus_clients)
run "the user's bus"
after=$(bus_clients)
stop
[ "$after" -gt "$before" ] || fail "the user's bus: kvur did not connect to it ($before connections before, $after while it ran)"
[ ! -e "$dir/launched" ] || fail "the user's bus: the planted dbus-launch ran: $(cat "$dir/launched")"

[ "$failures" -eq 0 ] && echo "session_bus: the user's bus used, no dbus-launch run"
exit "$failures"
