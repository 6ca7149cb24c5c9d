<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>ComposeWindow</name>
    <message>
        <source>Object</source>
        <translation>Объект</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>Add object</source>
        <translation>Добавить объект</translation>
    </message>
    <message>
        <source>Generate VOL code</source>
        <translation>Сгенерировать VOL код</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Altitude:</source>
        <translation>Высота:</translation>
    </message>
    <message>
        <source>Single TILE:</source>
        <translation>Одиночные TILE:</translation>
    </message>
    <message>
        <source>POLY:</source>
        <translation>POLY:</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Открыть проект</translation>
    </message>
    <message>
        <source>Delete object</source>
        <translation>Удалить объект</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Увеличение:</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Целиком</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Увеличить</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>У&amp;меньшить</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Целиком</translation>
    </message>
    <message>
        <source>&amp;Actual size (1:1)</source>
        <translation>&amp;Натуральный размер (1:1)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Keyboard shortcuts</source>
        <translation>&amp;Клавиши</translation>
    </message>
    <message>
        <source>&amp;About VeskVOL</source>
        <translation>&amp;О программе VeskVOL</translation>
    </message>
    <message>
        <source>Compositing field</source>
        <translation>Поле компоновки</translation>
    </message>
    <message>
        <source>Map compositing</source>
        <translation>Компоновка карты</translation>
    </message>
    <message>
        <source>Insert into mission</source>
        <translation>Вставить в миссию</translation>
    </message>
    <message>
        <source>&amp;Packages</source>
        <translation>&amp;Пакеты</translation>
    </message>
