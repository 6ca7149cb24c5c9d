# The picture file formats, below every folder that reads or writes a picture.
list(APPEND VESK_CORE_SOURCES
  src/formats/bmp_file.cpp
  src/formats/in_place_bmp.cpp
)
