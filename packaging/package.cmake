# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cmake --build build --target package` writes
# ravelmoor-kds_<version>_<arch>.deb into the build folder. Its dependencies are worked
# out from the libraries the program links (dpkg-shlibdeps).
set(KDS_PACKAGE_MAINTAINER "Ravelmoor KDS team <kds@ravelmoor.invalid>"
    CACHE STRING "Maintainer field of the Debian package: a name and an e-mail address")

# Debian wants a copyright file naming every licence with its text, and a changelog.
file(READ ${PROJECT_SOURCE_DIR}/.deps/poppins/LICENSE_FONT KDS_FONT_LICENCE)
# In the copyright file a licence text is indented by one blank and its empty lines hold a "."
# (twice, for runs of empty lines).
string(STRIP "${KDS_FONT_LICENCE}" KDS_FONT_LICENCE)
string(REPLACE "\n\n" "\n.\n" KDS_FONT_LICENCE "${KDS_FONT_LICENCE}")
string(REPLACE "\n\n" "\n.\n" KDS_FONT_LICENCE "${KDS_FONT_LICENCE}")
string(REPLACE "\n" "\n " KDS_FONT_LICENCE " ${KDS_FONT_LICENCE}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${KDS_PACKAGING_DIR}/copyright @ONLY)
install(FILES ${KDS_PACKAGING_DIR}/copyright DESTINATION ${KDS_INSTALL_DOCDIR})

# One entry for the version being built, dated when the build was configured (or by
# SOURCE_DATE_EPOCH, for a reproducible package).
string(TIMESTAMP kds_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(CONFIGURE OUTPUT ${KDS_PACKAGING_DIR}/changelog @ONLY CONTENT
"ravelmoor-kds (@PROJECT_VERSION@) stable; urgency=medium

  * Ravelmoor KDS @PROJECT_VERSION@.

 -- @KDS_PACKAGE_MAINTAINER@  @kds_changelog_date@
")
kds_install_compressed(${KDS_PACKAGING_DIR}/changelog ${KDS_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravelmoor-kds)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ravelmoor KDS team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kitchen display for a restaurant's order tickets")
set(CPACK_PACKAGE_DESCRIPTION "\
Ravelmoor KDS runs on a screen in a restaurant kitchen and shows the kitchen
order tickets that the restaurant's back office issues for one shop, filtered
by the food categories of the kitchen terminal the screen serves. Cooks move
items and whole tickets from pending to ready to served. Each change goes to
the back office at once, and new orders arrive live.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KDS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform is a plugin, which the program loads rather than links: without
# it QT_QPA_PLATFORM=wayland has nothing to load. Qt's own texts (a field's context menu)
# in German, Spanish and French come with Qt's translations; the program's are built in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
