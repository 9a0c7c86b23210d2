#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds kvur and starts it:          ./scripts/run.sh
# Builds its Debian package instead:  ./scripts/run.sh --package
#   → build/release/kvur_VERSION_ARCH.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"

case "$*" in
    "") package=0 ;;
    --package) package=1 ;;
    *) echo "usage: ./scripts/run.sh [--package]" >&2; exit 2 ;;
esac

packages=("${KVUR_BUILD_PACKAGES[@]}")
[ $package -eq 0 ] || packages+=("${KVUR_PACKAGE_PACKAGES[@]}")
kvur_install "${packages[@]}"

build=$(kvur_release_tree "$root")
cmake --build "$build"
if [ $package -eq 1 ]; then
    (cd "$build" && cpack)
    exit
fi
exec "$build/window/kvur"
