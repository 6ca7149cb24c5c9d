# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES recovery check compose create extract mapview library imagery geometry mission shared widgets platform)
list(APPEND VESK_UI_SOURCES
  src/app/main_window.cpp
  src/app/main_window_layout.cpp
  src/app/main_window_map.cpp
  src/app/main_window_edit_actions.cpp
  src/app/main_window_extract.cpp
  src/app/main_window_problems.cpp
  src/app/main_window_geometry.cpp
  src/app/main_window_save.cpp
  src/app/main_window_snapshot.cpp
  src/app/app_start.cpp
  src/app/command_line.cpp
  src/app/main_window_files.cpp
  src/app/main_window_packages.cpp
)
