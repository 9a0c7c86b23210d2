#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scalable icon draws the picture of the 32 x 32 one: rendered at 32 x 32,
# it differs from it by no more than edge smoothing does (normalised RMSE
# below 0.04; a root moved by two pixels or a curve in another colour gives
# 0.05 and more).
# Usage: icon_svg_matches_png.sh SVG PNG
set -euo pipefail
rendered=$(mktemp --suffix=.png)
trap 'rm -f "$rendered"' EXIT
rsvg-convert --width 32 --height 32 "$1" --output "$rendered"
# compare prints "ABSOLUTE (NORMALISED)" and exits 1 when the images differ at all.
difference=$(compare -metric RMSE "$rendered" "$2" null: 2>&1 || true)
normalised=$(sed -n 's/.*(\(.*\))/\1/p' <<< "$difference")
if ! awk -v d="$normalised" 'BEGIN { exit !(d != "" && d < 0.04) }'; then
    echo "FAIL: $1 at 32 x 32 differs from $2: RMSE $difference" >&2
    exit 1
fi
