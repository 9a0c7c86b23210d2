# SPDX-License-Identifier: MIT
# Read by cpack as it starts (CPACK_PROJECT_CONFIG_FILE, KvurPackage.cmake).
# The archive writer of the Debian generator hands libarchive each file's
# absolute path through the locale's character set; in the C locale a
# folder named with letters beyond ASCII cannot pass, and the package fails
# with "Can't lstat". File names here are UTF-8, so where the character
# type is not, cpack and what it runs take C.UTF-8 (glibc's own, always
# there): the package's contents are the same in any locale.
set(kvur_ctype "$ENV{LC_ALL}")
foreach(variable LC_CTYPE LANG)
    if(kvur_ctype STREQUAL "")
        set(kvur_ctype "$ENV{${variable}}")
    endif()
endforeach()
if(NOT kvur_ctype MATCHES "[Uu][Tt][Ff]-?8")
    set(ENV{LC_ALL} C.UTF-8)
endif()