</context>
<context>
    <name>CreationWindow</name>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Backgr. image</source>
        <translation>Фоновый эскиз</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Режим:</translation>
    </message>
    <message>
        <source>view figure</source>
        <translation>отображение фигуры</translation>
    </message>
    <message>
        <source>move images</source>
        <translation>перемещение изображений</translation>
    </message>
    <message>
        <source>show all figures</source>
        <translation>отображать все фигуры</translation>
    </message>
    <message>
        <source>all</source>
        <translation>все</translation>
    </message>
    <message>
        <source>base</source>
        <translation>осн.</translation>
    </message>
    <message>
        <source>dest</source>
        <translation>деф.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>скрыть</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>white</source>
        <translation>белый</translation>
    </message>
    <message>
        <source>gray</source>
        <translation>серый</translation>
    </message>
    <message>
        <source>black</source>
        <translation>чёрный</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Coordinate Z:</source>
        <translation>Координата Z:</translation>
    </message>
    <message>
        <source>Height h:</source>
        <translation>Высота h:</translation>
    </message>
    <message>
        <source>prism</source>
        <translation>призма</translation>
    </message>
    <message>
        <source>cylinder</source>
        <translation>цилиндр</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>Точки:</translation>
    </message>
    <message>
        <source>Radius:</source>
        <translation>Радиус:</translation>
    </message>
    <message>
        <source>transpar.</source>
        <translation>прозрачн.</translation>
    </message>
    <message>
        <source>Add image</source>
        <translation>Добавить изображение</translation>
    </message>
    <message>
        <source>Change image</source>
        <translation>Заменить изображение</translation>
    </message>
    <message>
        <source>Add explosion</source>
        <translation>Добавить взрыв</translation>
    </message>
    <message>
        <source>Phase:</source>
        <translation>Фаза:</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Увеличение:</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Целиком</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Увеличить</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>У&amp;меньшить</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Целиком</translation>
    </message>
    <message>
        <source>&amp;Actual size (1:1)</source>
        <translation>&amp;Натуральный размер (1:1)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Keyboard shortcuts</source>
        <translation>&amp;Клавиши</translation>
    </message>
    <message>
        <source>&amp;About VeskVOL</source>
        <translation>&amp;О программе VeskVOL</translation>
    </message>
    <message>
        <source>Object surface</source>
        <translation>Поле объекта</translation>
    </message>
    <message>
        <source>Object creating</source>
        <translation>Создание объектов</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Не сохранять</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp);;All files (*)</source>
        <translation>Рисунки BMP (*.bmp);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>Edits</name>
    <message>
        <source>The clipboard holds no TILE line: nothing is pasted.</source>
        <translation>В буфере обмена нет строк TILE: ничего не вставлено.</translation>
    </message>
    <message>
        <source>Tiles pasted: %1.</source>
        <translation>Вставлено тайлов: %1.</translation>
    </message>
    <message>
        <source>The mission is not open whole: its open stopped at line %1 of the file. Nothing can be put into it until it opens whole.</source>
        <translation>Миссия открыта не целиком: открытие остановилось на строке %1 файла. Вставить в неё нельзя, пока она не откроется целиком.</translation>
    </message>
    <message>
        <source>No mission is open.</source>
        <translation>Не открыта ни одна миссия.</translation>
    </message>
    <message>
        <source>Delete the figures (%1) with their POLY, POINT, RADIO and EXTRAINFO lines and their tiles?</source>
        <translation>Удалить фигуры (%1) со строками POLY, POINT, RADIO, EXTRAINFO и их тайлами?</translation>
    </message>
    <message>
        <source>Delete the figures</source>
        <translation>Удалить фигуры</translation>
    </message>
    <message>
        <source>Only the tiles</source>
        <translation>Только тайлы</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The picture %1 is not in the game folder: a tile can take its pictures only from there.</source>
        <translation>Изображение %1 лежит не в папке игры: тайл может брать изображения только из неё.</translation>
    </message>
    <message>
        <source>Pictures|*.bmp;*.BMP;*.rle;*.RLE|All files|*</source>
        <translation>Изображения|*.bmp;*.BMP;*.rle;*.RLE|Все файлы|*</translation>
    </message>
    <message>
        <source>Object packages|*.txt;*.TXT|All files|*</source>
        <translation>Пакеты объектов|*.txt;*.TXT|Все файлы|*</translation>
    </message>
    <message>
        <source>Put into the mission: %1 POLY, %2 tiles.</source>
        <translation>В миссию вставлено: POLY %1, тайлов %2.</translation>
    </message>
    <message>
        <source>The object package was not read; the mission is unchanged: %1</source>
        <translation>Пакет объекта не прочитан, миссия не изменилась: %1</translation>
    </message>
    <message>
        <source>Tick &quot;table editing&quot; in the main window to change the mission.</source>
        <translation>Чтобы менять миссию, отметьте «редактировать табло» в главном окне.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Main mode</source>
        <translation>Основной режим</translation>
    </message>
    <message>
        <source>Object extraction</source>
        <translation>Извлечение объектов</translation>
    </message>
    <message>
        <source>Object creating</source>
        <translation>Создание объектов</translation>
    </message>
    <message>
        <source>Map compositing</source>
        <translation>Компоновка карты</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Prt Scr</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Export TILE</source>
        <translation>Экспорт TILE</translation>
    </message>
    <message>
        <source>Save mission</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>table editing</source>
        <translation>редактировать табло</translation>
    </message>
    <message>
        <source>Extract selected</source>
        <translation>Извлечь выделенное</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>autochange of numbers</source>
        <translation>автозамена номеров</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>sh.left</source>
        <translation>сд.влево</translation>
    </message>
    <message>
        <source>sh.up</source>
        <translation>сд.вверх</translation>
    </message>
    <message>
        <source>light</source>
        <translation>яркость</translation>
    </message>
    <message>
        <source>file</source>
        <translation>файл</translation>
    </message>
    <message>
        <source>mirror</source>
        <translation>зеркало</translation>
    </message>
    <message>
        <source>format</source>
        <translation>формат</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Увеличение:</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Целиком</translation>
    </message>
    <message>
        <source>Geometry</source>
        <translation>Геометрия</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Недавние миссии</translation>
    </message>
    <message>
        <source>&amp;Remove missing</source>
        <translation>&amp;Убрать отсутствующие</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>&amp;Очистить список</translation>
    </message>
    <message>
        <source>Re&amp;load</source>
        <translation>&amp;Загрузить заново</translation>
    </message>
    <message>
        <source>&amp;Save mission</source>
        <translation>&amp;Сохранить миссию</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Повторить</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Выделить &amp;все</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Увеличить</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>У&amp;меньшить</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Целиком</translation>
    </message>
    <message>
        <source>&amp;Actual size (1:1)</source>
        <translation>&amp;Натуральный размер (1:1)</translation>
    </message>
    <message>
        <source>&amp;Geometry</source>
        <translation>&amp;Геометрия</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Keyboard shortcuts</source>
        <translation>&amp;Клавиши</translation>
    </message>
    <message>
        <source>&amp;About VeskVOL</source>
        <translation>&amp;О программе VeskVOL</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Карта</translation>
    </message>
    <message>
        <source>Extraction map</source>
        <translation>Карта извлечения</translation>
    </message>
    <message>
        <source>TILE lines</source>
        <translation>Строки TILE</translation>
    </message>
    <message>
        <source>Tile table</source>
        <translation>Таблица тайлов</translation>
    </message>
    <message>
        <source>Figure (POLY)</source>
        <translation>Фигура (POLY)</translation>
    </message>
    <message>
        <source>name</source>
        <translation>имя</translation>
    </message>
    <message>
        <source>&amp;Duplicate</source>
        <translation>&amp;Дублировать</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Вставить</translation>
    </message>
    <message>
        <source>&amp;Add a tile…</source>
        <translation>Добавить &amp;тайл…</translation>
    </message>
    <message>
        <source>&amp;Insert object package…</source>
        <translation>Вставить пакет о&amp;бъекта…</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>&amp;Packages</source>
        <translation>&amp;Пакеты</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Finished.</source>
        <translation>Закончено.</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Object is not selected!</source>
        <translation>Объект не выбран!</translation>
    </message>
    <message>
        <source>Field must be empty. Reload application.</source>
        <translation>Поле должно быть пустым. Перезапустите программу.</translation>
    </message>
    <message>
        <source>Background image is needing.</source>
        <translation>Необходим эскиз.</translation>
    </message>
    <message>
        <source>Name needing!</source>
        <translation>Требуется указать имя!</translation>
    </message>
    <message>
        <source>Add POLY!</source>
        <translation>Добавьте POLY!</translation>
    </message>
    <message>
        <source>background details</source>
        <translation>детали фона</translation>
    </message>
    <message>
        <source>Picture files not copied:</source>
        <translation>Не скопированы файлы изображений:</translation>
    </message>
    <message>
        <source>The text &quot;%1&quot; has characters that a mission file cannot hold (code page 1251); the cell keeps its text.</source>
        <translation>В тексте &quot;%1&quot; есть символы, которых не может быть в файле миссии (кодовая страница 1251); в ячейке остаётся прежний текст.</translation>
    </message>
    <message>
        <source>Loading pictures: %1 of %2</source>
        <translation>Загрузка изображений: %1 из %2</translation>
    </message>
    <message>
        <source>Placing pictures: %1 of %2</source>
        <translation>Размещение изображений: %1 из %2</translation>
    </message>
    <message>
        <source>The mission is saved; the previous file is kept as %1.</source>
        <translation>Миссия сохранена; прежний файл сохранён как %1.</translation>
    </message>
    <message>
        <source>The mission is not saved: row %1 has a cell holding a line break, which the mission file would read differently.</source>
        <translation>Миссия не сохранена: в строке %1 есть ячейка с переводом строки, файл миссии прочёл бы её иначе.</translation>
    </message>
    <message>
        <source>The mission file %1 has been changed by another program since it was opened. Overwrite it with the editor&apos;s version (the version on disk is kept as %2), or reload it and lose the edits?</source>
        <translation>Файл миссии %1 изменён другой программой после открытия. Записать поверх него версию редактора (версия с диска сохранится как %2) или загрузить его заново, потеряв правки?</translation>
    </message>
    <message>
        <source>Overwrite with the editor&apos;s version</source>
        <translation>Записать версию редактора</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>A name may not hold a double quote or a comma: the mission file would read such a line differently.</source>
        <translation>Имя не может содержать кавычку или запятую: файл миссии прочтёт такую строку иначе.</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; has characters that a mission file cannot hold (code page 1251).</source>
        <translation>В имени &quot;%1&quot; есть символы, которых не может быть в файле миссии (кодовая страница 1251).</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; is not taken: its file name cannot stand in a TILE line (a double quote, a comma or a character outside code page 1251).</source>
        <translation>Изображение &quot;%1&quot; не принято: имя его файла не может стоять в строке TILE (кавычка, запятая или символ вне кодовой страницы 1251).</translation>
    </message>
    <message>
        <source>Picture files not read, their tiles are not drawn:</source>
        <translation>Не прочитаны файлы изображений, их тайлы не нарисованы:</translation>
    </message>
    <message>
        <source>The path is longer than 255 bytes, which the snapshot library cannot take:
