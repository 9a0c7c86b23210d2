# SPDX-License-Identifier: MIT
# 64-bit ARM Linux: Debian's g++-aarch64-linux-gnu and qemu-aarch64 (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KVUR_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
