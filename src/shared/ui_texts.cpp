/*
 * Keeps the captions of the windows in one constant table and builds the sets of messages for the
 * editor's dialogs, checks and panels. A caption is found by form, control and index:
 * CaptionRowsOf cuts the form's rows out of the table, and DesignedText and CaptionText search
 * that piece. The message functions fill a structure by position and send each English text, under
 * a catalogue context of their own, through Translate. InitialMessages and MissingLibraryMessage
 * stand apart: their words are fixed Russian and take no language. Only the check texts are kept
 * between calls, behind a mutex, and they are made again once CatalogueGeneration has moved.
 */
#include "shared/ui_texts.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/renderer_library.h"
#include "shared/translation.h"

namespace vesk {
namespace {

// clang-format off
constexpr CaptionRow kRows[] = {
  // Main window.
  {"MainWindow", "TabControl1", 0, "Основной режим", QT_TRANSLATE_NOOP("MainWindow", "Main mode")},
  {"MainWindow", "TabControl1", 1, "Извлечение объектов", QT_TRANSLATE_NOOP("MainWindow", "Object extraction")},
  {"MainWindow", "TabControl1", 2, "Создание объектов", QT_TRANSLATE_NOOP("MainWindow", "Object creating")},
  {"MainWindow", "TabControl1", 3, "Компоновка карты", QT_TRANSLATE_NOOP("MainWindow", "Map compositing")},
  {"MainWindow", "Button1", -1, "Открыть", QT_TRANSLATE_NOOP("MainWindow", "Open")},
  {"MainWindow", "Button2", -1, "Сброс", QT_TRANSLATE_NOOP("MainWindow", "Reset")},
  {"MainWindow", "Button7", -1, "Снимок", QT_TRANSLATE_NOOP("MainWindow", "Prt Scr")},
  {"MainWindow", "Button4", -1, "Обновить", QT_TRANSLATE_NOOP("MainWindow", "Refresh")},
  {"MainWindow", "Button5", -1, "Экспорт TILE", QT_TRANSLATE_NOOP("MainWindow", "Export TILE")},
  {"MainWindow", "SaveMission", -1, "Сохранить", QT_TRANSLATE_NOOP("MainWindow", "Save mission")},
  {"MainWindow", "CheckBox3", -1, "редактировать табло", QT_TRANSLATE_NOOP("MainWindow", "table editing")},
  {"MainWindow", "Button3", -1, "Извлечь выделенное", QT_TRANSLATE_NOOP("MainWindow", "Extract selected")},
  {"MainWindow", "Button8", -1, "Сброс 2", QT_TRANSLATE_NOOP("MainWindow", "Reset")},
  {"MainWindow", "CheckBox1", -1, "скрыть", QT_TRANSLATE_NOOP("MainWindow", "Hide")},
  {"MainWindow", "CheckBox2", -1, "запись", QT_TRANSLATE_NOOP("MainWindow", "Record")},
  {"MainWindow", "CheckBox4", -1, "автозамена номеров", QT_TRANSLATE_NOOP("MainWindow", "autochange of numbers")},
  {"MainWindow", "StringGrid1", 0, nullptr, QT_TRANSLATE_NOOP("MainWindow", "X")},
  {"MainWindow", "StringGrid1", 1, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Y")},
  {"MainWindow", "StringGrid1", 2, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Width")},
  {"MainWindow", "StringGrid1", 3, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Height")},
  {"MainWindow", "StringGrid1", 4, nullptr, QT_TRANSLATE_NOOP("MainWindow", "sh.left")},
  {"MainWindow", "StringGrid1", 5, nullptr, QT_TRANSLATE_NOOP("MainWindow", "sh.up")},
  {"MainWindow", "StringGrid1", 6, nullptr, QT_TRANSLATE_NOOP("MainWindow", "light")},
  {"MainWindow", "StringGrid1", 7, nullptr, QT_TRANSLATE_NOOP("MainWindow", "file")},
  {"MainWindow", "StringGrid1", 8, nullptr, QT_TRANSLATE_NOOP("MainWindow", "mirror")},
  {"MainWindow", "StringGrid1", 9, nullptr, QT_TRANSLATE_NOOP("MainWindow", "format")},
  {"MainWindow", "ZoomTitleMap", -1, "Увеличение:", QT_TRANSLATE_NOOP("MainWindow", "Zoom:")},
  {"MainWindow", "ZoomFitMap", -1, "Целиком", QT_TRANSLATE_NOOP("MainWindow", "Fit")},
  {"MainWindow", "ZoomTitleExtraction", -1, "Увеличение:", QT_TRANSLATE_NOOP("MainWindow", "Zoom:")},
  {"MainWindow", "ZoomFitExtraction", -1, "Целиком", QT_TRANSLATE_NOOP("MainWindow", "Fit")},
  {"MainWindow", "ShowGeometryMap", -1, "Геометрия", QT_TRANSLATE_NOOP("MainWindow", "Geometry")},
  {"MainWindow", "ShowGeometryExtraction", -1, "Геометрия", QT_TRANSLATE_NOOP("MainWindow", "Geometry")},
  {"MainWindow", "FigurePanel", -1, "Фигура (POLY)", QT_TRANSLATE_NOOP("MainWindow", "Figure (POLY)")},
  {"MainWindow", "FigureNameLabel", -1, "имя", QT_TRANSLATE_NOOP("MainWindow", "name")},
  {"MainWindow", "FigureXLabel", -1, "X", QT_TRANSLATE_NOOP("MainWindow", "X")},
  {"MainWindow", "FigureYLabel", -1, "Y", QT_TRANSLATE_NOOP("MainWindow", "Y")},
  {"MainWindow", "FigureZLabel", -1, "Z", QT_TRANSLATE_NOOP("MainWindow", "Z")},
  {"MainWindow", "FigureHLabel", -1, "h", QT_TRANSLATE_NOOP("MainWindow", "h")},
  // The language box names each language in itself, whichever the interface speaks: no catalogue
  // translates these.
  {"MainWindow", "ComboBox1", 0, "English", "English"},
  {"MainWindow", "ComboBox1", 1, "Русский", "Русский"},
  // The main window's menus.
  {"MainWindow", "FileMenu", -1, "&Файл", QT_TRANSLATE_NOOP("MainWindow", "&File")},
  {"MainWindow", "OpenAction", -1, "&Открыть...", QT_TRANSLATE_NOOP("MainWindow", "&Open...")},
  {"MainWindow", "RecentMenu", -1, "&Недавние миссии", QT_TRANSLATE_NOOP("MainWindow", "Open &recent")},
  {"MainWindow", "RemoveMissingAction", -1, "&Убрать отсутствующие", QT_TRANSLATE_NOOP("MainWindow", "&Remove missing")},
  {"MainWindow", "ClearRecentAction", -1, "&Очистить список", QT_TRANSLATE_NOOP("MainWindow", "&Clear list")},
  {"MainWindow", "ReloadAction", -1, "&Загрузить заново", QT_TRANSLATE_NOOP("MainWindow", "Re&load")},
  {"MainWindow", "SaveMissionAction", -1, "&Сохранить миссию", QT_TRANSLATE_NOOP("MainWindow", "&Save mission")},
  {"MainWindow", "QuitAction", -1, "В&ыход", QT_TRANSLATE_NOOP("MainWindow", "&Quit")},
  {"MainWindow", "EditMenu", -1, "&Правка", QT_TRANSLATE_NOOP("MainWindow", "&Edit")},
  {"MainWindow", "UndoAction", -1, "&Отменить", QT_TRANSLATE_NOOP("MainWindow", "&Undo")},
  {"MainWindow", "RedoAction", -1, "&Повторить", QT_TRANSLATE_NOOP("MainWindow", "&Redo")},
  {"MainWindow", "DuplicateAction", -1, "&Дублировать", QT_TRANSLATE_NOOP("MainWindow", "&Duplicate")},
  {"MainWindow", "DeleteAction", -1, "&Удалить", QT_TRANSLATE_NOOP("MainWindow", "De&lete")},
  {"MainWindow", "CopyTilesAction", -1, "&Копировать", QT_TRANSLATE_NOOP("MainWindow", "&Copy")},
  {"MainWindow", "PasteTilesAction", -1, "&Вставить", QT_TRANSLATE_NOOP("MainWindow", "&Paste")},
  {"MainWindow", "AddTileAction", -1, "Добавить &тайл…", QT_TRANSLATE_NOOP("MainWindow", "&Add a tile…")},
  {"MainWindow", "InsertPackageAction", -1, "Вставить пакет о&бъекта…", QT_TRANSLATE_NOOP("MainWindow", "&Insert object package…")},
  {"MainWindow", "CopyAction", -1, "&Копировать", QT_TRANSLATE_NOOP("MainWindow", "&Copy")},
  {"MainWindow", "SelectAllAction", -1, "Выделить &все", QT_TRANSLATE_NOOP("MainWindow", "Select &All")},
  {"MainWindow", "ViewMenu", -1, "&Вид", QT_TRANSLATE_NOOP("MainWindow", "&View")},
  {"MainWindow", "ZoomInItem", -1, "&Увеличить", QT_TRANSLATE_NOOP("MainWindow", "Zoom &in")},
  {"MainWindow", "ZoomOutItem", -1, "У&меньшить", QT_TRANSLATE_NOOP("MainWindow", "Zoom &out")},
  {"MainWindow", "ZoomFitItem", -1, "&Целиком", QT_TRANSLATE_NOOP("MainWindow", "&Fit")},
  {"MainWindow", "ZoomActualItem", -1, "&Натуральный размер (1:1)", QT_TRANSLATE_NOOP("MainWindow", "&Actual size (1:1)")},
  {"MainWindow", "ShowGeometryAction", -1, "&Геометрия", QT_TRANSLATE_NOOP("MainWindow", "&Geometry")},
  {"MainWindow", "ShowPackagesAction", -1, "&Пакеты", QT_TRANSLATE_NOOP("MainWindow", "&Packages")},
  {"MainWindow", "HelpMenu", -1, "&Справка", QT_TRANSLATE_NOOP("MainWindow", "&Help")},
  {"MainWindow", "ShortcutsAction", -1, "&Клавиши", QT_TRANSLATE_NOOP("MainWindow", "&Keyboard shortcuts")},
  {"MainWindow", "AboutAction", -1, "&О программе VeskVOL", QT_TRANSLATE_NOOP("MainWindow", "&About VeskVOL")},
  {"MainWindow", "ScrollBox1", kAccessibleName, "Карта", QT_TRANSLATE_NOOP("MainWindow", "Map")},
  {"MainWindow", "ScrollBox2", kAccessibleName, "Карта извлечения", QT_TRANSLATE_NOOP("MainWindow", "Extraction map")},
  {"MainWindow", "Memo1", kAccessibleName, "Строки TILE", QT_TRANSLATE_NOOP("MainWindow", "TILE lines")},
  {"MainWindow", "StringGrid1", kAccessibleName, "Таблица тайлов", QT_TRANSLATE_NOOP("MainWindow", "Tile table")},
  // Map compositing window.
  {"ComposeWindow", "StringGrid1", 0, nullptr, QT_TRANSLATE_NOOP("ComposeWindow", "Object")},
  {"ComposeWindow", "StringGrid1", 1, nullptr, QT_TRANSLATE_NOOP("ComposeWindow", "X")},
  {"ComposeWindow", "StringGrid1", 2, nullptr, QT_TRANSLATE_NOOP("ComposeWindow", "Y")},
  {"ComposeWindow", "StringGrid1", 3, nullptr, QT_TRANSLATE_NOOP("ComposeWindow", "Z")},
  {"ComposeWindow", "Button1", -1, "Добавить объект", QT_TRANSLATE_NOOP("ComposeWindow", "Add object")},
  {"ComposeWindow", "Button2", -1, "Сгенерировать VOL код", QT_TRANSLATE_NOOP("ComposeWindow", "Generate VOL code")},
  {"ComposeWindow", "InsertIntoMission", -1, "Вставить в миссию", QT_TRANSLATE_NOOP("ComposeWindow", "Insert into mission")},
  {"ComposeWindow", "Button3", -1, "Фон", QT_TRANSLATE_NOOP("ComposeWindow", "Background")},
  {"ComposeWindow", "Label3", -1, "Высота:", QT_TRANSLATE_NOOP("ComposeWindow", "Altitude:")},
  {"ComposeWindow", "Label1", -1, "одиночные TILE:", QT_TRANSLATE_NOOP("ComposeWindow", "Single TILE:")},
  {"ComposeWindow", "Label2", -1, "POLY:", QT_TRANSLATE_NOOP("ComposeWindow", "POLY:")},
  {"ComposeWindow", "Button4", -1, "Сохранить проект", QT_TRANSLATE_NOOP("ComposeWindow", "Save project")},
  {"ComposeWindow", "Button5", -1, "Открыть проект", QT_TRANSLATE_NOOP("ComposeWindow", "Open project")},
  {"ComposeWindow", "Button6", -1, "Удалить объект", QT_TRANSLATE_NOOP("ComposeWindow", "Delete object")},
  {"ComposeWindow", "ZoomTitle", -1, "Увеличение:", QT_TRANSLATE_NOOP("ComposeWindow", "Zoom:")},
  {"ComposeWindow", "ZoomFit", -1, "Целиком", QT_TRANSLATE_NOOP("ComposeWindow", "Fit")},
  {"ComposeWindow", "Form2", -1, "Компоновка карты", QT_TRANSLATE_NOOP("ComposeWindow", "Map compositing")},
  // The compositing window's menus.
  {"ComposeWindow", "EditMenu", -1, "&Правка", QT_TRANSLATE_NOOP("ComposeWindow", "&Edit")},
  {"ComposeWindow", "UndoAction", -1, "&Отменить", QT_TRANSLATE_NOOP("ComposeWindow", "&Undo")},
  {"ComposeWindow", "RedoAction", -1, "&Повторить", QT_TRANSLATE_NOOP("ComposeWindow", "&Redo")},
  {"ComposeWindow", "ViewMenu", -1, "&Вид", QT_TRANSLATE_NOOP("ComposeWindow", "&View")},
  {"ComposeWindow", "ZoomInItem", -1, "&Увеличить", QT_TRANSLATE_NOOP("ComposeWindow", "Zoom &in")},
  {"ComposeWindow", "ZoomOutItem", -1, "У&меньшить", QT_TRANSLATE_NOOP("ComposeWindow", "Zoom &out")},
  {"ComposeWindow", "ZoomFitItem", -1, "&Целиком", QT_TRANSLATE_NOOP("ComposeWindow", "&Fit")},
  {"ComposeWindow", "ZoomActualItem", -1, "&Натуральный размер (1:1)", QT_TRANSLATE_NOOP("ComposeWindow", "&Actual size (1:1)")},
  {"ComposeWindow", "ShowPackagesAction", -1, "&Пакеты", QT_TRANSLATE_NOOP("ComposeWindow", "&Packages")},
  {"ComposeWindow", "HelpMenu", -1, "&Справка", QT_TRANSLATE_NOOP("ComposeWindow", "&Help")},
  {"ComposeWindow", "ShortcutsAction", -1, "&Клавиши", QT_TRANSLATE_NOOP("ComposeWindow", "&Keyboard shortcuts")},
  {"ComposeWindow", "AboutAction", -1, "&О программе VeskVOL", QT_TRANSLATE_NOOP("ComposeWindow", "&About VeskVOL")},
  {"ComposeWindow", "ScrollBox1", kAccessibleName, "Поле компоновки", QT_TRANSLATE_NOOP("ComposeWindow", "Compositing field")},
  // Object creation window.
  {"CreationWindow", "Button6", -1, "Обновить", QT_TRANSLATE_NOOP("CreationWindow", "Refresh")},
  {"CreationWindow", "Button13", -1, "Фоновый эскиз", QT_TRANSLATE_NOOP("CreationWindow", "Backgr. image")},
  {"CreationWindow", "Label8", -1, "Режим:", QT_TRANSLATE_NOOP("CreationWindow", "Mode:")},
  {"CreationWindow", "RadioButton3", -1, "отображение фигуры", QT_TRANSLATE_NOOP("CreationWindow", "view figure")},
  {"CreationWindow", "RadioButton4", -1, "перемещение изображений", QT_TRANSLATE_NOOP("CreationWindow", "move images")},
  {"CreationWindow", "CheckBox2", -1, "отображать все фигуры", QT_TRANSLATE_NOOP("CreationWindow", "show all figures")},
  {"CreationWindow", "Button19", -1, "все", QT_TRANSLATE_NOOP("CreationWindow", "all")},
  {"CreationWindow", "Button15", -1, "все", QT_TRANSLATE_NOOP("CreationWindow", "all")},
  {"CreationWindow", "Button20", -1, "осн.", QT_TRANSLATE_NOOP("CreationWindow", "base")},
  {"CreationWindow", "Button16", -1, "осн.", QT_TRANSLATE_NOOP("CreationWindow", "base")},
  {"CreationWindow", "Button21", -1, "деф.", QT_TRANSLATE_NOOP("CreationWindow", "dest")},
  {"CreationWindow", "Button17", -1, "деф.", QT_TRANSLATE_NOOP("CreationWindow", "dest")},
  {"CreationWindow", "Button22", -1, "скрыть", QT_TRANSLATE_NOOP("CreationWindow", "hide")},
  {"CreationWindow", "Button18", -1, "скрыть", QT_TRANSLATE_NOOP("CreationWindow", "hide")},
  {"CreationWindow", "Button7", -1, "Записать", QT_TRANSLATE_NOOP("CreationWindow", "Write")},
  {"CreationWindow", "Label7", -1, "Масштаб:", QT_TRANSLATE_NOOP("CreationWindow", "Scale")},
  {"CreationWindow", "ComboBox1", 0, "белый", QT_TRANSLATE_NOOP("CreationWindow", "white")},
  {"CreationWindow", "ComboBox1", 1, "серый", QT_TRANSLATE_NOOP("CreationWindow", "gray")},
  {"CreationWindow", "ComboBox1", 2, "чёрный", QT_TRANSLATE_NOOP("CreationWindow", "black")},
  {"CreationWindow", "Button5", -1, "Имя", QT_TRANSLATE_NOOP("CreationWindow", "Name")},
  {"CreationWindow", "Label2", -1, "Координата Z:", QT_TRANSLATE_NOOP("CreationWindow", "Coordinate Z:")},
  {"CreationWindow", "Label3", -1, "Высота h:", QT_TRANSLATE_NOOP("CreationWindow", "Height h:")},
  {"CreationWindow", "RadioButton1", -1, "призма", QT_TRANSLATE_NOOP("CreationWindow", "prism")},
  {"CreationWindow", "RadioButton2", -1, "цилиндр", QT_TRANSLATE_NOOP("CreationWindow", "cylinder")},
  {"CreationWindow", "Label4", -1, "Точки", QT_TRANSLATE_NOOP("CreationWindow", "Points:")},
  {"CreationWindow", "Label5", -1, "Радиус:", QT_TRANSLATE_NOOP("CreationWindow", "Radius:")},
  {"CreationWindow", "CheckBox4", -1, "прозрачн.", QT_TRANSLATE_NOOP("CreationWindow", "transpar.")},
  {"CreationWindow", "Button8", -1, "Добавить изображение", QT_TRANSLATE_NOOP("CreationWindow", "Add image")},
  {"CreationWindow", "Button14", -1, "Заменить изображение", QT_TRANSLATE_NOOP("CreationWindow", "Change image")},
  {"CreationWindow", "Button4", -1, "Добавить взрыв", QT_TRANSLATE_NOOP("CreationWindow", "Add explosion")},
  {"CreationWindow", "Label9", -1, "Фаза:", QT_TRANSLATE_NOOP("CreationWindow", "Phase:")},
  {"CreationWindow", "ZoomTitle", -1, "Увеличение:", QT_TRANSLATE_NOOP("CreationWindow", "Zoom:")},
  {"CreationWindow", "ZoomFit", -1, "Целиком", QT_TRANSLATE_NOOP("CreationWindow", "Fit")},
  {"CreationWindow", "Form3", -1, "Создание объектов", QT_TRANSLATE_NOOP("CreationWindow", "Object creating")},
  // The creation window's menus.
  {"CreationWindow", "EditMenu", -1, "&Правка", QT_TRANSLATE_NOOP("CreationWindow", "&Edit")},
  {"CreationWindow", "UndoAction", -1, "&Отменить", QT_TRANSLATE_NOOP("CreationWindow", "&Undo")},
  {"CreationWindow", "RedoAction", -1, "&Повторить", QT_TRANSLATE_NOOP("CreationWindow", "&Redo")},
  {"CreationWindow", "ViewMenu", -1, "&Вид", QT_TRANSLATE_NOOP("CreationWindow", "&View")},
  {"CreationWindow", "ZoomInItem", -1, "&Увеличить", QT_TRANSLATE_NOOP("CreationWindow", "Zoom &in")},
  {"CreationWindow", "ZoomOutItem", -1, "У&меньшить", QT_TRANSLATE_NOOP("CreationWindow", "Zoom &out")},
  {"CreationWindow", "ZoomFitItem", -1, "&Целиком", QT_TRANSLATE_NOOP("CreationWindow", "&Fit")},
  {"CreationWindow", "ZoomActualItem", -1, "&Натуральный размер (1:1)", QT_TRANSLATE_NOOP("CreationWindow", "&Actual size (1:1)")},
  {"CreationWindow", "HelpMenu", -1, "&Справка", QT_TRANSLATE_NOOP("CreationWindow", "&Help")},
  {"CreationWindow", "ShortcutsAction", -1, "&Клавиши", QT_TRANSLATE_NOOP("CreationWindow", "&Keyboard shortcuts")},
  {"CreationWindow", "AboutAction", -1, "&О программе VeskVOL", QT_TRANSLATE_NOOP("CreationWindow", "&About VeskVOL")},
  {"CreationWindow", "ScrollBox1", kAccessibleName, "Поле объекта", QT_TRANSLATE_NOOP("CreationWindow", "Object surface")},
};
// clang-format on

}  // namespace

// The whole table, for callers that walk all forms at once. The span points into a constant array
// with static storage, so it stays valid as long as the program runs and may be kept; no row is
// copied.
std::span<const CaptionRow> CaptionTable() { return kRows; }

// The rows of one form, as a view into the table and not a copy. This relies on the table's order:
// all rows of a form stand in one unbroken run. With rows of forms A, A, B, A a call for A would
// give only the first two, so a new row must be added inside its own form's block.
std::span<const CaptionRow> CaptionRowsOf(const char* form) {
  // Compares the characters, not the pointers, so the name may come from any buffer and need not
  // be the literal used in the table. The comparison is exact in case, and `form` must not be
  // null, since strcmp reads through it.
  const auto same = [form](const CaptionRow& row) { return std::strcmp(row.form, form) == 0; };
  // The start of the run. For a form that has no rows this is the end of the table.
  const CaptionRow* first = std::find_if(std::begin(kRows), std::end(kRows), same);
  // The end of the run: the first later row of another form, or the end of the table for the last
  // form. The search begins at `first`, not at the table's start; from the start it would stop at
  // once for any form but the first one. When nothing was found it begins at the end and stays
  // there.
  const CaptionRow* last = std::find_if_not(first, std::end(kRows), same);
  // Half-open: `last` itself is not in the span. An unknown form gives two equal pointers and so
  // an empty span, which the callers' loops pass over without a special case.
  return {first, last};
}

// The text a control was designed with, before any language is applied; CaptionText does the same
// search for the text in a chosen language. `control` must not be null. The search is linear over
// the form's rows only, which also keeps equal control names of different windows apart.
QString DesignedText(const char* form, const char* control, int index) {
  // The span lives in the loop's range for as long as the loop runs, and its rows belong to the
  // static table, so the reference to a row stays good throughout.
  for (const CaptionRow& row : CaptionRowsOf(form)) {
    // Both parts must match. The index is -1 for a control's own caption, 0 and up for a tab,
    // column or list item, and kAccessibleName for the name given to assistive tools. So
    // "StringGrid1" of "MainWindow" has no row at -1: a caller must ask for 0 to 9 or for
    // kAccessibleName. The first match wins, and a second row with the same form, control and
    // index would never be reached.
    if (std::strcmp(row.control, control) == 0 && row.index == index) return row.Designed();
  }
  // No such row: a null QString, with no error raised. A misspelt control name or a wrong index
  // therefore shows up only as an empty text, and a caller that must tell this case apart can ask
  // isNull().
  return {};
}

// The text of a control in `language`. The form is part of the key because control names repeat
// between windows: "Button5" at -1 is "Export TILE" in "MainWindow", "Open project" in
// "ComposeWindow" and "Name" in "CreationWindow". Nothing is stored here, so after a change of
// language the caller has to ask again for each caption it shows.
QString CaptionText(const char* form, const char* control, Language language, int index) {
  // Only this form's rows are searched; a control that exists under the same name in another
  // window is not taken as a substitute.
  for (const CaptionRow& row : CaptionRowsOf(form)) {
    // The same match as in DesignedText, and the two must stay alike: if one of them treated the
    // index differently, a control could have a designed text but no translated one. The language
    // plays no part in the match; the row itself picks the text for it.
    if (std::strcmp(row.control, control) == 0 && row.index == index) return row.Text(language);
  }
  // As in DesignedText, an unknown control or index gives a null QString, not the English text:
  // the fall back to English is only for rows that exist but have no translation.
  return {};
}

// The messages in their fixed Russian wording, made without Translate. A catalogue set with
// SetCatalogue does not change them, and a wording corrected in the Russian catalogue has to be
// corrected here as well if the two are to agree.
MessageTexts InitialMessages() {
  // The values go to the fields of MessageTexts by position. They are all QStrings, so two lines
  // swapped by mistake still compile and only show the wrong message at run time. MessagesFor
  // fills the same structure: a message added, removed or moved here needs the same change at the
  // same place there. The marks %1 to %4 are left unfilled, and each text must keep the same marks
  // as its English counterpart.
  return {
      QStringLiteral("Закончено."),
      QStringLiteral("Ошибка!"),
      QStringLiteral("Объект не выбран!"),
      QStringLiteral("Поле должно быть пустым. Перезапустите программу."),
      QStringLiteral("Необходим эскиз."),
      QStringLiteral("Требуется указать имя!"),
      QStringLiteral("Не создано ни одного POLY."),
      QStringLiteral("детали фона"),
      QStringLiteral("Не скопированы файлы изображений:"),
      QStringLiteral("В тексте \"%1\" есть символы, которых не может быть в файле миссии "
                     "(кодовая страница 1251); в ячейке остаётся прежний текст."),
      QStringLiteral("Загрузка изображений: %1 из %2"),
      QStringLiteral("Размещение изображений: %1 из %2"),
      QStringLiteral("Миссия сохранена; прежний файл сохранён как %1."),
      QStringLiteral("Миссия не сохранена: в строке %1 есть ячейка с переводом строки, файл "
                     "миссии прочёл бы её иначе."),
      QStringLiteral("Файл миссии %1 изменён другой программой после открытия. Записать поверх "
                     "него версию редактора (версия с диска сохранится как %2) или загрузить его "
                     "заново, потеряв правки?"),
      QStringLiteral("Записать версию редактора"),
      QStringLiteral("Отмена"),
      QStringLiteral("Имя не может содержать кавычку или запятую: файл миссии прочтёт такую "
                     "строку иначе."),
      QStringLiteral("В имени \"%1\" есть символы, которых не может быть в файле миссии "
                     "(кодовая страница 1251)."),
      QStringLiteral("Изображение \"%1\" не принято: имя его файла не может стоять в строке "
                     "TILE (кавычка, запятая или символ вне кодовой страницы 1251)."),
      QStringLiteral("Не прочитаны файлы изображений, их тайлы не нарисованы:"),
      QStringLiteral("Путь длиннее 255 байт, библиотека снимка его не примет:\n%1"),
      QStringLiteral("Снимок карты: нарисовано %1 %"),
      QStringLiteral("Изменения таблицы миссии %1 не сохранены. Сохранить их?"),
      QStringLiteral("Компоновка карты не сохранена. Сохранить её?"),
      QStringLiteral("Изменения таблицы миссии %1 и компоновка карты не сохранены. Сохранить их?"),
      QStringLiteral(
          "Не все объекты проекта показаны так, как сохранены; их строки сохранены "
          "(объект без изображения показан рамкой с именем, объект без места — в 0, 0):"),
      QStringLiteral("Строка %1 (%2): %3"),
      QStringLiteral("Проект не сохранён: в строке %1 (%2) есть ячейка с переводом строки, файл "
                     "проекта прочёл бы её иначе."),
      QStringLiteral("POLY \"%1\": строка %2, Z %3, h %4"),
      QStringLiteral("Нарисовать геометрию (POLY)"),
      QStringLiteral("Клавиши:"),
      QStringLiteral("VeskVOL %1\n\nРедактор файлов миссий игры.\n\nПрограмма распространяется "
                     "по лицензии MIT (файл LICENSE).\nCopyright © 2027 разработчики VeskVOL."),
  };
}

// The same set of messages as InitialMessages, but in the language asked for. Each call looks up
// every text afresh, so the result follows the catalogue set at that time, while a structure
// obtained earlier keeps its old texts until the caller fetches a new one.
MessageTexts MessagesFor(Language language) {
  // Binds the language and the context so that the list below needs to name only the texts. The
  // language is captured by value; the lambda is used up within this call.
  const auto said = [language](const char* source) {
    // The context here must be the one written in the QT_TRANSLATE_NOOP marks below. The macro
    // yields only the English text and drops its context, which just Qt's tools read from the
    // source. If the two differed, the entries would be filed under one name and looked up under
    // another, and every message would come out in English.
    return Translate(language, "Messages", source);
  };
  // The English text is itself the key, matched in full. Changing a single character, such as the
  // full stop in "Finished.", makes a new key, and the message appears in English until the
  // catalogue is updated. How a long literal is split over lines does not matter, as the compiler
  // joins the pieces first. The order is that of InitialMessages. In "Drawing the map: %1 % done"
  // only %1 is a mark: with 40 it reads "Drawing the map: 40 % done".
  return {
      said(QT_TRANSLATE_NOOP("Messages", "Finished.")),
      said(QT_TRANSLATE_NOOP("Messages", "Error!")),
      said(QT_TRANSLATE_NOOP("Messages", "Object is not selected!")),
      said(QT_TRANSLATE_NOOP("Messages", "Field must be empty. Reload application.")),
      said(QT_TRANSLATE_NOOP("Messages", "Background image is needing.")),
      said(QT_TRANSLATE_NOOP("Messages", "Name needing!")),
      said(QT_TRANSLATE_NOOP("Messages", "Add POLY!")),
      said(QT_TRANSLATE_NOOP("Messages", "background details")),
      said(QT_TRANSLATE_NOOP("Messages", "Picture files not copied:")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "The text \"%1\" has characters that a mission file cannot hold (code page "
          "1251); the cell keeps its text.")),
      said(QT_TRANSLATE_NOOP("Messages", "Loading pictures: %1 of %2")),
      said(QT_TRANSLATE_NOOP("Messages", "Placing pictures: %1 of %2")),
      said(QT_TRANSLATE_NOOP("Messages", "The mission is saved; the previous file is kept as %1.")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "The mission is not saved: row %1 has a cell holding a line break, which "
          "the mission file would read differently.")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "The mission file %1 has been changed by another program since it was "
          "opened. Overwrite it with the editor's version (the version on disk is kept "
          "as %2), or reload it and lose the edits?")),
      said(QT_TRANSLATE_NOOP("Messages", "Overwrite with the editor's version")),
      said(QT_TRANSLATE_NOOP("Messages", "Cancel")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "A name may not hold a double quote or a comma: the mission file would read "
          "such a line differently.")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "The name \"%1\" has characters that a mission file cannot hold (code page "
          "1251).")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "The picture \"%1\" is not taken: its file name cannot stand in a TILE line "
          "(a double quote, a comma or a character outside code page 1251).")),
      said(QT_TRANSLATE_NOOP("Messages", "Picture files not read, their tiles are not drawn:")),
      said(QT_TRANSLATE_NOOP("Messages",
                             "The path is longer than 255 bytes, which the snapshot library cannot "
                             "take:\n%1")),
      said(QT_TRANSLATE_NOOP("Messages", "Drawing the map: %1 % done")),
      said(QT_TRANSLATE_NOOP("Messages",
                             "The table edits of the mission %1 are not saved. Save them?")),
      said(QT_TRANSLATE_NOOP("Messages", "The map composition is not saved. Save it?")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "The table edits of the mission %1 and the map composition are not saved. "
          "Save them?")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "Not every object of the project is shown as saved; all their rows are kept "
          "(an object without its picture stands as a framed box with its name, one "
          "without its place at 0, 0):")),
      said(QT_TRANSLATE_NOOP("Messages", "Row %1 (%2): %3")),
      said(QT_TRANSLATE_NOOP(
          "Messages",
          "The project is not saved: row %1 (%2) has a cell holding a line break, "
          "which the project file would read differently.")),
      said(QT_TRANSLATE_NOOP("Messages", "POLY \"%1\": line %2, Z %3, h %4")),
      said(QT_TRANSLATE_NOOP("Messages", "Draw the geometry (POLY outlines)")),
      said(QT_TRANSLATE_NOOP("Messages", "Keyboard shortcuts:")),
      said(QT_TRANSLATE_NOOP("Messages",
                             "VeskVOL %1\n\nAn editor for the game's mission files.\n\n"
                             "Released under the MIT licence (the file LICENSE).\n"
                             "Copyright © 2027 the VeskVOL developers.")),
  };
}

