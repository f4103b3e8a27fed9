# SPDX-License-Identifier: GPL-3.0-or-later
# The home screen: header, tabs with their counts, the board switch and the logout;
# the header's live-link chip, its kitchen settings sheet, and the changes still on
# their way to the back office.
target_sources(kds_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/home_screen.h ${CMAKE_CURRENT_LIST_DIR}/home_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/home_tab.h ${CMAKE_CURRENT_LIST_DIR}/home_tab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/logout_dialog.h ${CMAKE_CURRENT_LIST_DIR}/logout_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/minute_clock.h ${CMAKE_CURRENT_LIST_DIR}/minute_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outbox_badge.h ${CMAKE_CURRENT_LIST_DIR}/outbox_badge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outbox_sheet.h ${CMAKE_CURRENT_LIST_DIR}/outbox_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_link_chip.h ${CMAKE_CURRENT_LIST_DIR}/live_link_chip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kitchen_settings_sheet.h ${CMAKE_CURRENT_LIST_DIR}/kitchen_settings_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/home_keys.h ${CMAKE_CURRENT_LIST_DIR}/home_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo_toasts.h ${CMAKE_CURRENT_LIST_DIR}/undo_toasts.cpp)
