# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES geometry mission formats platform)
list(APPEND VESK_CORE_SOURCES
  src/imagery/game_folder_choice.cpp
  src/imagery/imagery.cpp
  src/imagery/map_overview.cpp
  src/imagery/map_snapshot.cpp
  src/imagery/mission_session.cpp
  src/imagery/picture_store.cpp
  src/imagery/picture_watch.cpp
  src/imagery/snapshot_call.cpp
  src/imagery/stacking.cpp
  src/imagery/tile_load_plan.cpp
  src/imagery/tile_drawing.cpp
  src/imagery/tile_placing.cpp
  src/imagery/tile_refresh_plan.cpp
  src/imagery/tile_stack.cpp
  src/imagery/tile_stack_copies.cpp
  src/imagery/tile_stack_draw_once.cpp
  src/imagery/tile_stack_renumber.cpp
  src/imagery/tile_text_extents.cpp
)
