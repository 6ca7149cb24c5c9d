# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES imagery mission formats shared widgets platform)
list(APPEND VESK_CORE_SOURCES
  src/library/package_filter_model.cpp
  src/library/package_list_model.cpp
  src/library/package_scan.cpp
)
list(APPEND VESK_UI_SOURCES
  src/library/package_item_delegate.cpp
  src/library/package_library_panel.cpp
)
