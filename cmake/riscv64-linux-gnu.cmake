# SPDX-License-Identifier: MIT
# 64-bit RISC-V Linux (Debian's riscv64), long double the IEEE quadruple in software: Debian's g++-riscv64-linux-gnu and qemu-riscv64 (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(KVUR_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
