# SPDX-License-Identifier: MIT
# 32-bit MIPS Linux, little-endian (Debian's mipsel), no 128-bit integer: Debian's g++-mipsel-linux-gnu and qemu-mipsel (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE mipsel-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR mips)
set(KVUR_CROSS_QEMU qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
