# SPDX-License-Identifier: MIT
# 32-bit x86 Linux (Debian's i386), doubles in x87 registers: Debian's g++-i686-linux-gnu and qemu-i386 (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KVUR_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
