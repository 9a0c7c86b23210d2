#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package, its changelog, the metainfo and both manual pages name the
# same release, the version and date given by the build, and the changelog
# is signed by the package's Maintainer.
# Usage: release_everywhere.sh PACKAGE_DIR VERSION DATE APP_ID MAINTAINER
set -euo pipefail
source "$(dirname "$0")/package.sh"
kvur_unpack_package "$1" "$2"
version=$2 date=$3 app_id=$4 maintainer=$5
status=0
has() {  # has WHAT TEXT STRING [-x]: TEXT holds STRING (with -x: as a whole line)
    grep -Fq ${4:-} -- "$3" <<< "$2" || { echo "FAIL: $1 lacks «$3»" >&2; status=1; }
}

has "the package's Version" "$(dpkg-deb --field "$deb" Version)" "$version" -x
has "the package's Maintainer" "$(dpkg-deb --field "$deb" Maintainer)" "$maintainer" -x
changelog=$(zcat "$root/usr/share/doc/kvur/changelog.gz")
has "the changelog's first line" "$(head -n 1 <<< "$changelog")" "kvur ($version) "
has "the changelog's sign-off" "$changelog" \
    " -- $maintainer  $(date --utc --rfc-email --date="$date")" -x
has "the metainfo's release" "$(cat "$root/usr/share/metainfo/$app_id.metainfo.xml")" \
    "<release version=\"$version\" date=\"$date\"/>"
for page in kvur kvur-cli; do
    has "$page.1's header" "$(zcat "$root/usr/share/man/man1/$page.1.gz" | grep '^\.TH ')" \
        ".TH ${page^^} 1 $date \"kvur $version\" "
done
exit $status
