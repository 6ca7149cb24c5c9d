#include "shared/ui_texts.h"

#include <algorithm>
#include <cstring>

#include "platform/renderer_library.h"

namespace vesk {
namespace {

// clang-format off
constexpr CaptionRow kRows[] = {
  // Main window.
  {"MainWindow", "TabControl1", 0, "Основной режим", "Основной режим", "Main mode"},
  {"MainWindow", "TabControl1", 1, "Извлечение объектов", "Извлечение объектов", "Object extraction"},
  {"MainWindow", "TabControl1", 2, "Создание объектов", "Создание объектов", "Object creating"},
  {"MainWindow", "TabControl1", 3, "Компоновка карты", "Компоновка карты", "Map compositing"},
  {"MainWindow", "Button1", -1, "Открыть", "Открыть", "Open"},
  {"MainWindow", "Button2", -1, "Сброс", "Сброс", "Reset"},
  {"MainWindow", "Button7", -1, "Снимок", "Снимок", "Prt Scr"},
  {"MainWindow", "Button4", -1, "Обновить", "Обновить", "Refresh"},
  {"MainWindow", "Button5", -1, "Экспорт TILE", "Экспорт TILE", "Export TILE"},
  {"MainWindow", "EditMenu", -1, "Правка", "Правка", "Edit"},
  {"MainWindow", "UndoAction", -1, "Отменить", "Отменить", "Undo"},
  {"MainWindow", "RedoAction", -1, "Повторить", "Повторить", "Redo"},
  {"MainWindow", "CopyAction", -1, "Копировать", "Копировать", "Copy"},
  {"MainWindow", "SelectAllAction", -1, "Выделить все", "Выделить все", "Select All"},
  {"MainWindow", "SaveMission", -1, "Сохранить", "Сохранить", "Save mission"},
  {"MainWindow", "CheckBox3", -1, "редактировать табло", "редактировать табло", "table editing"},
  {"MainWindow", "Button3", -1, "Извлечь выделенное", "Извлечь выделенное", "Extract selected"},
  {"MainWindow", "Button8", -1, "Сброс 2", "Сброс", "Reset"},
  {"MainWindow", "CheckBox1", -1, "скрыть", "Скрыть", "Hide"},
  {"MainWindow", "CheckBox2", -1, "запись", "Запись", "Record"},
  {"MainWindow", "CheckBox4", -1, "автозамена номеров", "автозамена номеров", "autochange of numbers"},
  {"MainWindow", "StringGrid1", 0, nullptr, "X", "X"},
  {"MainWindow", "StringGrid1", 1, nullptr, "Y", "Y"},
  {"MainWindow", "StringGrid1", 2, nullptr, "Ширина", "Width"},
  {"MainWindow", "StringGrid1", 3, nullptr, "Высота", "Height"},
  {"MainWindow", "StringGrid1", 4, nullptr, "сд.влево", "sh.left"},
  {"MainWindow", "StringGrid1", 5, nullptr, "сд.вверх", "sh.up"},
  {"MainWindow", "StringGrid1", 6, nullptr, "яркость", "light"},
  {"MainWindow", "StringGrid1", 7, nullptr, "файл", "file"},
  {"MainWindow", "StringGrid1", 8, nullptr, "зеркало", "mirror"},
  {"MainWindow", "StringGrid1", 9, nullptr, "формат", "format"},
  {"MainWindow", "ZoomTitleMap", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"MainWindow", "ZoomFitMap", -1, "Целиком", "Целиком", "Fit"},
  {"MainWindow", "ZoomTitleExtraction", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"MainWindow", "ZoomFitExtraction", -1, "Целиком", "Целиком", "Fit"},
  {"MainWindow", "ViewMenu", -1, "Вид", "Вид", "View"},
  {"MainWindow", "ShowGeometryAction", -1, "Геометрия", "Геометрия", "Geometry"},
  {"MainWindow", "DuplicateAction", -1, "Дублировать", "Дублировать", "Duplicate"},
  {"MainWindow", "DeleteAction", -1, "Удалить", "Удалить", "Delete"},
  {"MainWindow", "CopyTilesAction", -1, "Копировать", "Копировать", "Copy"},
  {"MainWindow", "PasteTilesAction", -1, "Вставить", "Вставить", "Paste"},
  {"MainWindow", "AddTileAction", -1, "Добавить тайл…", "Добавить тайл…", "Add a tile…"},
  {"MainWindow", "InsertPackageAction", -1, "Вставить пакет объекта…", "Вставить пакет объекта…", "Insert object package…"},
  {"MainWindow", "FigurePanel", -1, "Фигура (POLY)", "Фигура (POLY)", "Figure (POLY)"},
  {"MainWindow", "FigureNameLabel", -1, "имя", "имя", "name"},
  {"MainWindow", "ShowGeometryMap", -1, "Геометрия", "Геометрия", "Geometry"},
  {"MainWindow", "ShowGeometryExtraction", -1, "Геометрия", "Геометрия", "Geometry"},
  // The language box names each language in itself, whichever the interface speaks.
  {"MainWindow", "ComboBox1", 0, "English", "English", "English"},
  {"MainWindow", "ComboBox1", 1, "Русский", "Русский", "Русский"},
  {"MainWindow", "FileMenu", -1, "Файл", "Файл", "File"},
  {"MainWindow", "OpenAction", -1, "Открыть...", "Открыть...", "Open..."},
  {"MainWindow", "RecentMenu", -1, "Недавние миссии", "Недавние миссии", "Open recent"},
  {"MainWindow", "RemoveMissingAction", -1, "Убрать отсутствующие", "Убрать отсутствующие", "Remove missing"},
  {"MainWindow", "ClearRecentAction", -1, "Очистить список", "Очистить список", "Clear list"},
  {"MainWindow", "SaveMissionAction", -1, "Сохранить миссию", "Сохранить миссию", "Save mission"},
  {"MainWindow", "QuitAction", -1, "Выход", "Выход", "Quit"},
  // Map compositing window.
  {"ComposeWindow", "StringGrid1", 0, nullptr, "Объект", "Object"},
  {"ComposeWindow", "StringGrid1", 1, nullptr, "X", "X"},
  {"ComposeWindow", "StringGrid1", 2, nullptr, "Y", "Y"},
  {"ComposeWindow", "StringGrid1", 3, nullptr, "Z", "Z"},
  {"ComposeWindow", "Button1", -1, "Добавить объект", "Добавить объект", "Add object"},
  {"ComposeWindow", "Button2", -1, "Сгенерировать VOL код", "Сгенерировать VOL код", "Generate VOL code"},
  {"ComposeWindow", "InsertIntoMission", -1, "Вставить в миссию", "Вставить в миссию", "Insert into mission"},
  {"ComposeWindow", "Button3", -1, "Фон", "Фон", "Background"},
  {"ComposeWindow", "Label3", -1, "Высота:", "Высота:", "Altitude:"},
  {"ComposeWindow", "Label1", -1, "одиночные TILE:", "Одиночные TILE:", "Single TILE:"},
  {"ComposeWindow", "Label2", -1, "POLY:", "POLY:", "POLY:"},
  {"ComposeWindow", "Button4", -1, "Сохранить проект", "Сохранить проект", "Save project"},
  {"ComposeWindow", "Button5", -1, "Открыть проект", "Открыть проект", "Open project"},
  {"ComposeWindow", "EditMenu", -1, "Правка", "Правка", "Edit"},
  {"ComposeWindow", "UndoAction", -1, "Отменить", "Отменить", "Undo"},
  {"ComposeWindow", "RedoAction", -1, "Повторить", "Повторить", "Redo"},
  {"ComposeWindow", "Button6", -1, "Удалить объект", "Удалить объект", "Delete object"},
  {"ComposeWindow", "ZoomTitle", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"ComposeWindow", "ZoomFit", -1, "Целиком", "Целиком", "Fit"},
  // Object creation window.
  {"CreationWindow", "Button6", -1, "Обновить", "Обновить", "Refresh"},
  {"CreationWindow", "Button13", -1, "Фоновый эскиз", "Фоновый эскиз", "Backgr. image"},
  {"CreationWindow", "Label8", -1, "Режим:", "Режим:", "Mode:"},
  {"CreationWindow", "RadioButton3", -1, "отображение фигуры", "отображение фигуры", "view figure"},
  {"CreationWindow", "RadioButton4", -1, "перемещение изображений", "перемещение изображений", "move images"},
  {"CreationWindow", "CheckBox2", -1, "отображать все фигуры", "отображать все фигуры", "show all figures"},
  {"CreationWindow", "Button19", -1, "все", "все", "all"},
  {"CreationWindow", "Button15", -1, "все", "все", "all"},
  {"CreationWindow", "Button20", -1, "осн.", "осн.", "base"},
  {"CreationWindow", "Button16", -1, "осн.", "осн.", "base"},
  {"CreationWindow", "Button21", -1, "деф.", "деф.", "dest"},
  {"CreationWindow", "Button17", -1, "деф.", "деф.", "dest"},
  {"CreationWindow", "Button22", -1, "скрыть", "скрыть", "hide"},
  {"CreationWindow", "Button18", -1, "скрыть", "скрыть", "hide"},
  {"CreationWindow", "Button7", -1, "Записать", "Записать", "Write"},
  {"CreationWindow", "Label7", -1, "Масштаб:", "Масштаб", "Scale"},
  {"CreationWindow", "ComboBox1", 0, "белый", "белый", "white"},
  {"CreationWindow", "ComboBox1", 1, "серый", "серый", "gray"},
  {"CreationWindow", "ComboBox1", 2, "чёрный", "чёрный", "black"},
  {"CreationWindow", "Button5", -1, "Имя", "Имя", "Name"},
  {"CreationWindow", "Label2", -1, "Координата Z:", "Координата Z:", "Coordinate Z:"},
  {"CreationWindow", "Label3", -1, "Высота h:", "Высота h:", "Height h:"},
  {"CreationWindow", "RadioButton1", -1, "призма", "призма", "prism"},
  {"CreationWindow", "RadioButton2", -1, "цилиндр", "цилиндр", "cylinder"},
  {"CreationWindow", "Label4", -1, "Точки", "Точки:", "Points:"},
  {"CreationWindow", "Label5", -1, "Радиус:", "Радиус:", "Radius:"},
  {"CreationWindow", "CheckBox4", -1, "прозрачн.", "прозрачн.", "transpar."},
  {"CreationWindow", "Button8", -1, "Добавить изображение", "Добавить изображение", "Add image"},
  {"CreationWindow", "Button14", -1, "Заменить изображение", "Заменить изображение", "Change image"},
  {"CreationWindow", "Button4", -1, "Добавить взрыв", "Добавить взрыв", "Add explosion"},
  {"CreationWindow", "Label9", -1, "Фаза:", "Фаза:", "Phase:"},
  {"CreationWindow", "EditMenu", -1, "Правка", "Правка", "Edit"},
  {"CreationWindow", "UndoAction", -1, "Отменить", "Отменить", "Undo"},
  {"CreationWindow", "RedoAction", -1, "Повторить", "Повторить", "Redo"},
  {"CreationWindow", "ZoomTitle", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"CreationWindow", "ZoomFit", -1, "Целиком", "Целиком", "Fit"},
};
// clang-format on

}  // namespace

std::span<const CaptionRow> CaptionTable() { return kRows; }

std::span<const CaptionRow> CaptionRowsOf(const char* form) {
  const auto same = [form](const CaptionRow& row) { return std::strcmp(row.form, form) == 0; };
  const CaptionRow* first = std::find_if(std::begin(kRows), std::end(kRows), same);
  const CaptionRow* last = std::find_if_not(first, std::end(kRows), same);
  return {first, last};
}

QString DesignedText(const char* form, const char* control, int index) {
  for (const CaptionRow& row : CaptionRowsOf(form)) {
    if (std::strcmp(row.control, control) == 0 && row.index == index) return row.Designed();
  }
  return {};
}

QString CaptionText(const char* form, const char* control, Language language, int index) {
  for (const CaptionRow& row : CaptionRowsOf(form)) {
    if (std::strcmp(row.control, control) == 0 && row.index == index) return row.Text(language);
  }
  return {};
}

MessageTexts InitialMessages() {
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
  };
}

