# SPDX-License-Identifier: GPL-3.0-or-later
# Installs kivet as a desktop application (menu entry, icons, the project file type, software
# centre metadata, manual page) and packages it as a .deb with CPack.
#
# Everything here is keyed by the application id, which names the desktop entry, the metainfo,
# the MIME package and the icon, so that desktops and software centres can tie them together.

if(NOT TARGET kivet)
    return()
endif()

include(GNUInstallDirs)

set(KIVET_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KIVET_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS kivet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The windows loaded on first use; kivet finds them relative to itself (src/CMakeLists.txt).
install(TARGETS kivet_late_windows LIBRARY DESTINATION ${KIVET_LATE_WINDOWS_INSTALL_DIR})
# The engine pool's worker, one process per ngspice; found relative to kivet too.
install(TARGETS kivet-engine-worker RUNTIME DESTINATION ${KIVET_ENGINE_WORKER_INSTALL_DIR})

install(FILES ${KIVET_PACKAGING_DIR}/${KIVET_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KIVET_PACKAGING_DIR}/${KIVET_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KIVET_PACKAGING_DIR}/${KIVET_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KIVET_APP_ID}.xml)

# The window icon is compiled in from the same SVG. The PNGs are rendered from it and committed, so
# that installing needs no SVG renderer; after a change of the SVG, render them again with
#   rsvg-convert -w N -h N src/resources/icon128.svg -o packaging/icons/io.github.kivet.Kivet-N.png
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/icon128.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KIVET_APP_ID}.svg)
foreach(size IN ITEMS 48 64 128 256)
    install(FILES ${KIVET_PACKAGING_DIR}/icons/${KIVET_APP_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KIVET_APP_ID}.png)
endforeach()

# Debian wants the manual page and the changelog compressed, without a time stamp in the gzip
# header so that the package is reproducible. Compressing at configure time keeps
# `cmake --install` working after building the kivet target alone.
configure_file(${KIVET_PACKAGING_DIR}/kivet.1.in ${KIVET_PACKAGING_BINARY_DIR}/kivet.1 @ONLY)
configure_file(${KIVET_PACKAGING_DIR}/changelog ${KIVET_PACKAGING_BINARY_DIR}/changelog COPYONLY)
find_program(KIVET_GZIP gzip)
set(kivet_manual ${KIVET_PACKAGING_BINARY_DIR}/kivet.1)
set(kivet_changelog ${KIVET_PACKAGING_BINARY_DIR}/changelog)
if(KIVET_GZIP)
    foreach(name IN ITEMS kivet.1 changelog)
        execute_process(COMMAND ${KIVET_GZIP} -9 -n -f -k ${KIVET_PACKAGING_BINARY_DIR}/${name}
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    string(APPEND kivet_manual .gz)
    string(APPEND kivet_changelog .gz)
endif()
install(FILES ${kivet_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kivet_changelog} ${KIVET_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kivet developers")
set(CPACK_PACKAGE_CONTACT "kivet developers <kivet@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/kivet/kivet)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "power supply calculator for valve audio amplifiers")
# CPack keeps the line breaks as they are, and Debian wants lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
kivet calculates the power supply of a valve (tube) audio amplifier: a mains
transformer with a centre-tapped secondary, a full-wave valve rectifier, a
choke-input L-C filter and the amplifier load.

It analyses the filter on every keystroke (DC output voltage, choke induction,
minimum inductance, transient character, ripple and a verdict on the inputs),
designs the choke from its winding and core geometry, plots the output
impedance of the supply from 1 to 100 Hz and saves designs to project files.
Its interface is in Russian or English, following the system language.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ngspice is loaded at run time, so dpkg-shlibdeps cannot see it; the simulation needs it, the
# calculator does not. Qt's own dialogs read their Russian texts from the translations package;
# kivet's English is compiled in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libngspice0, qt6-translations-l10n")

include(CPack)
