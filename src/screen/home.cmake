# SPDX-License-Identifier: GPL-3.0-or-later
# The home screen: header, tabs with their counts, the board switch and the logout;
# the header's live-link chip and its kitchen settings sheet.
target_sources(kds_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/home_screen.h ${CMAKE_CURRENT_LIST_DIR}/home_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/home_tab.h ${CMAKE_CURRENT_LIST_DIR}/home_tab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logout_dialog.h ${CMAKE_CURRENT_LIST_DIR}/logout_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/minute_clock.h ${CMAKE_CURRENT_LIST_DIR}/minute_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_link_chip.h ${CMAKE_CURRENT_LIST_DIR}/live_link_chip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kitchen_settings_sheet.h ${CMAKE_CURRENT_LIST_DIR}/kitchen_settings_sheet.cpp)
