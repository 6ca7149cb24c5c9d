# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES imagery mission platform)
list(APPEND VESK_CORE_SOURCES
  src/extract/extraction.cpp
  src/extract/extraction_choice.cpp
  src/extract/package_marks.cpp
  src/extract/package_picture.cpp
  src/extract/package_text.cpp
  src/extract/picture_copy.cpp
)
