#!/bin/sh
# Runs a command against a private X server:
#   with-xvfb.sh [--window-manager PROGRAM] COMMAND [ARG...]
# Xvfb picks a free display number itself (-displayfd); with
# --window-manager, PROGRAM (openbox, say) manages its windows. Both are
# stopped when the command ends; the command's exit code is the script's.
set -eu
manager=
if [ "${1:-}" = "--window-manager" ]; then
    manager=$2
    shift 2
fi
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
managed=
trap 'kill $managed "$server" 2>/dev/null; wait $managed "$server" 2>/dev/null; rm -rf "$dir"' EXIT
# The display number is written, with a newline, once the server accepts clients.
tries=0
until grep -q . "$dir/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
        echo "with-xvfb.sh: Xvfb did not start:" >&2
        cat "$dir/log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done
export DISPLAY=":$(cat "$dir/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir"
chmod 700 "$dir"
if [ -n "$manager" ]; then
    "$manager" >"$dir/manager.log" 2>&1 &
    managed=$!
    # A window manager that follows the EWMH announces itself on the root window.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        if ! kill -0 "$managed" 2>/dev/null || [ "$tries" -ge 200 ]; then
            echo "with-xvfb.sh: $manager did not start:" >&2
            cat "$dir/manager.log" >&2
            exit 1
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
fi
"$@"
