# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES imagery geometry mission shared widgets platform)
list(APPEND VESK_CORE_SOURCES
  src/create/creation_model.cpp
  src/create/figure.cpp
  src/create/figure_geometry.cpp
  src/create/object_code.cpp
)
list(APPEND VESK_UI_SOURCES
  src/create/creation_surface.cpp
  src/create/creation_window.cpp
  src/create/creation_window_figures.cpp
  src/create/creation_window_layout.cpp
  src/create/creation_window_model.cpp
  src/create/creation_window_pictures.cpp
  src/create/creation_window_undo.cpp
  src/create/point_grid_model.cpp
  src/create/spin_edit.cpp
)
