# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` and the package put where, in the usual Linux layout.
include(GNUInstallDirs)
# Named after the package, not the CMake project, as Debian requires.
set(KDS_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/ravelmoor-kds)

install(TARGETS ravelmoor-kds RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/ravelmoor-kds.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/com.ravelmoor.kds.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The program's logo is its icon; the PNGs are rendered from it by scripts/render-assets.sh.
install(FILES ${PROJECT_SOURCE_DIR}/assets/kdsLogo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ravelmoor-kds.svg)
foreach(size 48 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/ravelmoor-kds.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page and the changelog are installed compressed, without a name or time stamp
# in the gzip header, so that the same sources give the same package.
set(KDS_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
function(kds_install_compressed source destination)
  get_filename_component(name ${source} NAME)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${KDS_PACKAGING_DIR}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${KDS_PACKAGING_DIR}/${name}.gz DESTINATION ${destination})
endfunction()

configure_file(${CMAKE_CURRENT_LIST_DIR}/ravelmoor-kds.1.in ${KDS_PACKAGING_DIR}/ravelmoor-kds.1 @ONLY)
kds_install_compressed(${KDS_PACKAGING_DIR}/ravelmoor-kds.1 ${CMAKE_INSTALL_MANDIR}/man1)

# Starting with the session: a user unit that does nothing until a user enables it, and the
# autostart entry only as an example, since installed it would start for every desktop user.
install(FILES ${PROJECT_SOURCE_DIR}/docs/kiosk/ravelmoor-kds.service DESTINATION lib/systemd/user)
install(FILES ${PROJECT_SOURCE_DIR}/docs/kiosk/ravelmoor-kds-autostart.desktop
        DESTINATION ${KDS_INSTALL_DOCDIR}/examples)

# The typeface is compiled into the program, so its licence travels in the documentation.
install(FILES ${PROJECT_SOURCE_DIR}/.deps/poppins/LICENSE_FONT
        DESTINATION ${KDS_INSTALL_DOCDIR}/fonts RENAME Poppins-OFL.txt)
