list(APPEND VESK_UI_SOURCES
  src/app/main_window.cpp
  src/app/main_window_layout.cpp
  src/app/main_window_map.cpp
  src/app/main_window_extract.cpp
  src/app/main_window_problems.cpp
  src/app/main_window_geometry.cpp
  src/app/main_window_save.cpp
  src/app/main_window_snapshot.cpp
  src/app/app_start.cpp
  src/mission/tile_table_model.cpp
)
