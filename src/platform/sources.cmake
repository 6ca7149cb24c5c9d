# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES map_shot_api)
list(APPEND VESK_CORE_SOURCES
  src/platform/code_page.cpp
  src/platform/shown_text.cpp
  src/platform/errors.cpp
  src/platform/file_access.cpp
  src/platform/file_lookup.cpp
  src/platform/atomic_write.cpp
  src/platform/native_files.cpp
  src/platform/renderer_library.cpp
  src/platform/text_lines.cpp
  src/platform/integer_text.cpp
  src/platform/pause.cpp
  src/platform/file_watcher.cpp
  src/platform/large_pages.cpp
  src/platform/processor_cores.cpp
)