// The texts about a mission file or its pictures changing on disk while the editor has them open.
// It works as MessagesFor does, with a context of its own, and gives the caller a fresh structure
// that it owns.
MissionFileTexts MissionFileTextsFor(Language language) {
  // Takes the source text alone: no text in this context needs a disambiguation, since no English
  // text stands here twice with different meanings.
  const auto said = [language](const char* source) {
    // Must stay equal to the context in the marks below; a text copied in from another function's
    // list needs its mark changed to "MissionFiles" too, or its translation is not found.
    return Translate(language, "MissionFiles", source);
  };
  // Filled by position, so the order must follow the fields of MissionFileTexts. Two failures to
  // load again look alike but take different marks: the first has the mission and the message, the
  // second puts the line number between them, so its message is %3 and not %2. A caller that mixed
  // them up would show the line number in place of the reason.
  return {
      said(QT_TRANSLATE_NOOP("MissionFiles",
                             "The mission %1 changed on disk and was loaded again.")),
      said(QT_TRANSLATE_NOOP(
          "MissionFiles", "The mission file %1 changed on disk, and the table has unsaved edits.")),
      said(QT_TRANSLATE_NOOP("MissionFiles", "Reload and lose the edits")),
      said(QT_TRANSLATE_NOOP("MissionFiles", "Keep mine")),
      said(QT_TRANSLATE_NOOP("MissionFiles",
                             "Your edits are kept; the file %1 on disk differs from them.")),
      said(QT_TRANSLATE_NOOP("MissionFiles", "The mission file %1 is no longer on disk.")),
      said(QT_TRANSLATE_NOOP("MissionFiles",
                             "Tiles redrawn from pictures changed on disk: %1 (%2).")),
      said(QT_TRANSLATE_NOOP("MissionFiles", "Pictures changed on disk but were not redrawn: %1")),
      said(QT_TRANSLATE_NOOP("MissionFiles",
                             "The mission %1 changed on disk but could not be loaded again: %2")),
      said(QT_TRANSLATE_NOOP(
          "MissionFiles",
          "The mission %1 changed on disk but could not be loaded again: line %2: %3")),
      said(QT_TRANSLATE_NOOP("MissionFiles",
                             "The table of the mission %1 has unsaved edits. Reload "
                             "the file and lose them?")),
      said(QT_TRANSLATE_NOOP("MissionFiles", "The mission %1 was loaded again from disk.")),
  };
}

