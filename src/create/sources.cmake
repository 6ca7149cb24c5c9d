list(APPEND VESK_UI_SOURCES
  src/create/creation_window.cpp
)
