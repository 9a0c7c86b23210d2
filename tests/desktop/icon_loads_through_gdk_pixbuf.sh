#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed scalable icon loads through gdk-pixbuf, as GTK menus and
# launchers load the theme's icons, at the sizes they ask for: gdk-pixbuf
# tells the file's format from its first bytes, so the <svg> element must
# come before any comment. Each size gives a picture of that size that
# differs from the one rsvg-convert renders by no more than edge smoothing
# does (normalised RMSE below 0.04, as icon_svg_matches_png.sh allows).
# Usage: icon_loads_through_gdk_pixbuf.sh PACKAGE_DIR VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/package.sh"
kvur_unpack_package "$1" "$2"
icon="$root/usr/share/icons/hicolor/scalable/apps/$3.svg"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for size in 16 48 64 128; do
    loaded="$root/loaded-$size.png"
    rendered="$root/rendered-$size.png"
    if ! gdk-pixbuf-thumbnailer -s "$size" "$icon" "$loaded"; then
        fail "gdk-pixbuf cannot load the icon at $size pixels"
        continue
    fi
    dimensions=$(identify -format '%w x %h' "$loaded")
    [ "$dimensions" == "$size x $size" ] || fail "at $size pixels gdk-pixbuf gives $dimensions"
    rsvg-convert --width "$size" --height "$size" "$icon" --output "$rendered"
    difference=$(compare -metric RMSE "$loaded" "$rendered" null: 2>&1 || true)
    normalised=$(sed -n 's/.*(\(.*\))/\1/p' <<< "$difference")
    awk -v d="$normalised" 'BEGIN { exit !(d != "" && d < 0.04) }' ||
        fail "at $size pixels gdk-pixbuf draws another picture: RMSE $difference"
done
exit $status
