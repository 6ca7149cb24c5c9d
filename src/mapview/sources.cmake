# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES geometry mission formats platform)
list(APPEND VESK_CORE_SOURCES
  src/mapview/game_folder_choice.cpp
  src/mapview/imagery.cpp
  src/mapview/map_overview.cpp
  src/mapview/map_snapshot.cpp
  src/mapview/mission_session.cpp
  src/mapview/picture_store.cpp
  src/mapview/picture_watch.cpp
  src/mapview/snapshot_call.cpp
  src/mapview/stacking.cpp
  src/mapview/tile_load_plan.cpp
  src/mapview/tile_drawing.cpp
  src/mapview/tile_placing.cpp
  src/mapview/tile_refresh_plan.cpp
  src/mapview/tile_stack.cpp
  src/mapview/tile_stack_copies.cpp
)

list(APPEND VESK_UI_SOURCES
  src/mapview/geometry_layer.cpp
  src/mapview/map_surface.cpp
)