// The texts for offering and reporting the recovery of unsaved work from the journal: the
// question, what the journal holds, the answers and the outcome. They are translated at each call
// and nothing is kept.
RecoveryTexts RecoveryTextsFor(Language language) {
  // The language is fixed once for the whole list, so one structure cannot end up with texts asked
  // for in two languages.
  const auto said = [language](const char* source) {
    // A context apart from the others lets a short word such as "mission" or "Later" be translated
    // to suit this dialog without touching the same word elsewhere.
    return Translate(language, "Recovery", source);
  };
  // By position again, and here neighbours are easy to confuse. "mission %1: tiles changed: %2,
  // lines changed: %3" comes once as it stands and once with "(unsaved)"; the full text is the
  // key, so these are two catalogue entries and a change to one leaves the other as it was. Texts
  // beginning in lower case are parts of a longer message or list, and their translations should
  // begin the same way. The \n before a mark puts what fills it on a line of its own.
  return {
      said(QT_TRANSLATE_NOOP("Recovery",
                             "The editor did not close normally. Its journal of %1 holds unsaved "
                             "work:\n%2")),
      said(QT_TRANSLATE_NOOP("Recovery", "mission %1: tiles changed: %2, lines changed: %3")),
      said(QT_TRANSLATE_NOOP(
          "Recovery",
          "the mission file changed on disk since: the edits will be restored onto the "
          "version they were made on, into a new file %1")),
      said(QT_TRANSLATE_NOOP("Recovery",
                             "the mission file %1 no longer exists: its edits cannot be restored")),
      said(QT_TRANSLATE_NOOP(
          "Recovery",
          "the mission file %1 changed on disk, and the version the edits were made "
          "on is nowhere any more: the mission's edits cannot be restored")),
      said(QT_TRANSLATE_NOOP("Recovery", "composition objects: %1")),
      said(QT_TRANSLATE_NOOP("Recovery", "object creation figures: %1")),
      said(QT_TRANSLATE_NOOP("Recovery", "cannot be read: %1")),
      said(QT_TRANSLATE_NOOP(
          "Recovery",
          "The journal was written by a newer version of the program and cannot be "
          "read.")),
      said(QT_TRANSLATE_NOOP("Recovery", "Nothing of the journal can be restored.")),
      said(QT_TRANSLATE_NOOP("Recovery", "Restore")),
      said(QT_TRANSLATE_NOOP("Recovery", "Discard")),
      said(QT_TRANSLATE_NOOP("Recovery", "Later")),
      said(QT_TRANSLATE_NOOP("Recovery", "Restored:\n%1")),
      said(QT_TRANSLATE_NOOP("Recovery",
                             "mission %1: tiles changed: %2, lines changed: %3 (unsaved)")),
      said(QT_TRANSLATE_NOOP("Recovery",
                             "mission into the new file %1: tiles changed: %2, lines changed: %3 "
                             "(unsaved)")),
      said(QT_TRANSLATE_NOOP("Recovery", "not restored: %1: %2")),
      said(QT_TRANSLATE_NOOP("Recovery", "The recovery journal cannot be written: %1")),
      said(QT_TRANSLATE_NOOP("Recovery", "mission")),
      said(QT_TRANSLATE_NOOP("Recovery", "composition")),
      said(QT_TRANSLATE_NOOP("Recovery", "figures")),
      said(QT_TRANSLATE_NOOP("Recovery", "the journal's end")),
  };
}

