#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web page into build/web/ and serves it on this machine only:
#   ./scripts/web.sh [--port N]     → http://127.0.0.1:8080/ (or port N)
#   ./scripts/web.sh --build-only   → only builds
# The module is built with emscripten in build/web-module; the window's
# reading comes from kvur-web-form of a native build: the release tree that
# run.sh builds too, build/release, unless KVUR_NATIVE_BUILD names another
# (scripts/test.sh hands its own). KVUR_SITE names another site folder
# (its module is built in SITE-module). Nothing is built or deleted inside
# the native tree: where build/web would lie in it (KVUR_NATIVE_BUILD=build,
# whose web/ is its own), the site goes beside it, to NATIVE-web; a
# KVUR_SITE in it, or a native tree that holds the sources, is refused.
# CMAKE_CXX_COMPILER_LAUNCHER names the module's compiler launcher (none by
# default; scripts/test.sh's ccache).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"

port=8080 serve=1
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) serve=0 ;;
        --port)
            [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "web.sh: --port takes a number" >&2; exit 2; }
            port=$2
            shift
            ;;
        *) echo "usage: ./scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done

kvur_install "${KVUR_BUILD_PACKAGES[@]}" "${KVUR_WEB_PACKAGES[@]}"
# emscripten's tools load acorn from Debian's node folder, which a node
# from elsewhere on PATH does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ -n "${KVUR_NATIVE_BUILD:-}" ]; then
    native=$KVUR_NATIVE_BUILD
else
    native=$(kvur_release_tree "$root")
fi

# The site's folders: the site and the module's build, neither of them the
# native tree, inside it or holding it (paths compared as real paths, the
# folders need not exist yet); the site is put together beside itself.
inside() {
    local a b
    a=$(realpath -m -- "$1") b=$(realpath -m -- "$2")
    [[ "$a" == "$b" || "$a" == "$b"/* ]]
}
overlaps() { inside "$1" "$2" || inside "$2" "$1"; }
overlapsNative() { overlaps "$1" "$native" || overlaps "$1-module" "$native"; }
site=$(realpath -m -- "${KVUR_SITE:-$root/build/web}")
if overlapsNative "$site"; then
    if [ -n "${KVUR_SITE:-}" ]; then
        echo "web.sh: the site folder $site and the native build $native overlap; name another with KVUR_SITE" >&2
        exit 2
    fi
    site=$(realpath -m -- "$native")-web
    if overlapsNative "$site" || inside "$root" "$native"; then
        echo "web.sh: the native build $native holds the sources; name a site folder outside it with KVUR_SITE" >&2
        exit 2
    fi
fi
module="$site-module"
# The site is replaced whole: only one that this script made (with its
# sw.js), never a folder that holds the sources.
if inside "$root" "$site" || { [ -e "$site" ] && [ ! -f "$site/sw.js" ]; }; then
    echo "web.sh: $site is no site that web.sh built; it is left alone (name another with KVUR_SITE)" >&2
    exit 2
fi

cmake --build "$native" --target kvur-web-form

emcmake cmake -S "$root/web" -B "$module" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVUR_WERROR=ON \
        "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-}" >/dev/null
cmake --build "$module"

# Put together beside the site, in a folder of its own that goes when the
# script ends, and moved into place whole, so that a server never hands out
# half a build.
mkdir -p "$(dirname "$site")"
staging=$(mktemp -d "$site.new.XXXXXX")
trap 'rm -rf "$staging"' EXIT
chmod 755 "$staging"
mkdir "$staging/page"
cp "$root/web/index.html" "$root/web/style.css" "$root/web/manifest.webmanifest" "$root/data/kvur.svg" "$staging/"
# The installed app's icons, drawn from the program's icon as the window's
# are: as it is, and maskable, a square of the manifest's background colour
# with the icon inside the central circle of 80 % that every mask keeps
# (a side of 56 %: its corners 39.6 % from the middle).
mkdir "$staging/icons"
background=$(sed -n 's/.*"background_color": *"\([^"]*\)".*/\1/p' "$root/web/manifest.webmanifest")
for size in 192 512; do
    rsvg-convert --width "$size" --height "$size" "$root/data/kvur.svg" --output "$staging/icons/kvur-$size.png"
    inner=$((size * 56 / 100))
    margin=$(((size - inner) / 2))
    rsvg-convert --width "$inner" --height "$inner" --page-width "$size" --page-height "$size" \
        --left "$margin" --top "$margin" --background-color "$background" \
        "$root/data/kvur.svg" --output "$staging/icons/kvur-maskable-$size.png"
done
cp "$root"/web/page/*.js "$staging/page/"
cp "$module"/page/*.js "$staging/page/"  # what the build writes for the page's script
cp "$module/kvur-module.js" "$module/kvur-module.wasm" "$staging/"
"$native/web/form/kvur-web-form" "$staging"
# The fonts that it ships are asked for with the page, before its code runs.
preloads=
if [ -d "$staging/fonts" ]; then
    preloads=$(cd "$staging" && find fonts -name '*.ttf' | LC_ALL=C sort |
        sed 's|.*|<link rel="preload" href="&" as="font" type="font/ttf" crossorigin>|' | tr '\n' ' ')
fi
sed -i "s|<!-- @FONTS@ -->|${preloads% }|" "$staging/index.html"

# The service worker caches every file of the site under their digest, and
# each file's own digest (as subresource integrity) lets it take the
# browser's copy of what the page loaded. The installed app's icons are
# left to the browser, which fetches them once when the app is installed
# (four PNGs, some 42 KiB, that no visit of the page needs).
files=$(cd "$staging" && find . -type f -not -path './icons/*' | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd "$staging" && sha256sum $files | sha256sum | cut -c1-16)
integrity() { echo "sha256-$(sha256sum <"$staging/$1" | cut -c1-64 | tr a-f A-F | basenc --base16 -d | base64)"; }
list="'./': '$(integrity index.html)'"
for file in $files; do list+=", '$file': '$(integrity "$file")'"; done
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$root/web/sw.js" >"$staging/sw.js"

rm -rf "$site"
mv "$staging" "$site"
echo "kvur: the page is built in $site"

[ "$serve" -eq 1 ] || exit 0
exec node "$root/web/serve.mjs" "$site" --port "$port"
