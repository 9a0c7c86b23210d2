# SPDX-License-Identifier: MIT
# `cpack` in the build directory makes the Debian package kvur_VERSION_ARCH.deb
# from the install rules (KvurInstall.cmake), installed under /usr. Its
# Maintainer is KVUR_MAINTAINER (data/CMakeLists.txt), who also signs the
# changelog. cpack needs dpkg-shlibdeps (dpkg-dev) and file, which
# `./scripts/run.sh --package` installs first (KVUR_PACKAGE_PACKAGES in
# scripts/deps.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvur)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "discriminant and real roots of a quadratic equation in x87 extended arithmetic")
set(CPACK_PACKAGE_DESCRIPTION
    "kvur is a small Qt window: type a, b and c of a*x^2+b*x+c=0, and it shows
the discriminant as a worked expression (D=5*5-4*1*6=1) and says in Russian
whether the equation has two, one or no real roots. Every step of the
arithmetic is rounded to the 80-bit x87 extended format, done in software, so
every machine gives the same result. kvur-cli gives the same answers on the
command line and as a JSON Lines filter.")
set(CPACK_PACKAGE_CONTACT ${KVUR_MAINTAINER})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KVUR_WEB_HOME})
# The shared libraries come from dpkg-shlibdeps run over the binaries; what
# Qt loads at run time without linking it is named here: its X11 platform
# plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window's stored layout is measured in Tahoma: fonts-wine has one with
# the Windows metrics (KVUR_TAHOMA_FILE); without it a stand-in is scaled.
# qt6-wayland holds Qt's Wayland platform plugin: without it a Wayland
# session runs kvur through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-wayland")
# Whatever the locale and the build folder's name (KvurPackageLocale.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/KvurPackageLocale.cmake)

include(CPack)