%1</source>
        <translation>Путь длиннее 255 байт, библиотека снимка его не примет:
%1</translation>
    </message>
    <message>
        <source>Drawing the map: %1 % done</source>
        <translation>Снимок карты: нарисовано %1 %</translation>
    </message>
    <message>
        <source>The table edits of the mission %1 are not saved. Save them?</source>
        <translation>Изменения таблицы миссии %1 не сохранены. Сохранить их?</translation>
    </message>
    <message>
        <source>The map composition is not saved. Save it?</source>
        <translation>Компоновка карты не сохранена. Сохранить её?</translation>
    </message>
    <message>
        <source>The table edits of the mission %1 and the map composition are not saved. Save them?</source>
        <translation>Изменения таблицы миссии %1 и компоновка карты не сохранены. Сохранить их?</translation>
    </message>
    <message>
        <source>Not every object of the project is shown as saved; all their rows are kept (an object without its picture stands as a framed box with its name, one without its place at 0, 0):</source>
        <translation>Не все объекты проекта показаны так, как сохранены; их строки сохранены (объект без изображения показан рамкой с именем, объект без места — в 0, 0):</translation>
    </message>
    <message>
        <source>Row %1 (%2): %3</source>
        <translation>Строка %1 (%2): %3</translation>
    </message>
    <message>
        <source>The project is not saved: row %1 (%2) has a cell holding a line break, which the project file would read differently.</source>
        <translation>Проект не сохранён: в строке %1 (%2) есть ячейка с переводом строки, файл проекта прочёл бы её иначе.</translation>
    </message>
    <message>
        <source>POLY &quot;%1&quot;: line %2, Z %3, h %4</source>
        <translation>POLY &quot;%1&quot;: строка %2, Z %3, h %4</translation>
    </message>
    <message>
        <source>Draw the geometry (POLY outlines)</source>
        <translation>Нарисовать геометрию (POLY)</translation>
    </message>
    <message>
        <source>Keyboard shortcuts:</source>
        <translation>Клавиши:</translation>
    </message>
    <message>
        <source>VeskVOL %1

