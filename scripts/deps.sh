# SPDX-License-Identifier: MIT
# Sourced by the set-up scripts: installs the Debian packages that are missing,
# and names what the scripts share.
# kvur_install PACKAGE... — apt-get through sudo when not root; one update first.
kvur_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "kvur: installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # sudo starts with a clean environment: the variable goes through env.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the core and kvur-cli needs (libboost-dev: the exact
# discriminant's big integers, header-only).
KVUR_CORE_PACKAGES=(cmake ninja-build g++ python3 libboost-dev)
# What building the program needs.
KVUR_BUILD_PACKAGES=("${KVUR_CORE_PACKAGES[@]}" pkg-config qt6-base-dev fonts-wine fontconfig
                     libfontconfig-dev libxcb1-dev librsvg2-bin)
# What making the Debian package needs on top (cpack: dpkg-shlibdeps and
# file, which finds the binaries whose libraries it lists).
KVUR_PACKAGE_PACKAGES=(dpkg-dev file)
# clang with the sanitizer and libFuzzer runtimes of its own version
# (libclang-rt-dev follows Debian's default clang), and the JSON parser that
# the fuzzer's properties and the tests check the answers with.
KVUR_FUZZ_PACKAGES=(clang libclang-rt-dev nlohmann-json3-dev)
# The cross compilers of the cross check and the emulator that runs their programs.
KVUR_CROSS_PACKAGES=(g++-aarch64-linux-gnu libc6-dev-arm64-cross
                     g++-i686-linux-gnu libc6-dev-i386-cross
                     g++-arm-linux-gnueabihf libc6-dev-armhf-cross
                     g++-arm-linux-gnueabi libc6-dev-armel-cross
                     g++-s390x-linux-gnu libc6-dev-s390x-cross
                     g++-powerpc64le-linux-gnu libc6-dev-ppc64el-cross
                     g++-mips64el-linux-gnuabi64 libc6-dev-mips64el-cross
                     g++-mipsel-linux-gnu libc6-dev-mipsel-cross
                     g++-riscv64-linux-gnu libc6-dev-riscv64-cross
                     qemu-user)
# What the tests need on top: among them MPFR and GMP, the references of
# tests/precision; the compiler cache of scripts/test.sh; and GNU parallel
# with an ssh server and client for the batch fanned out over ssh.
KVUR_TEST_PACKAGES=(libgtest-dev libbenchmark-dev libmpfr-dev libgmp-dev "${KVUR_FUZZ_PACKAGES[@]}" "${KVUR_CROSS_PACKAGES[@]}"
                    ccache parallel openssh-server openssh-client
                    xvfb xauth xdotool x11-utils
                    locales
                    desktop-file-utils appstream groff-base imagemagick libgdk-pixbuf2.0-bin librsvg2-common
                    "${KVUR_PACKAGE_PACKAGES[@]}" lintian python3-pyatspi at-spi2-core dbus-daemon dbus-bin
                    openbox)
# What the web page needs on top: its compiler and node, which serves it
# (and rsvg-convert, among the build's packages, for the app's icons); for
# its tests and benchmark both browser engines and npm (puppeteer-core and
# axe-core, from package-lock.json), and wabt, whose wat2wasm the page's
# own listing writer is checked against. Debian's nodejs comes without npm; a
# node installed from elsewhere brings its own, which Debian's npm would
# conflict with.
KVUR_WEB_PACKAGES=(emscripten nodejs)
KVUR_WEB_TEST_PACKAGES=(chromium firefox-esr wabt)
command -v npm >/dev/null || KVUR_WEB_TEST_PACKAGES+=(npm)

# kvur_release_tree ROOT: configures the release build, ROOT/build/release,
# and prints its folder. run.sh starts the program from it and web.sh takes
# the window's reading (kvur-web-form) from it: one tree for both.
kvur_release_tree() {
    local tree="$1/build/release"
    cmake -S "$1" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKVUR_BENCHMARKS=OFF >&2 &&
        echo "$tree"
}

# The sanitizers of the checked builds: the test run's and the fuzzer's.
KVUR_SANITIZER_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The thread sanitizer's, for kvur-cli's batch on threads.
KVUR_THREAD_SANITIZER_FLAGS="-fsanitize=thread -fno-omit-frame-pointer"
