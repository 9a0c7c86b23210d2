# SPDX-License-Identifier: MIT
# IBM Z Linux, big-endian: Debian's g++-s390x-linux-gnu and qemu-s390x (linux-gnu-cross.cmake has the rest).
set(KVUR_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KVUR_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
