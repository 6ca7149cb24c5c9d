/*
 * Turns a file name with any letter case and either kind of separator into the path of an existing
 * file below a given folder. The public overloads all lead to one walk, which starts at the
 * folder's canonical path, replaces each part of the name by the entry's real spelling, and tests
 * at the end, with links resolved, that the result is still inside. The walk asks the disk at each
 * step, or a FolderListings that keeps listings and canonical paths. Those are not renewed, so an
 * entry made in a folder already listed is found only after Add.
 */
#include "platform/file_lookup.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/large_pages.h"
#include "platform/native_files.h"

namespace vesk {
namespace {

// The separator at the end of the prefix keeps neighbours out: "/data/map2/a.bmp" is not inside
// "/data/map", though the bare text matches. The folder itself does not count as inside.
bool IsInside(const QString& canonical_folder, const QString& canonical_path) {
  if (canonical_path == canonical_folder) return false;
  QString prefix = canonical_folder.endsWith('/') ? canonical_folder : canonical_folder + '/';
  return canonical_path.startsWith(prefix);
}

bool HoldsNul(const QString& name) { return name.contains(QChar(0)); }

// The entries of a folder sorted by name without regard to letter case, those that differ only in
// case in the system's order, as Qt's listings sort them.
QStringList SortedEntries(const QString& folder) {
  const QStringList names = FolderEntryNames(folder);
  std::vector<std::pair<QString, qsizetype>> keys;
  keys.reserve(static_cast<size_t>(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i) keys.emplace_back(names[i].toLower(), i);
  // Only the lowered names are compared; being stable, the sort leaves "A.bmp" and "a.bmp" in the
  // order they were listed.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList sorted;
  sorted.reserve(names.size());
  for (const auto& key : keys) sorted.push_back(names[key.second]);
  return sorted;
}

// The entry of `folder` named `part`, listing the folder only when the exact name is not there.
QString FindEntryOnce(const QString& folder, const QString& part) {
  if (EntryExists(folder + '/' + part)) return part;
  for (const QString& entry : SortedEntries(folder)) {
    if (entry.compare(part, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}

std::optional<QString> Find(const QString& folder, const QString& name, FolderListings* listings) {
  if (folder.isEmpty() || name.isEmpty() || HoldsNul(name) || HoldsNul(folder)) {
    return std::nullopt;
  }
  QString normal = name;
  normal.replace('\\', '/');
  // Tested after the separators are made equal, so "\a.bmp" is refused like "/a.bmp", and
  // "C:a.bmp" for its colon.
  if (normal.startsWith('/') || (normal.size() >= 2 && normal[1] == ':')) return std::nullopt;
  const QStringList parts = normal.split('/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  const QString root =
      listings != nullptr ? listings->CanonicalFolder(folder) : CanonicalPathOf(folder);
  if (root.isEmpty()) return std::nullopt;

  QString current = root;
  QString entry;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    // Refused wherever it stands, even in "a/../b", which would end inside the folder.
    if (part == QLatin1String(".") || part == QLatin1String("..")) return std::nullopt;
    // The entry joins the path one round late, so that after the loop `current` is the last folder
    // and `entry` the file's own name, as CanonicalEntryPath takes them.
    if (i > 0) current += '/' + entry;
    entry = listings != nullptr ? listings->Find(current, part) : FindEntryOnce(current, part);
    if (entry.isEmpty()) return std::nullopt;
  }
  // One test at the end covers links met anywhere on the way, since the canonical path has them
  // all resolved.
  const QString canonical = CanonicalEntryPath(current, entry, listings);
  if (canonical.isEmpty() || !IsInside(root, canonical) || !IsFilePath(canonical)) {
    return std::nullopt;
  }
  // Below the root, links keep their own names in the result; the resolved path serves only the
  // tests.
  return current + '/' + entry;
}

}  // namespace

QString FolderListings::Find(const QString& folder, const QString& part) {
  const Listing& listing = ListingOf(folder);
  if (listing.exact.contains(part)) return part;
  return listing.folded.value(part.toCaseFolded());
}

// A folder not listed yet is left alone: a listing begun here would hold this one entry and pass
// for complete. `folder` must be spelled as in the lookups, since the path's text is the key.
void FolderListings::Add(const QString& folder, const QString& entry) {
  const auto it = folders_.find(folder);
  if (it == folders_.end()) return;
  it->exact.insert(entry);
  if (!it->folded.contains(entry.toCaseFolded())) it->folded.insert(entry.toCaseFolded(), entry);
}

QString FolderListings::CanonicalFolder(const QString& folder) {
  auto it = canonical_.constFind(folder);
  if (it == canonical_.constEnd()) {
    // An empty result is kept too, so a folder missing at the first question stays missing for
    // this object.
    it = canonical_.insert(folder, CanonicalPathOf(folder));
  }
  return *it;
}

// Does not test that a plain entry exists; the caller must have found it first.
QString CanonicalEntryPath(const QString& folder, const QString& entry, FolderListings* listings) {
  const QString path = folder + '/' + entry;
  if (IsLinkPath(path)) return CanonicalPathOf(path);
  const QString canonical_folder =
      listings != nullptr ? listings->CanonicalFolder(folder) : CanonicalPathOf(folder);
  if (canonical_folder.isEmpty()) return {};
  return canonical_folder + '/' + entry;
}

const FolderListings::Listing& FolderListings::ListingOf(const QString& folder) {
  auto it = folders_.find(folder);
  if (it != folders_.end()) return *it;
  Listing listing;
  // The same entries and order as a lookup without listings: sorted by name, ignoring case.
  const QStringList names = SortedEntries(folder);
  listing.exact.reserve(names.size());
  listing.folded.reserve(names.size());
  for (const QString& name : names) {
    listing.exact.insert(name);
    const QString key = name.toCaseFolded();
    // The first name in sorted order wins, which gives the same answer as the scan in
    // FindEntryOnce.
    if (!listing.folded.contains(key)) listing.folded.insert(key, name);
  }
  // The reference points into the hash and is good only until the next folder is inserted.
  return *folders_.insert(folder, std::move(listing));
}

std::optional<QString> FindInFolder(const QString& folder, const QString& name) {
  return Find(folder, name, nullptr);
}

std::optional<QString> FindInFolder(const QString& folder, const QString& name,
                                    FolderListings& listings) {
  return Find(folder, name, &listings);
}

std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes) {
  return Find(folder, DecodeCp1251(name_bytes), nullptr);
}

std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes,
                                    FolderListings& listings) {
  return Find(folder, DecodeCp1251(name_bytes), &listings);
}

QString JoinForDisplay(const QString& folder, std::string_view name_bytes) {
  // The name's "\" is replaced first because toNativeSeparators leaves it as it is where "/" is
  // the native separator.
  return QDir::toNativeSeparators(folder + '/' + DecodeCp1251(name_bytes).replace('\\', '/'));
}

}  // namespace vesk
