#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian's package checker finds nothing to say about the package, not even
# at its pedantic and informational levels.
# Usage: package_passes_lintian.sh PACKAGE_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/package.sh"
kvur_find_package "$1" "$2"
# --allow-root: a CI machine may run the tests as root; lintian only warns then.
status=0
report=$(lintian --pedantic --display-info --allow-root "$deb" 2>&1) || status=$?
if [ -n "$report" ] || [ $status -ne 0 ]; then
    echo "FAIL: lintian on $deb (exit status $status):" >&2
    echo "$report" >&2
    exit 1
fi
