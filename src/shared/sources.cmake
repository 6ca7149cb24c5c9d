# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES platform)
# What the three windows share, below all of them: the settings slots and their file, the interface
# texts of both languages, and the switch that applies them to a window's controls.
list(APPEND VESK_CORE_SOURCES
  src/shared/settings.cpp
  src/shared/translation.cpp
  src/shared/ui_texts.cpp
  src/shared/view_preferences.cpp
  src/shared/recent_missions.cpp
)
list(APPEND VESK_UI_SOURCES
  src/shared/captions.cpp
)