An editor for the game&apos;s mission files.

Released under the MIT licence (the file LICENSE).
Copyright © 2027 the VeskVOL developers.</source>
        <translation>VeskVOL %1

Редактор файлов миссий игры.

Программа распространяется по лицензии MIT (файл LICENSE).
Copyright © 2027 разработчики VeskVOL.</translation>
    </message>
</context>
<context>
    <name>MissionCheck</name>
    <message>
        <source>corner count</source>
        <translation>число углов</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>sh.left</source>
        <translation>сд.влево</translation>
    </message>
    <message>
        <source>sh.up</source>
        <translation>сд.вверх</translation>
    </message>
    <message>
        <source>light</source>
        <translation>яркость</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: &apos;%2&apos; — не целое число</translation>
    </message>
    <message>
        <source>%1</source>
        <comment>a picture not read; %1: the load&apos;s message</comment>
        <translation>Файл изображения не прочитан: %1</translation>
    </message>
    <message>
        <source>%1</source>
        <comment>the mission not read; %1: the open&apos;s message</comment>
        <translation>Файл миссии не прочитан: %1</translation>
    </message>
    <message>
        <source>The figure&apos;s corner count (%1) differs from its number of POINT lines (%2).</source>
        <translation>Число углов фигуры (%1) не равно числу строк POINT (%2).</translation>
    </message>
    <message>
        <source>The figure has corner count 0 and no RADIO line.</source>
        <translation>У фигуры число углов 0 и нет строки RADIO.</translation>
    </message>
    <message>
        <source>A second POLY statement named &quot;%1&quot; (the first is on line %2).</source>
        <translation>Второй оператор POLY с именем &quot;%1&quot; (первый — в строке %2).</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; holds a comma: the fields after it are read shifted by one.</source>
        <translation>В имени &quot;%1&quot; есть запятая: поля после него читаются со сдвигом.</translation>
    </message>
    <message>
        <source>The file field %1 holds a double quote: is there a blank before its comma?</source>
        <translation>Поле файла %1 содержит кавычку: нет ли пробела перед запятой?</translation>
    </message>
    <message>
        <source>The file field is not between double quotes; it is read as %1.</source>
        <translation>Поле файла не заключено в кавычки; оно читается как %1.</translation>
    </message>
    <message>
        <source>The mirror field %1 has %2 characters, not three.</source>
        <translation>В поле зеркала %1 символов %2, а не три.</translation>
    </message>
    <message>
        <source>The file %1 names no picture kind (BMP or RLE after its first &quot;.&quot;): the tile shows no picture.</source>
        <translation>Файл %1 не называет вид изображения (BMP или RLE после первой точки): у тайла нет изображения.</translation>
    </message>
    <message>
        <source>The picture file %1 holds no pixels: the tile shows nothing.</source>
        <translation>В файле изображения %1 нет пикселей: тайл ничего не показывает.</translation>
    </message>
    <message>
        <source>The tile&apos;s size %1 × %2 is negative: the tile shows nothing.</source>
        <translation>Размер тайла %1 × %2 отрицателен: тайл ничего не показывает.</translation>
    </message>
    <message>
        <source>The tile&apos;s rectangle reaches past the 32-bit range of map coordinates, to x = %1, y = %2: what lies beyond 2147483647 cannot be shown.</source>
        <translation>Прямоугольник тайла выходит за 32-битный диапазон координат карты, до x = %1, y = %2: то, что лежит дальше 2147483647, не может быть показано.</translation>
    </message>
    <message>
        <source>TILE statement before the first POLY statement: the tile belongs to no figure.</source>
        <translation>Оператор TILE до первого оператора POLY: тайл не принадлежит ни одной фигуре.</translation>
    </message>
    <message>
        <source>Byte 0x98 in column %1 is not defined in code page 1251.</source>
        <translation>Байт 0x98 в столбце %1 не определён в кодовой странице 1251.</translation>
    </message>
    <message>
        <source>Byte 26 (end of file) in column %1: the text after it is not read.</source>
        <translation>Байт 26 (конец файла) в столбце %1: текст после него не читается.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>ошибок: %1</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>ошибок: %1</translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation>предупреждений: %1</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>предупреждений: %1</translation>
    </message>
    <message>
        <source>Problems</source>
        <translation>Проблемы</translation>
    </message>
    <message>
        <source> (checking…)</source>
        <translation> (проверка…)</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>error</source>
        <translation>ошибка</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>предупреждение</translation>
    </message>
