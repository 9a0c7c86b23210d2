# SPDX-License-Identifier: MIT
# kvur_warnings(target): the project's warning set, the same for g++ and clang++.
function(kvur_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wsign-conversion -Wold-style-cast)
    if(KVUR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
        # g++ 12 at -O3 inlines libstdc++'s string concatenation and then
        # reports overlapping copies of 2^63 bytes (-Wrestrict), and strings
        # in an array's initializer as unset (-Wmaybe-uninitialized), in
        # tests that do neither (a Release build of tests/ showed five
        # files). Those two stay warnings with g++ 12, so -Werror builds
        # at every optimisation level.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-error=restrict -Wno-error=maybe-uninitialized)
        endif()
    endif()
endfunction()
