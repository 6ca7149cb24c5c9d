# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES platform)
# The picture file formats, below every folder that reads or writes a picture.
list(APPEND VESK_CORE_SOURCES
  src/formats/bmp_file.cpp
  src/formats/in_place_bmp.cpp
)
