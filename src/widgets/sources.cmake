# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES platform)
# The widgets and dialogs every window uses, above platform and below the windows.
list(APPEND VESK_UI_SOURCES
  src/widgets/dialogs.cpp
  src/widgets/busy_cursor.cpp
  src/widgets/line_memo.cpp
  src/widgets/menu_items.cpp
  src/widgets/one_line_cells.cpp
  src/widgets/progress.cpp
  src/widgets/qt_translation.cpp
  src/widgets/undo.cpp
  src/widgets/view_zoom.cpp
  src/widgets/window_fit.cpp
)
