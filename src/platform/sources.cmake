list(APPEND VESK_CORE_SOURCES
  src/platform/code_page.cpp
  src/platform/shown_text.cpp
  src/platform/errors.cpp
  src/platform/file_access.cpp
  src/platform/native_files.cpp
  src/platform/renderer_library.cpp
  src/platform/text_lines.cpp
  src/platform/integer_text.cpp
  src/platform/pause.cpp
  src/platform/file_watcher.cpp
  src/platform/large_pages.cpp
)
list(APPEND VESK_UI_SOURCES
  src/platform/dialogs.cpp
  src/platform/busy_cursor.cpp
  src/platform/line_memo.cpp
  src/platform/one_line_cells.cpp
  src/platform/progress.cpp
  src/platform/qt_translation.cpp
  src/platform/undo.cpp
  src/platform/view_zoom.cpp
  src/platform/window_fit.cpp
)
