#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command against a private X server:
#   with-xvfb.sh [--window-manager PROGRAM] COMMAND [ARG...]
# Xvfb picks a free display number itself (-displayfd); with
# --window-manager, PROGRAM (openbox, say) manages its windows. Both are
# stopped when the command ends; the command's exit code is the script's.
# -noreset: the server keeps running when its last client leaves, so that a
# client connecting just then (a test's program after a helper that looked at
# the root window) finds it there and not in the middle of a reset.
set -eu
manager=
if [ "${1:-}" = "--window-manager" ]; then
    manager=$2
    shift 2
fi
dir=$(mktemp -d)
managed=
server=
trap 'kill $managed "$server" 2>/dev/null; wait $managed "$server" 2>/dev/null; rm -rf "$dir"' EXIT

# wait_for NAME PID LOG CHECK...: until CHECK succeeds; fails, showing LOG,
# when PID ends first or after ten seconds.
wait_for() {
    name=$1 pid=$2 log=$3
    shift 3
    tries=0
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 200 ]; then
            echo "with-xvfb.sh: $name did not start:" >&2
            cat "$log" >&2
            exit 1
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
}
# The display number is written, with a newline, once the server accepts clients.
display_ready() { grep -q . "$dir/display" 2>/dev/null; }
# A window manager that follows the EWMH announces itself on the root window.
manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
wait_for Xvfb "$server" "$dir/log" display_ready
chmod 700 "$dir"
export DISPLAY=":$(cat "$dir/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir"
if [ -n "$manager" ]; then
    "$manager" >"$dir/manager.log" 2>&1 &
    managed=$!
    wait_for "$manager" "$managed" "$dir/manager.log" manager_ready
fi
"$@"