</context>
<context>
    <name>MissionFiles</name>
    <message>
        <source>The mission %1 changed on disk and was loaded again.</source>
        <translation>Миссия %1 изменилась на диске и загружена заново.</translation>
    </message>
    <message>
        <source>The mission file %1 changed on disk, and the table has unsaved edits.</source>
        <translation>Файл миссии %1 изменился на диске, а в таблице есть несохранённые правки.</translation>
    </message>
    <message>
        <source>Reload and lose the edits</source>
        <translation>Загрузить заново, правки пропадут</translation>
    </message>
    <message>
        <source>Keep mine</source>
        <translation>Оставить мои</translation>
    </message>
    <message>
        <source>Your edits are kept; the file %1 on disk differs from them.</source>
        <translation>Правки оставлены; файл %1 на диске отличается от них.</translation>
    </message>
    <message>
        <source>The mission file %1 is no longer on disk.</source>
        <translation>Файла миссии %1 больше нет на диске.</translation>
    </message>
    <message>
        <source>Tiles redrawn from pictures changed on disk: %1 (%2).</source>
        <translation>Перерисованы тайлы изменённых на диске изображений: %1 (%2).</translation>
    </message>
    <message>
        <source>Pictures changed on disk but were not redrawn: %1</source>
        <translation>Изображения изменились на диске, но не перерисованы: %1</translation>
    </message>
    <message>
        <source>The mission %1 changed on disk but could not be loaded again: %2</source>
        <translation>Миссия %1 изменилась на диске, но не загружена заново: %2</translation>
    </message>
    <message>
        <source>The mission %1 changed on disk but could not be loaded again: line %2: %3</source>
        <translation>Миссия %1 изменилась на диске, но не загружена заново: строка %2: %3</translation>
    </message>
    <message>
        <source>The table of the mission %1 has unsaved edits. Reload the file and lose them?</source>
        <translation>В таблице миссии %1 есть несохранённые правки. Загрузить файл заново, потеряв их?</translation>
    </message>
    <message>
        <source>The mission %1 was loaded again from disk.</source>
        <translation>Миссия %1 загружена заново с диска.</translation>
    </message>
