# What `cmake --install` puts where (GNU layout): the two programs, the menu
# entry, the icon in the hicolor theme, the AppStream metainfo and the manual
# pages. The data files live in data/; those that name the application id are
# configured from their .in templates.
include(GNUInstallDirs)

# Reverse-DNS application id: the names of the menu entry, the metainfo and
# the icon. The project has no domain of its own, so it stands under the
# reserved top-level domain .invalid, which can never name anyone's host.
set(KVUR_APP_ID invalid.kvur.Kvur)
# Where the metainfo sends a software centre for the home page and for the
# screenshot (docs/screenshot.png, published as screenshot.png there).
set(KVUR_WEB_HOME "https://kvur.invalid" CACHE STRING
    "The project's public web address, for the AppStream metainfo")

set(kvur_data ${PROJECT_SOURCE_DIR}/data)
set(kvur_configured ${PROJECT_BINARY_DIR}/data)
configure_file(${kvur_data}/kvur.desktop.in ${kvur_configured}/${KVUR_APP_ID}.desktop @ONLY)
configure_file(${kvur_data}/kvur.metainfo.xml.in ${kvur_configured}/${KVUR_APP_ID}.metainfo.xml @ONLY)

# Manual pages go compressed, as Debian wants them (-n: no time stamp, so the
# same page gives the same bytes).
function(kvur_install_man_page page)
    set(compressed ${kvur_configured}/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND gzip -9n < ${kvur_data}/${page} > ${compressed}
                       DEPENDS ${kvur_data}/${page})
    add_custom_target(man_${page} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

install(TARGETS kvur-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
kvur_install_man_page(kvur-cli.1)

if(TARGET kvur)
    install(TARGETS kvur RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    kvur_install_man_page(kvur.1)
    install(FILES ${kvur_configured}/${KVUR_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${kvur_configured}/${KVUR_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The 32 x 32 picture is the window's own icon MAINICON, which the
    # window keeps as bare pixels, written as PNG; the SVG draws the same at
    # any size.
    find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
    add_executable(kvur-icon-png ${kvur_data}/icon_png.cpp)
    target_link_libraries(kvur-icon-png PRIVATE Qt6::Gui)
    kvur_warnings(kvur-icon-png)
    set(KVUR_ICON_PNG ${kvur_configured}/MAINICON.png)
    set(pixels ${PROJECT_SOURCE_DIR}/window/icon/MAINICON.argb32)
    add_custom_command(OUTPUT ${KVUR_ICON_PNG}
                       COMMAND kvur-icon-png ${pixels} ${KVUR_ICON_PNG}
                       DEPENDS kvur-icon-png ${pixels})
    add_custom_target(kvur_icon_png ALL DEPENDS ${KVUR_ICON_PNG})
    install(FILES ${KVUR_ICON_PNG}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
            RENAME ${KVUR_APP_ID}.png)
    install(FILES ${kvur_data}/kvur.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${KVUR_APP_ID}.svg)
endif()
