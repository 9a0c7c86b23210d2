# SPDX-License-Identifier: MIT
# 64-bit POWER Linux, little-endian (Debian's ppc64el), long double the IBM double-double: Debian's g++-powerpc64le-linux-gnu and qemu-ppc64le (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(KVUR_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