namespace {

// Builds the full set of check texts by looking up each one. CheckTextsFor calls it with its mutex
// held, so nothing called from here may come back to CheckTextsFor: std::mutex cannot be locked
// twice by one thread.
CheckTexts TranslatedCheckTexts(Language language) {
  // Unlike its namesakes above, this one takes an optional disambiguation. Most texts leave it
  // null; it is given only where one English text stands for two different messages.
  const auto said = [language](const char* source, const char* disambiguation = nullptr) {
    // The disambiguation is part of what is looked up, so it must match the comment stored in the
    // catalogue letter for letter. Rewording such a comment in the source loses the translation
    // just as rewording the text would.
    return Translate(language, "MissionCheck", source, disambiguation);
  };
  // Receives what QT_TRANSLATE_NOOP3 yields. That macro expands to a braced pair {text, comment},
  // which cannot be passed on as two arguments, but can initialise this structure. The order of
  // the two fields is therefore fixed by the macro.
  struct WithDisambiguation {
    // The English text, the first of the macro's pair. Like the comment it points to a string
    // literal, so copying the structure is only copying two pointers and nothing has to be freed.
    const char* source;
    // The translator's note, handed to Translate as the disambiguation.
    const char* comment;
  };
  // Takes the pair apart again for `said`. The parameter needs this named type: with `auto` the
  // braces of the macro could not be deduced and the calls below would not compile.
  const auto said3 = [&said](WithDisambiguation text) { return said(text.source, text.comment); };
  // Two nested groups come first, the numeric fields of a figure and those of a tile, the latter
  // in the order of the main window's columns 0 to 6. "X", "Y", "Z" and "h" carry no mark, so
  // lupdate collects no entry for them here. The text "%1" stands twice, for a picture and for a
  // mission not read, and only its notes keep the two apart. With 4 corners and 3 POINT lines the
  // first mismatch text ends "(4) differs from its number of POINT lines (3)". Translate takes no
  // count, hence separate texts for "%1 error" and "%1 errors".
  return {
      {said("X"), said("Y"), said("Z"), said("h"),
       said(QT_TRANSLATE_NOOP("MissionCheck", "corner count"))},
      {said("X"), said("Y"), said(QT_TRANSLATE_NOOP("MissionCheck", "Width")),
       said(QT_TRANSLATE_NOOP("MissionCheck", "Height")),
       said(QT_TRANSLATE_NOOP("MissionCheck", "sh.left")),
       said(QT_TRANSLATE_NOOP("MissionCheck", "sh.up")),
       said(QT_TRANSLATE_NOOP("MissionCheck", "light"))},
      said(QT_TRANSLATE_NOOP("MissionCheck", "%1: %2")),
      said3(QT_TRANSLATE_NOOP3("MissionCheck", "%1", "a picture not read; %1: the load's message")),
      said3(
          QT_TRANSLATE_NOOP3("MissionCheck", "%1", "the mission not read; %1: the open's message")),
      said(QT_TRANSLATE_NOOP(
          "MissionCheck",
          "The figure's corner count (%1) differs from its number of POINT lines (%2).")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "The figure has corner count 0 and no RADIO line.")),
      said(QT_TRANSLATE_NOOP("MissionCheck",
                             "A second POLY statement named \"%1\" (the first is on line %2).")),
      said(QT_TRANSLATE_NOOP(
          "MissionCheck",
          "The name \"%1\" holds a comma: the fields after it are read shifted by one.")),
      said(QT_TRANSLATE_NOOP(
          "MissionCheck",
          "The file field %1 holds a double quote: is there a blank before its comma?")),
      said(QT_TRANSLATE_NOOP("MissionCheck",
                             "The file field is not between double quotes; it is read as %1.")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "The mirror field %1 has %2 characters, not three.")),
      said(QT_TRANSLATE_NOOP(
          "MissionCheck",
          "The file %1 names no picture kind (BMP or RLE after its first \".\"): the "
          "tile shows no picture.")),
      said(QT_TRANSLATE_NOOP("MissionCheck",
                             "The picture file %1 holds no pixels: the tile shows nothing.")),
      said(QT_TRANSLATE_NOOP("MissionCheck",
                             "The tile's size %1 × %2 is negative: the tile shows nothing.")),
      said(QT_TRANSLATE_NOOP(
          "MissionCheck",
          "The tile's rectangle reaches past the 32-bit range of map coordinates, to "
          "x = %1, y = %2: what lies beyond 2147483647 cannot be shown.")),
      said(QT_TRANSLATE_NOOP(
          "MissionCheck",
          "TILE statement before the first POLY statement: the tile belongs to no "
          "figure.")),
      said(QT_TRANSLATE_NOOP("MissionCheck",
                             "Byte 0x98 in column %1 is not defined in code page 1251.")),
      said(QT_TRANSLATE_NOOP("MissionCheck",
                             "Byte 26 (end of file) in column %1: the text after it is not read.")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "%1, %2")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "%1 error")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "%1 errors")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "%1 warning")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "%1 warnings")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "Problems")),
      said(QT_TRANSLATE_NOOP("MissionCheck", " (checking…)")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "Line")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "Kind")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "Message")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "error")),
      said(QT_TRANSLATE_NOOP("MissionCheck", "warning")),
  };
}

}  // namespace

