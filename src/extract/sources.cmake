list(APPEND VESK_CORE_SOURCES
  src/extract/extraction.cpp
  src/extract/extraction_choice.cpp
  src/extract/package_marks.cpp
  src/extract/package_picture.cpp
  src/extract/package_text.cpp
  src/extract/picture_copy.cpp
)
