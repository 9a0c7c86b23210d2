#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package holds every installed file, takes its dependencies from
# its binaries, is installable by apt, and its kvur-cli runs from a scratch
# root into which the package was unpacked.
# Usage: package_installs_and_runs.sh PACKAGE_DIR VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/package.sh"
kvur_unpack_package "$1" "$2"
app_id=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

for path in usr/bin/kvur usr/bin/kvur-cli \
            usr/share/applications/$app_id.desktop \
            usr/share/metainfo/$app_id.metainfo.xml \
            usr/share/icons/hicolor/32x32/apps/$app_id.png \
            usr/share/icons/hicolor/scalable/apps/$app_id.svg \
            usr/share/man/man1/kvur.1.gz usr/share/man/man1/kvur-cli.1.gz \
            usr/share/doc/kvur/copyright usr/share/doc/kvur/changelog.gz; do
    [ -f "$root/$path" ] || fail "the package lacks /$path"
done

# dpkg-shlibdeps names the libraries that the binaries link.
depends=$(dpkg-deb --field "$deb" Depends)
names=$(tr ',|' '\n\n' <<< "$depends" | sed 's/(.*//; s/ //g')
for package in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qx -- "$package" <<< "$names" || fail "Depends lacks $package: $depends"
done
apt-get install --simulate --no-install-recommends "$deb" > /dev/null || fail "apt cannot install $deb"

expected=$'D=5*5-4*1*6=1\nУравнение имеет два корня'
actual=$("$root/usr/bin/kvur-cli" 1 5 6) || fail "kvur-cli 1 5 6 failed"
[ "$actual" == "$expected" ] || fail "kvur-cli 1 5 6 printed «$actual»"
exit $status