// The check texts in `language`, returned as a copy the caller may keep and use without any lock.
// The other text functions here translate at every call; this one does so only when its stored set
// is missing or older than the current catalogues.
CheckTexts CheckTextsFor(Language language) {
  // Asked for each problem shown or printed: translated once for each language and catalogue.
  struct Cached {
    // The catalogue count the texts were made under. It starts at -1, which a count of catalogues
    // cannot be, so the first request always finds a difference and fills the empty texts.
    int generation = -1;
    // Meaningful only once `generation` has left -1; read and written only with the mutex held.
    CheckTexts texts;
  };
  // One mutex for both entries. It is static like the entries it guards, and C++ makes the first
  // initialisation of such locals happen once even if several threads arrive together.
  static std::mutex mutex;
  // One entry for each Language value. A further language needs a further entry: an entry does not
  // record which language it holds, so two languages sharing one would be given each other's
  // texts.
  static Cached cached[2];
  // Held to the end of the function, over the comparison, the translation and the copy. A second
  // thread asking meanwhile waits and then finds the entry filled, instead of translating the same
  // texts again or reading them half written.
  const std::lock_guard lock(mutex);
  // Russian takes place 1 and anything else place 0, so the index stays within the array whatever
  // value comes in. It must be a reference: with a copy the new texts would be lost at the return
  // and each call would translate again.
  Cached& entry = cached[language == Language::kRussian ? 1 : 0];
  // Any difference counts, not only a greater number. Say the count stands at 3: the first call
  // sees -1, translates and stores 3; the next sees 3 and goes straight to the copy; after another
  // SetCatalogue the numbers differ and the texts are made again. Each language is renewed only
  // when it is next asked for, so a change of the Russian catalogue costs the English entry one
  // rebuild too, since the count is common to both.
  if (entry.generation != CatalogueGeneration()) {
    // Replaces the whole set at once, so texts from two catalogues are not mixed field by field.
    entry.texts = TranslatedCheckTexts(language);
    // Without this the entry would look outdated for ever and the cache would save nothing.
    entry.generation = CatalogueGeneration();
  }
  // The copy is made before the lock is released, as locals are destroyed only after the return
  // value exists. Returning a reference instead would let a caller read the entry while another
  // thread replaces it. QStrings share their characters, so the copy is cheap.
  return entry.texts;
}

