# SPDX-License-Identifier: GPL-3.0-or-later
# What the kitchen does on the live board: the status choices and the board's actions.
target_sources(kds_widgets PRIVATE
  status_choices.h status_choices.cpp
  kot_actions.h kot_actions.cpp)
