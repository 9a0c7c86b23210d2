# SPDX-License-Identifier: MIT
# 64-bit MIPS Linux, little-endian, the n64 ABI (Debian's mips64el), long double the IEEE quadruple in software: Debian's g++-mips64el-linux-gnuabi64 and qemu-mips64el (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(KVUR_CROSS_QEMU qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