MessageTexts MessagesFor(Language language) {
  if (language == Language::kRussian) {
    MessageTexts texts = InitialMessages();
    texts.no_poly = QStringLiteral("Добавьте POLY!");
    return texts;
  }
  return {
      QStringLiteral("Finished."),
      QStringLiteral("Error!"),
      QStringLiteral("Object is not selected!"),
      QStringLiteral("Field must be empty. Reload application."),
      QStringLiteral("Background image is needing."),
      QStringLiteral("Name needing!"),
      QStringLiteral("Add POLY!"),
      QStringLiteral("background details"),
      QStringLiteral("Picture files not copied:"),
      QStringLiteral("The text \"%1\" has characters that a mission file cannot hold (code page "
                     "1251); the cell keeps its text."),
      QStringLiteral("Loading pictures: %1 of %2"),
      QStringLiteral("Placing pictures: %1 of %2"),
      QStringLiteral("The mission is saved; the previous file is kept as %1."),
      QStringLiteral("The mission is not saved: row %1 has a cell holding a line break, which "
                     "the mission file would read differently."),
      QStringLiteral("The mission file %1 has been changed by another program since it was "
                     "opened. Overwrite it with the editor's version (the version on disk is kept "
                     "as %2), or reload it and lose the edits?"),
      QStringLiteral("Overwrite with the editor's version"),
      QStringLiteral("Cancel"),
      QStringLiteral("A name may not hold a double quote or a comma: the mission file would read "
                     "such a line differently."),
      QStringLiteral("The name \"%1\" has characters that a mission file cannot hold (code page "
                     "1251)."),
      QStringLiteral("The picture \"%1\" is not taken: its file name cannot stand in a TILE line "
                     "(a double quote, a comma or a character outside code page 1251)."),
      QStringLiteral("Picture files not read, their tiles are not drawn:"),
      QStringLiteral("The path is longer than 255 bytes, which the snapshot library cannot "
                     "take:\n%1"),
      QStringLiteral("Drawing the map: %1 % done"),
      QStringLiteral("The table edits of the mission %1 are not saved. Save them?"),
      QStringLiteral("The map composition is not saved. Save it?"),
      QStringLiteral("The table edits of the mission %1 and the map composition are not saved. "
                     "Save them?"),
      QStringLiteral("Not every object of the project is shown as saved; all their rows are kept "
                     "(an object without its picture stands as a framed box with its name, one "
                     "without its place at 0, 0):"),
      QStringLiteral("Row %1 (%2): %3"),
      QStringLiteral("The project is not saved: row %1 (%2) has a cell holding a line break, "
                     "which the project file would read differently."),
      QStringLiteral("POLY \"%1\": line %2, Z %3, h %4"),
      QStringLiteral("Draw the geometry (POLY outlines)"),
  };
}

