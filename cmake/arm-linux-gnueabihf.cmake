# SPDX-License-Identifier: MIT
# 32-bit ARM Linux with hardware floating point (Debian's armhf): Debian's g++-arm-linux-gnueabihf and qemu-arm (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
set(KVUR_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
