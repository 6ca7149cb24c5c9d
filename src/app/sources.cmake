list(APPEND VESK_UI_SOURCES
  src/app/main_form.cpp
  src/app/main_form_layout.cpp
  src/app/main_form_map.cpp
  src/app/main_form_extract.cpp
  src/app/main_form_save.cpp
  src/app/main_form_snapshot.cpp
  src/app/app_start.cpp
  src/mission/tile_table_model.cpp
)