MissionFileTexts MissionFileTextsFor(Language language) {
  if (language == Language::kRussian) {
    return {
        QStringLiteral("Миссия %1 изменилась на диске и загружена заново."),
        QStringLiteral("Файл миссии %1 изменился на диске, а в таблице есть несохранённые "
                       "правки."),
        QStringLiteral("Загрузить заново, правки пропадут"),
        QStringLiteral("Оставить мои"),
        QStringLiteral("Правки оставлены; файл %1 на диске отличается от них."),
        QStringLiteral("Файла миссии %1 больше нет на диске."),
        QStringLiteral("Перерисованы тайлы изменённых на диске изображений: %1 (%2)."),
        QStringLiteral("Изображения изменились на диске, но не перерисованы: %1"),
        QStringLiteral("Миссия %1 изменилась на диске, но не загружена заново: %2"),
        QStringLiteral("Миссия %1 изменилась на диске, но не загружена заново: строка %2: %3"),
    };
  }
  return {
      QStringLiteral("The mission %1 changed on disk and was loaded again."),
      QStringLiteral("The mission file %1 changed on disk, and the table has unsaved edits."),
      QStringLiteral("Reload and lose the edits"),
      QStringLiteral("Keep mine"),
      QStringLiteral("Your edits are kept; the file %1 on disk differs from them."),
      QStringLiteral("The mission file %1 is no longer on disk."),
      QStringLiteral("Tiles redrawn from pictures changed on disk: %1 (%2)."),
      QStringLiteral("Pictures changed on disk but were not redrawn: %1"),
      QStringLiteral("The mission %1 changed on disk but could not be loaded again: %2"),
      QStringLiteral("The mission %1 changed on disk but could not be loaded again: line %2: %3"),
  };
}

