# SPDX-License-Identifier: MIT
# Boost's headers (Debian's libboost-dev, header-only as used here) for
# every build of the core: the native one, the cross compilers' and
# emscripten's. The last two must not search /usr/include, where the
# host's C library lies, so a folder of the build tree that holds nothing
# but a link to boost/ goes on the include path of all three.
if(TARGET kvur_boost)
    return()
endif()
find_path(KVUR_BOOST_ROOT boost/multiprecision/cpp_int.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KVUR_BOOST_ROOT)
    message(FATAL_ERROR "The core needs Boost's headers: apt-get install libboost-dev")
endif()
set(kvur_boost_dir ${CMAKE_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${kvur_boost_dir})
file(CREATE_LINK ${KVUR_BOOST_ROOT}/boost ${kvur_boost_dir}/boost SYMBOLIC)
add_library(kvur_boost INTERFACE)
target_include_directories(kvur_boost SYSTEM INTERFACE ${kvur_boost_dir})
