list(APPEND VESK_CORE_SOURCES
  src/compose/composition.cpp
  src/compose/code_generation.cpp
  src/compose/object_picture.cpp
)
list(APPEND VESK_UI_SOURCES
  src/compose/compose_window.cpp
  src/compose/composition_view.cpp
)