RecoveryTexts RecoveryTextsFor(Language language) {
  if (language == Language::kRussian) {
    return {
        QStringLiteral("Редактор не был закрыт как обычно. Журнал от %1 хранит несохранённую "
                       "работу:\n%2"),
        QStringLiteral("миссия %1: изменено тайлов %2, строк %3"),
        QStringLiteral("файл миссии изменился на диске после журнала: правки будут восстановлены "
                       "на ту версию, к которой они сделаны, в новый файл %1"),
        QStringLiteral("файла миссии %1 больше нет: её правки восстановить нельзя"),
        QStringLiteral("файл миссии %1 изменился на диске, а версии, к которой сделаны правки, "
                       "больше нигде нет: правки миссии восстановить нельзя"),
        QStringLiteral("компоновка: объектов %1"),
        QStringLiteral("создание объектов: фигур %1"),
        QStringLiteral("не читается: %1"),
        QStringLiteral("Журнал записан более новой версией программы и не может быть прочитан."),
        QStringLiteral("Из журнала ничего нельзя восстановить."),
        QStringLiteral("Восстановить"),
        QStringLiteral("Отбросить"),
        QStringLiteral("Позже"),
        QStringLiteral("Восстановлено:\n%1"),
        QStringLiteral("миссия %1: тайлов %2, строк %3 (не сохранено)"),
        QStringLiteral("миссия в новом файле %1: тайлов %2, строк %3 (не сохранено)"),
        QStringLiteral("не восстановлено: %1: %2"),
        QStringLiteral("Журнал восстановления не записывается: %1"),
        QStringLiteral("миссия"),
        QStringLiteral("компоновка"),
        QStringLiteral("фигуры"),
        QStringLiteral("конец журнала"),
    };
  }
  return {
      QStringLiteral("The editor did not close normally. Its journal of %1 holds unsaved "
                     "work:\n%2"),
      QStringLiteral("mission %1: tiles changed: %2, lines changed: %3"),
      QStringLiteral("the mission file changed on disk since: the edits will be restored onto the "
                     "version they were made on, into a new file %1"),
      QStringLiteral("the mission file %1 no longer exists: its edits cannot be restored"),
      QStringLiteral("the mission file %1 changed on disk, and the version the edits were made "
                     "on is nowhere any more: the mission's edits cannot be restored"),
      QStringLiteral("composition objects: %1"),
      QStringLiteral("object creation figures: %1"),
      QStringLiteral("cannot be read: %1"),
      QStringLiteral("The journal was written by a newer version of the program and cannot be "
                     "read."),
      QStringLiteral("Nothing of the journal can be restored."),
      QStringLiteral("Restore"),
      QStringLiteral("Discard"),
      QStringLiteral("Later"),
      QStringLiteral("Restored:\n%1"),
      QStringLiteral("mission %1: tiles changed: %2, lines changed: %3 (unsaved)"),
      QStringLiteral("mission into the new file %1: tiles changed: %2, lines changed: %3 "
                     "(unsaved)"),
      QStringLiteral("not restored: %1: %2"),
      QStringLiteral("The recovery journal cannot be written: %1"),
      QStringLiteral("mission"),
      QStringLiteral("composition"),
      QStringLiteral("figures"),
      QStringLiteral("the journal's end"),
  };
}

