# SPDX-License-Identifier: MIT
# What `cmake --install` puts where (GNU layout): the two programs, the menu
# entry, the icon in the hicolor theme, the AppStream metainfo, the manual
# pages and the copyright file and changelog, as data/CMakeLists.txt makes
# them ready.
set(kvur_data ${PROJECT_SOURCE_DIR}/data)
set(kvur_ready ${PROJECT_BINARY_DIR}/data)

# kvur_install_program(target): the program into bin/. A stripped install
# (cpack, `cmake --install --strip`) also drops the compiler's identification
# in the .comment section, as Debian's dh_strip does: it tells a user
# nothing and differs from one compiler to the next.
function(kvur_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"${installed}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endfunction()

kvur_install_program(kvur-cli)
install(FILES ${kvur_ready}/kvur-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kvur_ready}/copyright ${kvur_ready}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Where lintian is wrong about the package, with the reason beside each entry.
install(FILES ${kvur_data}/kvur.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kvur)

if(TARGET kvur)
    kvur_install_program(kvur)
    install(FILES ${kvur_ready}/kvur.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${kvur_ready}/${KVUR_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${kvur_ready}/${KVUR_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${kvur_ready}/MAINICON.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
            RENAME ${KVUR_APP_ID}.png)
    install(FILES ${kvur_data}/kvur.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${KVUR_APP_ID}.svg)
endif()
