# SPDX-License-Identifier: MIT
# The shared part of the cross toolchain files: Debian's cross compiler
# ${KVUR_CROSS_TRIPLE}-g++ with its sysroot /usr/${KVUR_CROSS_TRIPLE}, and
# qemu-user running the programs there, so that ctest and the cross check
# run them on the build host. A toolchain file sets KVUR_CROSS_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and KVUR_CROSS_QEMU, then includes this one:
#   cmake -S . -B build/cross-s390x -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake \
#         -DKVUR_WINDOW=OFF -DKVUR_BENCHMARKS=OFF
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${KVUR_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KVUR_CROSS_TRIPLE}-g++)

set(kvur_sysroot /usr/${KVUR_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${kvur_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# nlohmann-json is header-only and the same for every target; the cross
# compiler already searches /usr/include after its own sysroot.
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "")

# Cached, so that scripts (cross-check.sh) find it in the build's cache.
set(CMAKE_CROSSCOMPILING_EMULATOR ${KVUR_CROSS_QEMU} -L ${kvur_sysroot} CACHE STRING
    "How the build host runs the target's programs")
