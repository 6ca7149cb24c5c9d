/*
 * Looks up interface texts per language and keeps the application's installed translator in step.
 * Catalogues are loaded on first need into one shared set guarded by a reader-writer lock, so
 * lookups can run side by side. SetCatalogue swaps a catalogue and raises the generation number;
 * InstallCatalogue makes one the application's.
 */
#include "shared/translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <array>
#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace vesk {
namespace {

constexpr int kLanguageCount = 2;
// The compiled catalogues in the resources, by language; English is the sources' own language.
constexpr std::array<const char*, kLanguageCount> kCatalogueNames = {nullptr, "veskvol_ru"};
constexpr const char* kCatalogueFolder = ":/translations";

struct Catalogues {
  std::shared_mutex mutex;
  std::array<std::unique_ptr<QTranslator>, kLanguageCount> set;
  std::array<bool, kLanguageCount> loaded = {};
  int installed_language = -1;       // the language InstallCatalogue made the application's
  QTranslator* installed = nullptr;  // its catalogue, when it has one
};

Catalogues& TheCatalogues() {
  static Catalogues catalogues;
  return catalogues;
}

std::atomic<int> generation{0};

int IndexOf(Language language) { return language == Language::kRussian ? 1 : 0; }

// Loads the language's own catalogue the first time it is needed.
void EnsureLoaded(Catalogues& catalogues, int index) {
  {
    // The shared lock serves the usual case. Two threads may both find the catalogue not loaded,
    // hence the second check under the exclusive lock.
    std::shared_lock read(catalogues.mutex);
    if (catalogues.loaded[index]) return;
  }
  std::unique_lock write(catalogues.mutex);
  if (catalogues.loaded[index]) return;
  // Marked before loading, so a failed load is not tried again at every lookup; texts then fall
  // back to the source.
  catalogues.loaded[index] = true;
  if (!kCatalogueNames[index]) return;
  auto catalogue = std::make_unique<QTranslator>();
  if (catalogue->load(QString::fromLatin1(kCatalogueNames[index]),
                      QString::fromLatin1(kCatalogueFolder))) {
    catalogues.set[index] = std::move(catalogue);
  }
}

}  // namespace

QString Translate(Language language, const char* context, const char* source,
                  const char* disambiguation) {
  Catalogues& catalogues = TheCatalogues();
  const int index = IndexOf(language);
  EnsureLoaded(catalogues, index);
  // Held during the lookup, so SetCatalogue cannot take the catalogue away meanwhile.
  std::shared_lock read(catalogues.mutex);
  if (const QTranslator* catalogue = catalogues.set[index].get()) {
    QString text = catalogue->translate(context, source, disambiguation);
    if (!text.isEmpty()) return text;
  }
  return QString::fromUtf8(source);
}

void SetCatalogue(Language language, std::unique_ptr<QTranslator> catalogue) {
  Catalogues& catalogues = TheCatalogues();
  const int index = IndexOf(language);
  // Keeps the old catalogue alive until InstallCatalogue has removed it from the application.
  std::unique_ptr<QTranslator> replaced;
  bool installed_language = false;
  {
    std::unique_lock write(catalogues.mutex);
    installed_language = catalogues.installed_language == index;
    replaced = std::move(catalogues.set[index]);
    catalogues.set[index] = std::move(catalogue);
    // Passing null clears the mark, so the next use loads the compiled catalogue again.
    catalogues.loaded[index] = catalogues.set[index] != nullptr;
  }
  ++generation;
  // The language installed takes its new catalogue at once.
  if (installed_language) InstallCatalogue(language);
}

void InstallCatalogue(Language language) {
  Catalogues& catalogues = TheCatalogues();
  const int index = IndexOf(language);
  EnsureLoaded(catalogues, index);
  QTranslator* wanted = nullptr;
  QTranslator* installed = nullptr;
  {
    std::unique_lock write(catalogues.mutex);
    wanted = catalogues.set[index].get();
    installed = catalogues.installed;
    catalogues.installed = wanted;
    catalogues.installed_language = index;
  }
  if (wanted == installed) return;
  // Both send LanguageChange to every window.
  if (installed) QCoreApplication::removeTranslator(installed);
  if (wanted) QCoreApplication::installTranslator(wanted);
}

int CatalogueGeneration() { return generation.load(); }

}  // namespace vesk
