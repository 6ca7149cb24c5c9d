/*
 * Swaps the application's translator for Qt's own texts, holding it in a function-local static
 * because Qt does not take ownership of an installed translator.
 */
#include "widgets/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace vesk {

bool UseQtTranslation(bool russian) {
  static std::unique_ptr<QTranslator> translator;
  // The old translator goes first, so a failed load leaves neither in place.
  if (translator) {
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
  }
  if (!russian) return true;
  auto loaded = std::make_unique<QTranslator>();
  // Debian's qt6-translations-l10n puts qtbase_ru.qm into Qt's translations folder.
  if (!loaded->load(QStringLiteral("qtbase_ru"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  QCoreApplication::installTranslator(loaded.get());
  translator = std::move(loaded);
  return true;
}

}  // namespace vesk
