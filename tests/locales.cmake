# SPDX-License-Identifier: MIT
# Locales for the separator tests, compiled into the build tree, as the
# machine need not have them: one with ',', one whose point U+066B takes two
# bytes in UTF-8 and one byte (0xae) in ISIRI-3342, and locales of our own
# whose point the separator rule refuses (a newline, a digit, 'e', '-', ESC)
# or takes although JSON escapes it ('"', '\'). A test reads them with
# LOCPATH=KVUR_TEST_LOCALES and skips the ones that were not built
# (localedef or the Debian package "locales" missing). -c writes a locale
# even where the charmap lacks characters that the separator does not need,
# or where, as in ours, the other categories are left out; localedef then
# exits with 1, so the written file is what tells. The compiled files are in
# the byte order of the machine that reads them, the target's.
set(kvur_test_locales ${CMAKE_CURRENT_BINARY_DIR}/locales)
add_custom_target(kvur_test_locales)

# kvur_use_test_locales(TARGET): TARGET is compiled with KVUR_TEST_LOCALES
# and built after the locales.
function(kvur_use_test_locales target)
    target_compile_definitions(${target} PRIVATE KVUR_TEST_LOCALES="${kvur_test_locales}")
    add_dependencies(${target} kvur_test_locales)
endfunction()

find_program(KVUR_LOCALEDEF localedef)
if(NOT KVUR_LOCALEDEF OR NOT EXISTS /usr/share/i18n/charmaps/UTF-8.gz)
    return()
endif()
set(kvur_byte_order --little-endian)
if(CMAKE_CXX_BYTE_ORDER STREQUAL BIG_ENDIAN)
    set(kvur_byte_order --big-endian)
endif()

# kvur_test_locale(NAME SOURCE CHARMAP): the locale NAME from the definition
# SOURCE (a name in /usr/share/i18n/locales or a path) in CHARMAP.
function(kvur_test_locale name source charmap)
    set(dir ${kvur_test_locales}/${name})
    set(depends)
    if(IS_ABSOLUTE ${source})
        set(depends ${source})
    endif()
    add_custom_command(OUTPUT ${dir}/LC_NUMERIC
        COMMAND ${CMAKE_COMMAND} -E make_directory ${kvur_test_locales}
        COMMAND sh -c "\"$0\" -c $4 -i \"$1\" -f $2 \"$3\" >\"$3.log\" 2>&1; test -f \"$3/LC_NUMERIC\""
                ${KVUR_LOCALEDEF} ${source} ${charmap} ${dir} ${kvur_byte_order}
        DEPENDS ${depends}
        COMMENT "Compiling the test locale ${name}"
        VERBATIM)
    list(APPEND kvur_locale_files ${dir}/LC_NUMERIC)
    set(kvur_locale_files ${kvur_locale_files} PARENT_SCOPE)
endfunction()

set(kvur_locale_files)
if(EXISTS /usr/share/i18n/locales/de_DE AND EXISTS /usr/share/i18n/locales/ps_AF)
    kvur_test_locale(de_DE.UTF-8 de_DE UTF-8)
    kvur_test_locale(ps_AF.UTF-8 ps_AF UTF-8)
    kvur_test_locale(ps_AF.ISIRI-3342 ps_AF ISIRI-3342)
endif()
# xx_NAME.UTF-8: nothing but a decimal point, the character U+CODE.
foreach(point NEWLINE:000A DIGIT:0031 E:0065 MINUS:002D ESC:001B QUOTE:0022 BACKSLASH:005C)
    string(REPLACE ":" ";" name_and_code ${point})
    list(GET name_and_code 0 name)
    list(GET name_and_code 1 code)
    set(source ${kvur_test_locales}-sources/xx_${name})
    file(WRITE ${source}.new
        "LC_NUMERIC\ndecimal_point \"<U${code}>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n")
    file(COPY_FILE ${source}.new ${source} ONLY_IF_DIFFERENT)
    kvur_test_locale(xx_${name}.UTF-8 ${source} UTF-8)
endforeach()
add_custom_target(kvur_test_locale_files DEPENDS ${kvur_locale_files})
add_dependencies(kvur_test_locales kvur_test_locale_files)