const CheckTexts& CheckTextsFor(Language language) {
  static const CheckTexts english{
      {"X", "Y", "Z", "h", "corner count"},
      {"X", "Y", "Width", "Height", "sh.left", "sh.up", "light"},
      QStringLiteral("%1: %2"),
      QStringLiteral("%1"),
      QStringLiteral("%1"),
      QStringLiteral("The figure's corner count (%1) differs from its number of POINT lines (%2)."),
      QStringLiteral("The figure has corner count 0 and no RADIO line."),
      QStringLiteral("A second POLY statement named \"%1\" (the first is on line %2)."),
      QStringLiteral("The name \"%1\" holds a comma: the fields after it are read shifted by one."),
      QStringLiteral("The file field %1 holds a double quote: is there a blank before its comma?"),
      QStringLiteral("The file field is not between double quotes; it is read as %1."),
      QStringLiteral("The mirror field %1 has %2 characters, not three."),
      QStringLiteral("The file %1 names no picture kind (BMP or RLE after its first \".\"): the "
                     "tile shows no picture."),
      QStringLiteral("The picture file %1 holds no pixels: the tile shows nothing."),
      QStringLiteral("The tile's size %1 × %2 is negative: the tile shows nothing."),
      QStringLiteral("The tile's rectangle reaches past the 32-bit range of map coordinates, to "
                     "x = %1, y = %2: what lies beyond 2147483647 cannot be shown."),
      QStringLiteral("TILE statement before the first POLY statement: the tile belongs to no "
                     "figure."),
      QStringLiteral("Byte 0x98 in column %1 is not defined in code page 1251."),
      QStringLiteral("Byte 26 (end of file) in column %1: the text after it is not read."),
      QStringLiteral("%1, %2"),
      QStringLiteral("%1 error"),
      QStringLiteral("%1 errors"),
      QStringLiteral("%1 warning"),
      QStringLiteral("%1 warnings"),
      QStringLiteral("Problems"),
      QStringLiteral(" (checking…)"),
      QStringLiteral("Line"),
      QStringLiteral("Kind"),
      QStringLiteral("Message"),
      QStringLiteral("error"),
      QStringLiteral("warning"),
  };
  static const CheckTexts russian{
      {"X", "Y", "Z", "h", "число углов"},
      {"X", "Y", "Ширина", "Высота", "сд.влево", "сд.вверх", "яркость"},
      QStringLiteral("%1: '%2' — не целое число"),
      QStringLiteral("Файл изображения не прочитан: %1"),
      QStringLiteral("Файл миссии не прочитан: %1"),
      QStringLiteral("Число углов фигуры (%1) не равно числу строк POINT (%2)."),
      QStringLiteral("У фигуры число углов 0 и нет строки RADIO."),
      QStringLiteral("Второй оператор POLY с именем \"%1\" (первый — в строке %2)."),
      QStringLiteral("В имени \"%1\" есть запятая: поля после него читаются со сдвигом."),
      QStringLiteral("Поле файла %1 содержит кавычку: нет ли пробела перед запятой?"),
      QStringLiteral("Поле файла не заключено в кавычки; оно читается как %1."),
      QStringLiteral("В поле зеркала %1 символов %2, а не три."),
      QStringLiteral("Файл %1 не называет вид изображения (BMP или RLE после первой точки): у "
                     "тайла нет изображения."),
      QStringLiteral("В файле изображения %1 нет пикселей: тайл ничего не показывает."),
      QStringLiteral("Размер тайла %1 × %2 отрицателен: тайл ничего не показывает."),
      QStringLiteral("Прямоугольник тайла выходит за 32-битный диапазон координат карты, до "
                     "x = %1, y = %2: то, что лежит дальше 2147483647, не может быть показано."),
      QStringLiteral("Оператор TILE до первого оператора POLY: тайл не принадлежит ни одной "
                     "фигуре."),
      QStringLiteral("Байт 0x98 в столбце %1 не определён в кодовой странице 1251."),
      QStringLiteral("Байт 26 (конец файла) в столбце %1: текст после него не читается."),
      QStringLiteral("%1, %2"),
      QStringLiteral("ошибок: %1"),
      QStringLiteral("ошибок: %1"),
      QStringLiteral("предупреждений: %1"),
      QStringLiteral("предупреждений: %1"),
      QStringLiteral("Проблемы"),
      QStringLiteral(" (проверка…)"),
      QStringLiteral("Строка"),
      QStringLiteral("Вид"),
      QStringLiteral("Сообщение"),
      QStringLiteral("ошибка"),
      QStringLiteral("предупреждение"),
  };
  return language == Language::kRussian ? russian : english;
}

