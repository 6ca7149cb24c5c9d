# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES platform)
list(APPEND VESK_CORE_SOURCES
  src/mission/commands/change_lines.cpp
  src/mission/commands/duplicate_tiles.cpp
  src/mission/commands/edit_poly_fields.cpp
  src/mission/commands/edit_tile_cells.cpp
  src/mission/commands/insert_polys.cpp
  src/mission/commands/placed_statement.cpp
  src/mission/commands/insert_statements.cpp
  src/mission/commands/insert_tiles.cpp
  src/mission/commands/mission_transaction.cpp
  src/mission/commands/move_tiles.cpp
  src/mission/commands/offset_tiles.cpp
  src/mission/commands/remove_figures.cpp
  src/mission/commands/remove_polys.cpp
  src/mission/commands/remove_tiles.cpp
  src/mission/mission_document.cpp
  src/mission/lines_in_order.cpp
  src/mission/mission_edits.cpp
  src/mission/mission_lines.cpp
  src/mission/mission_save.cpp
  src/mission/mission_text.cpp
  src/mission/opened_mission.cpp
  src/mission/opened_mission_statements.cpp
  src/mission/tile_selection.cpp
  src/mission/tile_table.cpp
  src/mission/tile_export.cpp
)
list(APPEND VESK_UI_SOURCES
  src/mission/tile_table_model.cpp
)
