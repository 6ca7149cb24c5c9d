# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES library imagery geometry mission formats shared widgets platform)
list(APPEND VESK_CORE_SOURCES
  src/compose/composition.cpp
  src/compose/composition_model.cpp
  src/compose/composition_state.cpp
  src/compose/commands/add_object.cpp
  src/compose/commands/move_object.cpp
  src/compose/commands/remove_object.cpp
  src/compose/commands/set_background.cpp
  src/compose/code_generation.cpp
  src/compose/object_picture.cpp
)
list(APPEND VESK_UI_SOURCES
  src/compose/compose_window.cpp
  src/compose/composition_grid.cpp
  src/compose/composition_view.cpp
)