EditTexts EditTextsFor(Language language) {
  if (language == Language::kRussian) {
    return {
        QStringLiteral("В буфере обмена нет строк TILE: ничего не вставлено."),
        QStringLiteral("Вставлено тайлов: %1."),
        QStringLiteral("Миссия открыта не целиком: открытие остановилось на строке %1 файла. "
                       "Вставить в неё нельзя, пока она не откроется целиком."),
        QStringLiteral("Не открыта ни одна миссия."),
        QStringLiteral("Удалить фигуры (%1) со строками POLY, POINT, RADIO, EXTRAINFO и их "
                       "тайлами?"),
        QStringLiteral("Удалить фигуры"),
        QStringLiteral("Только тайлы"),
        QStringLiteral("Отмена"),
        QStringLiteral("Изображение %1 лежит не в папке игры: тайл может брать изображения "
                       "только из неё."),
        QStringLiteral("Изображения|*.bmp;*.BMP;*.rle;*.RLE|Все файлы|*"),
        QStringLiteral("Пакеты объектов|*.txt;*.TXT|Все файлы|*"),
        QStringLiteral("В миссию вставлено: POLY %1, тайлов %2."),
        QStringLiteral("Пакет объекта не прочитан, миссия не изменилась: %1"),
        QStringLiteral("Чтобы менять миссию, отметьте «редактировать табло» в главном окне."),
    };
  }
  return {
      QStringLiteral("The clipboard holds no TILE line: nothing is pasted."),
      QStringLiteral("Tiles pasted: %1."),
      QStringLiteral("The mission is not open whole: its open stopped at line %1 of the file. "
                     "Nothing can be put into it until it opens whole."),
      QStringLiteral("No mission is open."),
      QStringLiteral("Delete the figures (%1) with their POLY, POINT, RADIO and EXTRAINFO lines "
                     "and their tiles?"),
      QStringLiteral("Delete the figures"),
      QStringLiteral("Only the tiles"),
      QStringLiteral("Cancel"),
      QStringLiteral("The picture %1 is not in the game folder: a tile can take its pictures "
                     "only from there."),
      QStringLiteral("Pictures|*.bmp;*.BMP;*.rle;*.RLE|All files|*"),
      QStringLiteral("Object packages|*.txt;*.TXT|All files|*"),
      QStringLiteral("Put into the mission: %1 POLY, %2 tiles."),
      QStringLiteral("The object package was not read; the mission is unchanged: %1"),
      QStringLiteral("Tick \"table editing\" in the main window to change the mission."),
  };
}

QString MissingLibraryMessage() {
  return QStringLiteral("Не найдена библиотека ") + RendererLibrary::FileName();
}

}  // namespace vesk