// The texts for changing a mission: pasting tiles, deleting figures, adding pictures and putting
// in object packages. Translated at each call, in the same way as MessagesFor.
EditTexts EditTextsFor(Language language) {
  // "Cancel" is also a text of "Messages", but the contexts are separate, so it needs a catalogue
  // entry under "Edits" as well.
  const auto said = [language](const char* source) { return Translate(language, "Edits", source); };
  // Filled by position. The two file filters are lists parted by "|", a name and its patterns by
  // turns: "Pictures", then "*.bmp;*.BMP;*.rle;*.RLE", then "All files", then "*". A translation
  // may change the names but must keep the bars and the patterns. The last text quotes the caption
  // "table editing" of the main window's CheckBox3; if that caption or its translation changes,
  // this text has to follow, or it sends the user to a box that is not there by that name.
  return {
      said(QT_TRANSLATE_NOOP("Edits", "The clipboard holds no TILE line: nothing is pasted.")),
      said(QT_TRANSLATE_NOOP("Edits", "Tiles pasted: %1.")),
      said(QT_TRANSLATE_NOOP("Edits",
                             "The mission is not open whole: its open stopped at line %1 of the "
                             "file. Nothing can be put into it until it opens whole.")),
      said(QT_TRANSLATE_NOOP("Edits", "No mission is open.")),
      said(QT_TRANSLATE_NOOP("Edits",
                             "Delete the figures (%1) with their POLY, POINT, RADIO and EXTRAINFO "
                             "lines and their tiles?")),
      said(QT_TRANSLATE_NOOP("Edits", "Delete the figures")),
      said(QT_TRANSLATE_NOOP("Edits", "Only the tiles")),
      said(QT_TRANSLATE_NOOP("Edits", "Cancel")),
      said(QT_TRANSLATE_NOOP("Edits",
                             "The picture %1 is not in the game folder: a tile can take its "
                             "pictures only from there.")),
      said(QT_TRANSLATE_NOOP("Edits", "Pictures|*.bmp;*.BMP;*.rle;*.RLE|All files|*")),
      said(QT_TRANSLATE_NOOP("Edits", "Object packages|*.txt;*.TXT|All files|*")),
      said(QT_TRANSLATE_NOOP("Edits", "Put into the mission: %1 POLY, %2 tiles.")),
      said(QT_TRANSLATE_NOOP("Edits",
                             "The object package was not read; the mission is unchanged: %1")),
      said(QT_TRANSLATE_NOOP("Edits",
                             "Tick \"table editing\" in the main window to change the mission.")),
  };
}

