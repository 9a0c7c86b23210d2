# SPDX-License-Identifier: MIT
# Sourced by the tests that use the Debian package.
# kvur_find_package DIR VERSION: sets $deb to the one kvur_VERSION_*.deb in DIR.
kvur_find_package() {
    local found=("$1"/kvur_"$2"_*.deb)
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || {
        echo "expected one package kvur_$2_*.deb in $1, found: ${found[*]}" >&2
        exit 1
    }
    deb=${found[0]}
}

# kvur_unpack_package DIR VERSION: sets $deb as kvur_find_package does, and
# $root to a scratch root that holds its files (dpkg -x), removed when the
# test ends.
kvur_unpack_package() {
    kvur_find_package "$1" "$2"
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
}
