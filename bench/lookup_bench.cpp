// Looking up picture names that differ from the files on disk in letter case: 4,000 names against
// a folder of 5,000 files, as a load of a mission written on a case-insensitive system does. With
// the folder's listing read once for the action, each name is a hash lookup; FindInFolder without
// a listing lists and compares the whole folder for every such name (shown on 400 names).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "platform/file_lookup.h"

namespace vesk::bench {
namespace {

constexpr int kFiles = 5000;
constexpr int kNames = 4000;

// The folder of 5,000 files P0000.BMP ... (empty files will do: only names are looked up).
QString GameFolder() {
  const QString folder = QStringLiteral(VESK_BENCH_DATA "/lookup5000");
  if (QDir(folder).entryList(QDir::Files).size() != kFiles) {
    QDir().mkpath(folder);
    for (int i = 0; i < kFiles; ++i) {
      QFile file(folder + QStringLiteral("/P%1.BMP").arg(i, 4, 10, QChar('0')));
      if (!file.open(QIODevice::WriteOnly)) std::abort();
    }
  }
  return folder;
}

std::string Name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "p%04d.bmp", i);  // every letter in the other case
  return name;
}

void BM_CaseVariantsWithListing(benchmark::State& state) {
  const QString folder = GameFolder();
  for (auto _ : state) {
    FolderListings listings;
    for (int i = 0; i < kNames; ++i) {
      if (!FindInFolder(folder, std::string_view(Name(i)), listings)) std::abort();
    }
  }
  state.SetItemsProcessed(state.iterations() * kNames);
}

void BM_CaseVariantsEachListingItsFolder(benchmark::State& state) {
  const QString folder = GameFolder();
  constexpr int kFew = kNames / 10;
  for (auto _ : state) {
    for (int i = 0; i < kFew; ++i) {
      if (!FindInFolder(folder, std::string_view(Name(i)))) std::abort();
    }
  }
  state.SetItemsProcessed(state.iterations() * kFew);
}

void RegisterAll() {
  benchmark::RegisterBenchmark("CaseVariants/4000of5000/listed_once", BM_CaseVariantsWithListing)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CaseVariants/400of5000/listed_per_name",
                               BM_CaseVariantsEachListingItsFolder)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace vesk::bench

int main(int argc, char** argv) {
  return vesk::bench::RunBenchmarks(argc, argv, vesk::bench::RegisterAll);
}
