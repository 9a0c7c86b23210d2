# Sourced by the set-up scripts: installs the Debian packages that are missing.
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

# What building the core and kvur-cli needs.
KVUR_CORE_PACKAGES=(cmake ninja-build g++ nlohmann-json3-dev)
# What building the program needs.
KVUR_BUILD_PACKAGES=("${KVUR_CORE_PACKAGES[@]}" pkg-config qt6-base-dev fonts-wine fontconfig)
# clang with the sanitizer and libFuzzer runtimes of its own version
# (libclang-rt-dev follows Debian's default clang).
KVUR_FUZZ_PACKAGES=(clang libclang-rt-dev)
# The cross compilers of the cross check and the emulator that runs their programs.
KVUR_CROSS_PACKAGES=(g++-aarch64-linux-gnu libc6-dev-arm64-cross
                     g++-i686-linux-gnu libc6-dev-i386-cross
                     g++-arm-linux-gnueabihf libc6-dev-armhf-cross
                     g++-s390x-linux-gnu libc6-dev-s390x-cross
                     qemu-user)
# What the tests need on top.
KVUR_TEST_PACKAGES=(libgtest-dev libbenchmark-dev "${KVUR_FUZZ_PACKAGES[@]}" "${KVUR_CROSS_PACKAGES[@]}"
                    xvfb xauth xdotool x11-utils
                    locales
                    desktop-file-utils appstream groff-base librsvg2-bin imagemagick
                    dpkg-dev file python3-pyatspi at-spi2-core dbus-daemon
                    libxcb1-dev openbox)