// Says that the renderer library was not found. Like InitialMessages it is always Russian, takes
// no language and does not go through Translate.
QString MissingLibraryMessage() {
  // The name is asked of RendererLibrary and not written out here, so the message names the same
  // file that class reports. The blank at the end of the literal is needed to part the words from
  // the name.
  return QStringLiteral("Не найдена библиотека ") + RendererLibrary::FileName();
}

// The texts of the package list: its title, filter, sorting, folder choice, the line describing a
// package and the reasons why one cannot be shown. A fresh structure at each call.
PackageLibraryTexts PackageLibraryTextsFor(Language language) {
  // The language is captured by value, as in the functions above.
  const auto said = [language](const char* source) {
    // Here the context and the first text are the same word, "Packages". They are different
    // things: renaming the visible title must leave the context alone, or the whole list loses its
    // translations.
    return Translate(language, "Packages", source);
  };
  // Filled by position. The description line takes four marks: 640, 480, 3 and 12 give "640 × 480,
  // figures: 3, tiles: 12". One text quotes the button "Folder...", so both have to be translated
  // with the same word. The header ";X,Y,Z" is quoted as it stands in a package's text and must
  // not be translated.
  return {
      said(QT_TRANSLATE_NOOP("Packages", "Packages")),
      said(QT_TRANSLATE_NOOP("Packages", "Filter by name")),
      said(QT_TRANSLATE_NOOP("Packages", "By name")),
      said(QT_TRANSLATE_NOOP("Packages", "By date")),
      said(QT_TRANSLATE_NOOP("Packages", "Folder...")),
      said(QT_TRANSLATE_NOOP("Packages", "Object folder")),
      said(QT_TRANSLATE_NOOP("Packages", "Choose the object folder with \"Folder...\".")),
      said(QT_TRANSLATE_NOOP("Packages", "%1 × %2, figures: %3, tiles: %4")),
      said(QT_TRANSLATE_NOOP("Packages", "Reading...")),
      said(QT_TRANSLATE_NOOP("Packages", "The package text's first line is no header \";X,Y,Z\".")),
      said(QT_TRANSLATE_NOOP("Packages", "The package has no picture %1.")),
  };
}

}  // namespace vesk
