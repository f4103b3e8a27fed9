# SPDX-License-Identifier: GPL-3.0-or-later
# The ticket boards and their cards.
target_sources(kds_widgets PRIVATE
  card_look.h card_look.cpp
  category_filter.h category_filter.cpp
  timer_strip.h timer_strip.cpp
  ticket_card.h ticket_card.cpp
  ticket_board.h ticket_board.cpp
  kot_tab.h kot_tab.cpp
  pending_tab.h pending_tab.cpp
  served_page.h served_page.cpp)
