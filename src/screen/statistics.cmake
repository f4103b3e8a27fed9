# SPDX-License-Identifier: GPL-3.0-or-later
# The service statistics page: figures, plots and the day's export (Qt Charts,
# linked to the widgets library in src/CMakeLists.txt).
target_sources(kds_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/plot_view.h ${CMAKE_CURRENT_LIST_DIR}/plot_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bar_top_labels.h ${CMAKE_CURRENT_LIST_DIR}/bar_top_labels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hourly_count_plot.h ${CMAKE_CURRENT_LIST_DIR}/hourly_count_plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hourly_time_plot.h ${CMAKE_CURRENT_LIST_DIR}/hourly_time_plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/order_type_plot.h ${CMAKE_CURRENT_LIST_DIR}/order_type_plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_age_plot.h ${CMAKE_CURRENT_LIST_DIR}/open_age_plot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/figure_tile.h ${CMAKE_CURRENT_LIST_DIR}/figure_tile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stats_page.h ${CMAKE_CURRENT_LIST_DIR}/stats_page.cpp)