</context>
<context>
    <name>Packages</name>
    <message>
        <source>Packages</source>
        <translation>Пакеты</translation>
    </message>
    <message>
        <source>Filter by name</source>
        <translation>Фильтр по имени</translation>
    </message>
    <message>
        <source>By name</source>
        <translation>По имени</translation>
    </message>
    <message>
        <source>By date</source>
        <translation>По дате</translation>
    </message>
    <message>
        <source>Folder...</source>
        <translation>Папка...</translation>
    </message>
    <message>
        <source>Object folder</source>
        <translation>Папка объектов</translation>
    </message>
    <message>
        <source>Choose the object folder with &quot;Folder...&quot;.</source>
        <translation>Выберите папку объектов кнопкой «Папка...».</translation>
    </message>
    <message>
        <source>%1 × %2, figures: %3, tiles: %4</source>
        <translation>%1 × %2, фигур: %3, тайлов: %4</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Чтение...</translation>
    </message>
    <message>
        <source>The package text&apos;s first line is no header &quot;;X,Y,Z&quot;.</source>
        <translation>Первая строка текста пакета не заголовок «;X,Y,Z».</translation>
    </message>
    <message>
        <source>The package has no picture %1.</source>
        <translation>У пакета нет изображения %1.</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>The editor did not close normally. Its journal of %1 holds unsaved work:
%2</source>
        <translation>Редактор не был закрыт как обычно. Журнал от %1 хранит несохранённую работу:
%2</translation>
    </message>
    <message>
        <source>mission %1: tiles changed: %2, lines changed: %3</source>
        <translation>миссия %1: изменено тайлов %2, строк %3</translation>
    </message>
    <message>
        <source>the mission file changed on disk since: the edits will be restored onto the version they were made on, into a new file %1</source>
        <translation>файл миссии изменился на диске после журнала: правки будут восстановлены на ту версию, к которой они сделаны, в новый файл %1</translation>
    </message>
    <message>
        <source>the mission file %1 no longer exists: its edits cannot be restored</source>
        <translation>файла миссии %1 больше нет: её правки восстановить нельзя</translation>
    </message>
    <message>
        <source>the mission file %1 changed on disk, and the version the edits were made on is nowhere any more: the mission&apos;s edits cannot be restored</source>
        <translation>файл миссии %1 изменился на диске, а версии, к которой сделаны правки, больше нигде нет: правки миссии восстановить нельзя</translation>
    </message>
    <message>
        <source>composition objects: %1</source>
        <translation>компоновка: объектов %1</translation>
    </message>
    <message>
        <source>object creation figures: %1</source>
        <translation>создание объектов: фигур %1</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>не читается: %1</translation>
    </message>
    <message>
        <source>The journal was written by a newer version of the program and cannot be read.</source>
        <translation>Журнал записан более новой версией программы и не может быть прочитан.</translation>
    </message>
    <message>
        <source>Nothing of the journal can be restored.</source>
        <translation>Из журнала ничего нельзя восстановить.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Отбросить</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Restored:
%1</source>
        <translation>Восстановлено:
%1</translation>
    </message>
    <message>
        <source>mission %1: tiles changed: %2, lines changed: %3 (unsaved)</source>
        <translation>миссия %1: тайлов %2, строк %3 (не сохранено)</translation>
    </message>
    <message>
        <source>mission into the new file %1: tiles changed: %2, lines changed: %3 (unsaved)</source>
        <translation>миссия в новом файле %1: тайлов %2, строк %3 (не сохранено)</translation>
    </message>
    <message>
        <source>not restored: %1: %2</source>
        <translation>не восстановлено: %1: %2</translation>
    </message>
    <message>
        <source>The recovery journal cannot be written: %1</source>
        <translation>Журнал восстановления не записывается: %1</translation>
    </message>
    <message>
        <source>mission</source>
        <translation>миссия</translation>
    </message>
    <message>
        <source>composition</source>
        <translation>компоновка</translation>
    </message>
    <message>
        <source>figures</source>
        <translation>фигуры</translation>
    </message>
    <message>
        <source>the journal&apos;s end</source>
        <translation>конец журнала</translation>
    </message>
</context>
</TS>
