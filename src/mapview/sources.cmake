# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES imagery geometry mission formats platform)
list(APPEND VESK_UI_SOURCES
  src/mapview/geometry_layer.cpp
  src/mapview/map_surface.cpp
  src/mapview/map_surface_editing.cpp
)
