# The folders this one includes, as the level table of src/README.md allows.
set(VESK_FOLDER_USES compose create mission shared widgets platform)
list(APPEND VESK_CORE_SOURCES
  src/recovery/journal_folders.cpp
  src/recovery/journal_format.cpp
  src/recovery/journal_writer.cpp
  src/recovery/mission_journal.cpp
)
list(APPEND VESK_UI_SOURCES
  src/recovery/recovery_keeper.cpp
  src/recovery/recovery_offer.cpp
)
