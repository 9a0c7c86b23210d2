# SPDX-License-Identifier: MIT
# 32-bit ARM Linux with floating point in software (Debian's armel, ARMv5TE), no 128-bit integer: Debian's g++-arm-linux-gnueabi and qemu-arm (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR armv5te)
set(KVUR_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
