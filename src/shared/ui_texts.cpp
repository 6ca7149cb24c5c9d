#include "shared/ui_texts.h"

#include <algorithm>
#include <cstring>

#include "platform/renderer_library.h"

namespace vesk {
namespace {

// clang-format off
constexpr CaptionRow kRows[] = {
  // Main window.
  {"TForm1", "TabControl1", 0, "Основной режим", "Основной режим", "Main mode"},
  {"TForm1", "TabControl1", 1, "Извлечение объектов", "Извлечение объектов", "Object extraction"},
  {"TForm1", "TabControl1", 2, "Создание объектов", "Создание объектов", "Object creating"},
  {"TForm1", "TabControl1", 3, "Компоновка карты", "Компоновка карты", "Map compositing"},
  {"TForm1", "Button1", -1, "Открыть", "Открыть", "Open"},
  {"TForm1", "Button2", -1, "Сброс", "Сброс", "Reset"},
  {"TForm1", "Button7", -1, "Снимок", "Снимок", "Prt Scr"},
  {"TForm1", "Button4", -1, "Обновить", "Обновить", "Refresh"},
  {"TForm1", "Button5", -1, "Экспорт TILE", "Экспорт TILE", "Export TILE"},
  {"TForm1", "EditMenu", -1, "Правка", "Правка", "Edit"},
  {"TForm1", "UndoAction", -1, "Отменить", "Отменить", "Undo"},
  {"TForm1", "RedoAction", -1, "Повторить", "Повторить", "Redo"},
  {"TForm1", "SaveMission", -1, "Сохранить", "Сохранить", "Save mission"},
  {"TForm1", "CheckBox3", -1, "редактировать табло", "редактировать табло", "table editing"},
  {"TForm1", "Button3", -1, "Извлечь выделенное", "Извлечь выделенное", "Extract selected"},
  {"TForm1", "Button8", -1, "Сброс 2", "Сброс", "Reset"},
  {"TForm1", "CheckBox1", -1, "скрыть", "Скрыть", "Hide"},
  {"TForm1", "CheckBox2", -1, "запись", "Запись", "Record"},
  {"TForm1", "CheckBox4", -1, "автозамена номеров", "автозамена номеров", "autochange of numbers"},
  {"TForm1", "StringGrid1", 0, nullptr, "X", "X"},
  {"TForm1", "StringGrid1", 1, nullptr, "Y", "Y"},
  {"TForm1", "StringGrid1", 2, nullptr, "Ширина", "Width"},
  {"TForm1", "StringGrid1", 3, nullptr, "Высота", "Height"},
  {"TForm1", "StringGrid1", 4, nullptr, "сд.влево", "sh.left"},
  {"TForm1", "StringGrid1", 5, nullptr, "сд.вверх", "sh.up"},
  {"TForm1", "StringGrid1", 6, nullptr, "яркость", "light"},
  {"TForm1", "StringGrid1", 7, nullptr, "файл", "file"},
  {"TForm1", "StringGrid1", 8, nullptr, "зеркало", "mirror"},
  {"TForm1", "StringGrid1", 9, nullptr, "формат", "format"},
  {"TForm1", "ZoomTitleMap", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"TForm1", "ZoomFitMap", -1, "Целиком", "Целиком", "Fit"},
  {"TForm1", "ZoomTitleExtraction", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"TForm1", "ZoomFitExtraction", -1, "Целиком", "Целиком", "Fit"},
  // Map compositing window.
  {"TForm2", "StringGrid1", 0, nullptr, "Объект", "Object"},
  {"TForm2", "StringGrid1", 1, nullptr, "X", "X"},
  {"TForm2", "StringGrid1", 2, nullptr, "Y", "Y"},
  {"TForm2", "StringGrid1", 3, nullptr, "Z", "Z"},
  {"TForm2", "Button1", -1, "Добавить объект", "Добавить объект", "Add object"},
  {"TForm2", "Button2", -1, "Сгенерировать VOL код", "Сгенерировать VOL код", "Generate VOL code"},
  {"TForm2", "Button3", -1, "Фон", "Фон", "Background"},
  {"TForm2", "Label3", -1, "Высота:", "Высота:", "Altitude:"},
  {"TForm2", "Label1", -1, "одиночные TILE:", "Одиночные TILE:", "Single TILE:"},
  {"TForm2", "Label2", -1, "POLY:", "POLY:", "POLY:"},
  {"TForm2", "Button4", -1, "Сохранить проект", "Сохранить проект", "Save project"},
  {"TForm2", "Button5", -1, "Открыть проект", "Открыть проект", "Open project"},
  {"TForm2", "EditMenu", -1, "Правка", "Правка", "Edit"},
  {"TForm2", "UndoAction", -1, "Отменить", "Отменить", "Undo"},
  {"TForm2", "RedoAction", -1, "Повторить", "Повторить", "Redo"},
  {"TForm2", "Button6", -1, "Удалить объект", "Удалить объект", "Delete object"},
  {"TForm2", "ZoomTitle", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"TForm2", "ZoomFit", -1, "Целиком", "Целиком", "Fit"},
  // Object creation window.
  {"TForm3", "Button6", -1, "Обновить", "Обновить", "Refresh"},
  {"TForm3", "Button13", -1, "Фоновый эскиз", "Фоновый эскиз", "Backgr. image"},
  {"TForm3", "Label8", -1, "Режим:", "Режим:", "Mode:"},
  {"TForm3", "RadioButton3", -1, "отображение фигуры", "отображение фигуры", "view figure"},
  {"TForm3", "RadioButton4", -1, "перемещение изображений", "перемещение изображений", "move images"},
  {"TForm3", "CheckBox2", -1, "отображать все фигуры", "отображать все фигуры", "show all figures"},
  {"TForm3", "Button19", -1, "все", "все", "all"},
  {"TForm3", "Button15", -1, "все", "все", "all"},
  {"TForm3", "Button20", -1, "осн.", "осн.", "base"},
  {"TForm3", "Button16", -1, "осн.", "осн.", "base"},
  {"TForm3", "Button21", -1, "деф.", "деф.", "dest"},
  {"TForm3", "Button17", -1, "деф.", "деф.", "dest"},
  {"TForm3", "Button22", -1, "скрыть", "скрыть", "hide"},
  {"TForm3", "Button18", -1, "скрыть", "скрыть", "hide"},
  {"TForm3", "Button7", -1, "Записать", "Записать", "Write"},
  {"TForm3", "Label7", -1, "Масштаб:", "Масштаб", "Scale"},
  {"TForm3", "ComboBox1", 0, "белый", "белый", "white"},
  {"TForm3", "ComboBox1", 1, "серый", "серый", "gray"},
  {"TForm3", "ComboBox1", 2, "чёрный", "чёрный", "black"},
  {"TForm3", "Button5", -1, "Имя", "Имя", "Name"},
  {"TForm3", "Label2", -1, "Координата Z:", "Координата Z:", "Coordinate Z:"},
  {"TForm3", "Label3", -1, "Высота h:", "Высота h:", "Height h:"},
  {"TForm3", "RadioButton1", -1, "призма", "призма", "prism"},
  {"TForm3", "RadioButton2", -1, "цилиндр", "цилиндр", "cylinder"},
  {"TForm3", "Label4", -1, "Точки", "Точки:", "Points:"},
  {"TForm3", "Label5", -1, "Радиус:", "Радиус:", "Radius:"},
  {"TForm3", "CheckBox4", -1, "прозрачн.", "прозрачн.", "transpar."},
  {"TForm3", "Button8", -1, "Добавить изображение", "Добавить изображение", "Add image"},
  {"TForm3", "Button14", -1, "Заменить изображение", "Заменить изображение", "Change image"},
  {"TForm3", "Button4", -1, "Добавить взрыв", "Добавить взрыв", "Add explosion"},
  {"TForm3", "Label9", -1, "Фаза:", "Фаза:", "Phase:"},
  {"TForm3", "EditMenu", -1, "Правка", "Правка", "Edit"},
  {"TForm3", "UndoAction", -1, "Отменить", "Отменить", "Undo"},
  {"TForm3", "RedoAction", -1, "Повторить", "Повторить", "Redo"},
  {"TForm3", "ZoomTitle", -1, "Увеличение:", "Увеличение:", "Zoom:"},
  {"TForm3", "ZoomFit", -1, "Целиком", "Целиком", "Fit"},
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
      QStringLiteral("Имя не может содержать кавычку или запятую: файл миссии прочтёт такую "
                     "строку иначе."),
      QStringLiteral("В имени \"%1\" есть символы, которых не может быть в файле миссии "
                     "(кодовая страница 1251)."),
      QStringLiteral("Изображение \"%1\" не принято: имя его файла не может стоять в строке "
                     "TILE (кавычка, запятая или символ вне кодовой страницы 1251)."),
      QStringLiteral("Не прочитаны файлы изображений, их тайлы не нарисованы:"),
      QStringLiteral("Путь длиннее 255 байт, библиотека снимка его не примет:\n%1"),
      QStringLiteral("Снимок карты: нарисовано %1 %"),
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
  };
}

QString MissingLibraryMessage() {
  return QStringLiteral("Не найдена библиотека ") + RendererLibrary::FileName();
}

}  // namespace vesk
