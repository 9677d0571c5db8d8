# SPDX-License-Identifier: MIT
# Installs the program as a desktop program (executable, desktop entry, AppStream
# metainfo, icon, and the copybook for COBOL programs on the other end) and packages
# that tree as a Debian package under /usr.
include(GNUInstallDirs)

set(COMMAREA_APP_ID org.example.CommAreaDemo)
set(COMMAREA_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

install(TARGETS commarea-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS commarea RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The helper that runs a called program, where the caller looks for it beside its prefix.
install(TARGETS commarea-call-helper RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/${PROJECT_NAME})
install(FILES ${COMMAREA_DATA_DIR}/${COMMAREA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${COMMAREA_DATA_DIR}/${COMMAREA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${COMMAREA_DATA_DIR}/${COMMAREA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/src/components/sample_commarea.cpy
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})

# The program's manual page, and the package's licence and history where Debian looks for
# them; compressed reproducibly (gzip -9n: no file name, no time stamp).
find_program(GZIP gzip REQUIRED)
function(commarea_compress source output)
    add_custom_command(OUTPUT ${output} COMMAND ${GZIP} -9n -c ${source} > ${output}
                       DEPENDS ${source})
endfunction()
configure_file(${COMMAREA_DATA_DIR}/commarea-demo.1 ${CMAKE_BINARY_DIR}/commarea-demo.1 @ONLY)
commarea_compress(${CMAKE_BINARY_DIR}/commarea-demo.1 ${CMAKE_BINARY_DIR}/commarea-demo.1.gz)
commarea_compress(${COMMAREA_DATA_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_target(commarea_demo_documents ALL
    DEPENDS ${CMAKE_BINARY_DIR}/commarea-demo.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/commarea-demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${COMMAREA_DATA_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The converter's manual page.
commarea_compress(${COMMAREA_DATA_DIR}/commarea.1 ${CMAKE_BINARY_DIR}/commarea.1.gz)
add_custom_target(commarea_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/commarea.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/commarea.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Edit a business record and see it as a COBOL CommArea")
# Debian wants the lines of a description no longer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "One window shows a business record held by a business object. It is written
into a CommArea, the flat record of bytes a COBOL program receives, shown in
hexadecimal, and read back from those bytes into a second business object.
The copybook that lays out the CommArea is installed with the program.
The command commarea converts files of COBOL records, laid out by any
copybook, to JSON lines or CSV and back, and calls GnuCOBOL programs with
them; a sample program for the CommArea comes with it.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "CommArea Demo developers <commarea-demo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Depends line comes from the libraries the executable links (dpkg-shlibdeps), and the
# font that the window is laid out in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# The package holds no debugging symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)
