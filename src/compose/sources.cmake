list(APPEND VESK_UI_SOURCES
  src/compose/compose_window.cpp
)
