#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window of the installed kvur carries the class that its menu entry
# names in StartupWMClass, so the desktop groups it under the entry's name and
# icon. The program is started the way the menu starts it: the entry's Exec,
# looked up in PATH, from a scratch root into which the package was unpacked.
# Usage (on an X display): window_class_matches_entry.sh PACKAGE_DIR VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/package.sh"
kvur_unpack_package "$1" "$2"
entry=$root/usr/share/applications/$3.desktop
key() { sed -n "s/^$1=//p" "$entry"; }

(PATH=$root/usr/bin:$PATH; exec $(key Exec)) &
program=$!
trap 'kill $program 2> /dev/null; rm -rf "$root"' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --pid $program | head -n 1) || true
[ -n "$window" ] || { echo "FAIL: the installed kvur showed no window" >&2; exit 1; }
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')
if [ "$class" != "$(key StartupWMClass)" ]; then
    echo "FAIL: the window's class is «$class», the entry's StartupWMClass «$(key StartupWMClass)»" >&2
    exit 1
fi
