# SPDX-License-Identifier: GPL-3.0-or-later
# What the kitchen does on the live board.
target_sources(kds_widgets PRIVATE
  kot_actions.h kot_actions.cpp)
