#pragma once

// The interface's vocabulary. The windows apply these rows by control name; no text of the
// interface is spelled anywhere else. Texts are written in English and translated by the
// language's catalogue (shared/translation.h); the designed texts, which hold before the first
// language switch, stay here as the windows are designed with them.

#include <QString>
#include <span>

#include "shared/translation.h"

namespace vesk {

// The index of a row that names a control for screen readers (its accessible name).
inline constexpr int kAccessibleName = -2;

// Where a text goes: the control's own caption (index -1), a tab of a tab strip, a column header
// of a grid, or an item of a combo box (index = tab, column or item), or the control's accessible
// name (kAccessibleName).
struct CaptionRow {
  const char* form;     // the window: "MainWindow", "ComposeWindow" or "CreationWindow", also
                        // the translation context of its texts
  const char* control;  // object name of the control
  int index;
  const char* designed;  // the text the window is built with; nullptr: none
  const char* english;   // the text in the sources' language, which the catalogues translate

  QString Text(Language language) const { return Translate(language, form, english); }
  QString Designed() const { return designed ? QString::fromUtf8(designed) : QString(); }
};

// Every text the language switch sets, in its order: main window, map compositing window, object
// creation window.
std::span<const CaptionRow> CaptionTable();

// The rows of one window, in table order.
std::span<const CaptionRow> CaptionRowsOf(const char* form);

// The designed text of a control of a window (index as in CaptionRow), or an empty text.
QString DesignedText(const char* form, const char* control, int index = -1);
// The text of a control of a window in `language`, or an empty text.
QString CaptionText(const char* form, const char* control, Language language, int index = -1);

// Message texts that the windows show later, or use as a name.
struct MessageTexts {
  QString finished;              // after the extraction and the snapshot
  QString compositing_error;     // map compositing failures
  QString object_not_selected;   // deleting with no object chosen
  QString field_not_empty;       // opening a project over placed objects
  QString sketch_needed;         // writing an object without a background sketch
  QString name_needed;           // a figure without a name
  QString no_poly;               // writing an object without figures
  QString background_details;    // the list entry of the background-details figure
  QString files_not_copied;      // below the finished message: picture files that were not copied
  QString encoding_refused;      // a typed cell text the mission code page cannot hold (%1: text)
  QString loading_pictures;      // progress of a long load: %1 of %2 tiles read
  QString placing_pictures;      // progress of a long load: %1 of %2 pictures placed
  QString mission_saved;         // after "Save mission" (%1: the kept previous file's name)
  QString mission_line_break;    // Save mission refused: a cell holds a line break (%1: the row)
  // Save mission over a file another program changed (%1: the file's name, %2: the kept file's
  // name), and the answers besides reloading.
  QString mission_changed_question;
  QString overwrite_choice;
  QString cancel_choice;
  QString name_quote_or_comma;   // a figure name that would break its POLY line
  QString name_not_encodable;    // a figure name outside the mission's code page (%1: the name)
  QString picture_name_refused;  // a picture whose file name cannot be written (%1: the file)
  QString files_not_drawn;  // below the snapshot's finished message: pictures it could not read
  QString path_too_long;    // a path the renderer library cannot take; %1 is the path
  QString drawing_map;      // progress of a snapshot: %1 per cent of the map drawn
  // The question before unsaved work goes: the mission's table edits (%1: the mission file's
  // name), the composition, or both.
  QString unsaved_mission;
  QString unsaved_composition;
  QString unsaved_both;
  // Opening a project: the objects not shown as saved, then one line each (a failure's text, or
  // project_row_failure: %1 the row, %2 the object's name, %3 the failure's text).
  QString project_objects_not_shown;
  QString project_row_failure;
  // Saving a project: a cell holding a line break (%1: the row, %2: the object's name).
  QString project_line_break;
  QString geometry_readout;   // a POLY pointed at: %1 name, %2 its line in the file, %3 Z, %4 h
  QString snapshot_geometry;  // the snapshot dialog's check box: outlines over the picture
  // Help: the title line over the keyboard shortcuts, and the About box (%1: the version).
  QString shortcuts_title;
  QString about;

