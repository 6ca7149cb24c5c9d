#pragma once

// The interface's translations, made with Qt's tools. The texts are written in English in the
// sources (marked with QT_TRANSLATE_NOOP, context and English text) and every other language is a
// catalogue: translations/veskvol_<code>.ts, edited with Qt Linguist and compiled by lrelease into
// the program's resources. A language without a catalogue speaks English.

#include <QString>
#include <memory>

class QTranslator;

namespace vesk {

enum class Language { kEnglish = 0, kRussian = 1 };

// The text `source` (English, as written in the sources) of `context` in `language`, or `source`
// itself where the language's catalogue has no translation of it. `disambiguation` tells apart
// two uses of one English text that other languages say differently. Safe on any thread.
QString Translate(Language language, const char* context, const char* source,
                  const char* disambiguation = nullptr);

// Replaces the catalogue of `language` (English has none of its own): a catalogue a translator
// made, loaded from a .qm file, or a test's. nullptr gives the language its own catalogue back.
void SetCatalogue(Language language, std::unique_ptr<QTranslator> catalogue);

// Makes the catalogue of `language` the application's translator, in place of the one installed
// before, so that tr() anywhere and Qt's LanguageChange follow the language chosen.
void InstallCatalogue(Language language);

// Counts the catalogues set: what was translated under an older count may be stale.
int CatalogueGeneration();

}  // namespace vesk
