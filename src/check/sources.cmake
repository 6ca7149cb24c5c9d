# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES imagery mission shared platform)
list(APPEND VESK_CORE_SOURCES
  src/check/mission_check.cpp
  src/check/mission_check_run.cpp
  src/check/problem_list_model.cpp
)
