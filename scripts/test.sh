#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
# The web page, built from the same sources, in headless chromium and
# Firefox ESR; its reading of the window and the native answers come from
# this build.
KVUR_NATIVE_BUILD="$build" "$root/scripts/web.sh" --build-only
(cd "$root" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund && KVUR_NATIVE_BUILD="$build" npm test)
# The core's, the answers', kvur-cli's and the precision tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, so that a leak, an
# overflow or undefined behaviour fails. Leaks inside the system's libraries
# are suppressed, each with its reason, in tests/lsan.supp.
sanitize="$root/build/sanitize"
cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVUR_WERROR=ON \
      -DKVUR_WINDOW=OFF -DKVUR_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS="$KVUR_SANITIZER_FLAGS"
cmake --build "$sanitize" --target kvur-cli tests/text/all tests/evaluation/all tests/answer/all tests/cli/all tests/precision/all \
      kvur_fuzz_replay
for tests in tests/text tests/evaluation tests/answer tests/cli tests/precision fuzz; do
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$sanitize/$tests" --output-on-failure -j "$(nproc)"
done
# kvur-cli's tests once more under ThreadSanitizer, so that anything the
# batch's threads share without a guard fails (a report makes kvur-cli's
# exit status 66, which every test checks).
threads="$root/build/thread-sanitize"
cmake -S "$root" -B "$threads" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVUR_WERROR=ON \
      -DKVUR_WINDOW=OFF -DKVUR_BENCHMARKS=OFF \
      -DCMAKE_CXX_FLAGS="$KVUR_THREAD_SANITIZER_FLAGS"
cmake --build "$threads" --target kvur-cli tests/cli/all
ctest --test-dir "$threads/tests/cli" --output-on-failure -j "$(nproc)"
# The same answers from other compilers, optimisation levels and CPUs.
"$root/scripts/cross-check.sh" "$build"
