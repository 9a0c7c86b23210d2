#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds kvur and starts it: ./scripts/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kvur_install "${KVUR_BUILD_PACKAGES[@]}"

build=$(kvur_release_tree "$root")
cmake --build "$build"
exec "$build/window/kvur"
