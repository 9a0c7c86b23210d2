# SPDX-License-Identifier: MIT
# Debian's hardening for every program built here, as dpkg-buildflags sets it
# with hardening=+all: position-independent executables, a strong stack
# protector, format-string errors, a read-only relocation table bound at
# start (relro, bind-now), and in the optimised builds the fortified C
# library calls (_FORTIFY_SOURCE needs optimisation: at -O0 glibc warns).
# All of it is about ELF programs and the C library; other targets (a
# WebAssembly build) go without.
if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    return()
endif()
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
