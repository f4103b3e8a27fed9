# SPDX-License-Identifier: GPL-3.0-or-later
# The ticket boards: their painted cards and the board screens.
target_sources(kds_widgets PRIVATE
  status_selector.h status_selector.cpp
  card_painter.h card_painter.cpp
  board_accessible.h board_accessible.cpp
  board_view.h board_view.cpp
  ticket_board.h ticket_board.cpp
  kot_tab.h kot_tab.cpp
  all_day_counts_panel.h all_day_counts_panel.cpp
  pending_tab.h pending_tab.cpp
  served_page.h served_page.cpp)
