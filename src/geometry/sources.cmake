# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES mission formats platform)
list(APPEND VESK_CORE_SOURCES
  src/geometry/geometry_bmp.cpp
  src/geometry/geometry_painting.cpp
  src/geometry/geometry_svg.cpp
  src/geometry/mission_geometry.cpp
  src/geometry/projection.cpp
)
