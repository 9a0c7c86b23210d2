#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web page into build/web/ and serves it on this machine only:
#   ./scripts/web.sh [--port N]     → http://127.0.0.1:8080/ (or port N)
#   ./scripts/web.sh --build-only   → only builds
# The module is built with emscripten in build/web-module; the window's
# reading comes from kvur-web-form of a native build: the release tree that
# run.sh builds too, build/release, unless KVUR_NATIVE_BUILD names another
# (scripts/test.sh hands its own). CMAKE_CXX_COMPILER_LAUNCHER names the
# module's compiler launcher (none by default; scripts/test.sh's ccache).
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
cmake --build "$native" --target kvur-web-form

module="$root/build/web-module"
emcmake cmake -S "$root/web" -B "$module" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVUR_WERROR=ON \
        "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-}" >/dev/null
cmake --build "$module"

# Put together beside the site and moved into place whole, so that a server
# never hands out half a build.
site="$root/build/web"
staging="$root/build/web.new"
rm -rf "$staging"
mkdir -p "$staging/page"
cp "$root/web/index.html" "$root/web/style.css" "$root/web/manifest.webmanifest" "$root/data/kvur.svg" "$staging/"
cp "$root"/web/page/*.js "$staging/page/"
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
# browser's copy of what the page loaded.
files=$(cd "$staging" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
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
