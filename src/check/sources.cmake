list(APPEND VESK_CORE_SOURCES
  src/check/mission_check.cpp
  src/check/mission_check_run.cpp
  src/check/problem_list_model.cpp
)
