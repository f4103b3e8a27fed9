# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(kds_widgets PRIVATE
  terminal_left_panel_design.h terminal_left_panel_design.cpp
  sign_in_layout.h sign_in_layout.cpp
  login_screen.h login_screen.cpp
  remembered_accounts_sheet.h remembered_accounts_sheet.cpp
  select_terminal_page.h select_terminal_page.cpp)
