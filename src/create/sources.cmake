list(APPEND VESK_UI_SOURCES
  src/create/create_form.cpp
)
