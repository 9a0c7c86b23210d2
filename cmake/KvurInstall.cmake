# What `cmake --install` puts where (GNU layout): the two programs, the menu
# entry, the icon in the hicolor theme, the AppStream metainfo and the manual
# pages, as data/CMakeLists.txt makes them ready.
set(kvur_data ${PROJECT_SOURCE_DIR}/data)
set(kvur_ready ${PROJECT_BINARY_DIR}/data)

install(TARGETS kvur-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kvur_ready}/kvur-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET kvur)
    install(TARGETS kvur RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