  bool operator==(const MessageTexts&) const = default;
};

// The values that hold before the first switch.
MessageTexts InitialMessages();
MessageTexts MessagesFor(Language language);

// The texts of following the mission and its pictures on disk.
struct MissionFileTexts {
  QString mission_reloaded;  // status bar; %1: the file's name
  QString reload_question;   // the table has unsaved edits; %1: the file's name
  QString reload_choice;     // the question's answer that reloads
  QString keep_choice;       // the question's answer that keeps the edits
  QString edits_kept;        // status bar; %1: the file's name
  QString mission_gone;      // status bar; %1: the file's name
  QString pictures_redrawn;  // status bar; %1: the number of tiles, %2: the files' names
  QString pictures_failed;   // status bar; %1: the error's text
  QString reload_failed;     // status bar; %1: the file's name, %2: the error's text
  QString reload_failed_at;  // the same; %2: the file's line, %3: the error's text
  // "Reload" asked for while the table has unsaved edits (%1: the file's name), and its status
  // bar message once done.
  QString reload_edits_question;
  QString reloaded;
};
MissionFileTexts MissionFileTextsFor(Language language);

// The texts of the recovery journal: the offer at start, what a restore brought back, and a
// journal that cannot be written.
struct RecoveryTexts {
  QString offer;             // %1: when the journal was written, %2: the list of what it holds
  QString mission_part;      // %1: the mission's name, %2: tiles changed, %3: lines changed
  QString mission_changed;   // the mission changed on disk; %1: the new file's name
  QString mission_gone;      // %1: the mission's path
  QString base_gone;         // changed on disk and the base's bytes are nowhere; %1: the name
  QString composition_part;  // %1: the objects
  QString figures_part;      // %1: the figures
  QString damaged_part;      // %1: the parts that cannot be read
  QString newer_version;     // a journal of a later version of the program
  QString nothing_whole;     // nothing of the journal can be restored
  QString restore_choice;
  QString discard_choice;
  QString later_choice;
  QString restored;          // %1: the list of what came back
  QString restored_mission;  // %1: the mission's name, %2: tiles, %3: lines
  QString restored_into;     // %1: the new file's name, %2: tiles, %3: lines
  QString not_restored;      // %1: the part, %2: why
  QString cannot_write;      // status bar; %1: why
  QString part_mission;      // the parts' names, as the damaged list names them
  QString part_composition;
  QString part_figures;
  QString part_journal;
};
RecoveryTexts RecoveryTextsFor(Language language);

// The mission check's texts: the names of the integer fields of POLY and TILE, as the table's
// headers name them, the message of each kind of problem (its placeholders as noted) and the
// counts of a check.
struct CheckTexts {
  static constexpr int kPolyIntegers = 5;  // X, Y, Z, h, corner count
  static constexpr int kTileIntegers = 7;  // X, Y, Width, Height, sh.left, sh.up, light
  QString poly_fields[kPolyIntegers];
  QString tile_fields[kTileIntegers];
  // %1: the field's name; %2: the field's text (Russian) or the reader's own message (English).
  QString field_not_integer;
  QString picture_not_read;  // %1: the picture load's message
  QString mission_not_read;  // %1: the open's message
  QString corners_differ;    // %1: corner count, %2: POINT lines
  QString no_corners_no_radius;
  QString poly_name_repeated;   // %1: the name, %2: the line of the first POLY of that name
  QString poly_name_comma;      // %1: the name
  QString file_field_quote;     // %1: the file field
  QString file_field_unquoted;  // %1: the file field
  QString mirror_length;        // %1: the mirror field, %2: its length
  QString no_picture_kind;      // %1: the file field
  QString picture_empty;        // %1: the file name
  QString negative_size;        // %1: width, %2: height
  QString tile_out_of_range;    // %1, %2: the last column and row the tile reaches
  QString tile_before_poly;
  QString undefined_byte;  // %1: the column
  QString text_after_end;  // %1: the column
  // The counts: `counts` joins the errors' part (%1) and the warnings' part (%2); each part is
  // the text for one or for another number of them (%1: the number).
  QString counts;
  QString one_error;
  QString errors;
  QString one_warning;
  QString warnings;
  // The Problems panel: its title, what the title adds while a check runs, the list's column
  // headers and the kinds of problem.
  QString panel_title;
  QString panel_checking;
  QString line_header;
  QString kind_header;
  QString message_header;
  QString error_kind;
  QString warning_kind;
};
CheckTexts CheckTextsFor(Language language);

// The Packages panel of the compositing window and the main window.
struct PackageLibraryTexts {
  QString title;               // the panel's title
  QString filter_placeholder;  // the filter box when empty
  QString by_name;             // the orders of the list
  QString by_date;
  QString choose_folder;  // the folder chooser's button
  QString folder_title;   // the folder browser's title
  QString no_folder;      // the list's note when no folder is chosen
  QString summary;        // %1 × %2: picture size; %3 figures; %4 tiles
  QString reading;        // a package not read yet
  QString no_header;      // a text whose first line is no package header
  QString no_picture;     // a package without picture; %1: the picture's name
};
PackageLibraryTexts PackageLibraryTextsFor(Language language);

// The texts of editing the map: pasting, deleting figures, adding tiles and putting objects into
// the mission.
struct EditTexts {
  QString nothing_to_paste;  // status bar: the clipboard holds no TILE line
  QString tiles_pasted;      // status bar; %1: the number of tiles
  QString open_stopped;      // a paste or insert refused; %1: the file line the open stopped at
  QString no_mission;        // a paste or insert with no mission open
  QString delete_figures;    // the question before figures go; %1: their names
  QString delete_figures_choice;
  QString delete_tiles_choice;
  QString cancel_choice;
  QString picture_outside_game_folder;  // %1: the picture file
  QString picture_filter;               // the picture dialog of Add a tile
  QString package_filter;               // the package dialog of Insert object package
  QString inserted;        // status bar; %1: the number of POLY statements, %2: of tiles
  QString package_unread;  // %1: the failure's text (it names the file)
  QString editing_off;     // an insert from the compositing window while table editing is off
};
EditTexts EditTextsFor(Language language);

// Texts that no language changes.
inline constexpr const char* kApplicationTitle = "VeskVOL";
inline constexpr const char* kMainCaption = "VeskardVOL";
inline constexpr const char* kSelectFolderTitle = "Select folder";
inline constexpr const char* kMissionFilter = "VOL|*.vol|...|*";

// "Не найдена библиотека " and the renderer library's file name on this system (VeskVolBmp.dll on
// Windows): the same wording in both languages.
QString MissingLibraryMessage();

}  // namespace vesk
