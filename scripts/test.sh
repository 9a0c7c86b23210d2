#!/usr/bin/env bash
# Builds kvur and runs every test: ./scripts/test.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
kvur_install "${KVUR_BUILD_PACKAGES[@]}" "${KVUR_TEST_PACKAGES[@]}" "${KVUR_WEB_PACKAGES[@]}" "${KVUR_WEB_TEST_PACKAGES[@]}"

# The tests expect a known locale: the decimal point, and the lower-casing of titles.
export LC_ALL=C.UTF-8

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVUR_WERROR=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The web page, built from the same sources, in headless chromium; its
# reading of the window and the native answers come from this build.
KVUR_NATIVE_BUILD="$build" "$root/scripts/web.sh" --build-only
(cd "$root" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
KVUR_NATIVE_BUILD="$build" node --test "$root"/tests/web/*.test.mjs
# The same answers from other compilers, optimisation levels and aarch64.
"$root/scripts/cross-check.sh" "$build"
