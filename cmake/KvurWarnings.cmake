# SPDX-License-Identifier: MIT
# kvur_warnings(target): the project's warning set, the same for g++ and clang++.
function(kvur_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wsign-conversion -Wold-style-cast)
    if(KVUR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
