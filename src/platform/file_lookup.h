#pragma once

// Finding the files a mission names: case-insensitive lookup inside a folder.

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <string_view>

namespace vesk {

// The entries of folders, each folder listed once: one action (a load, a refresh, an extraction, a
// snapshot) that looks up many names lists every folder it passes through once, and each name is
// then a hash lookup, not a listing and sorting of the whole folder. It assumes the folders do not
// change while it is in use, except through Add().
class FolderListings {
 public:
  // The entry of `folder` named `part`: `part` itself when the folder holds that exact name (a link
  // counts even when it points nowhere), else the first entry in the folder's order by name
  // (ignoring letter case) that matches without regard to letter case; empty when there is none.
  QString Find(const QString& folder, const QString& part);
  // Records an entry made in `folder` since it was listed.
  void Add(const QString& folder, const QString& entry);
  // The canonical path of an existing folder (links and "." resolved), worked out once; empty when
  // it does not exist.
  QString CanonicalFolder(const QString& folder);
  // True until anything has been listed or worked out.
  bool Empty() const { return folders_.isEmpty() && canonical_.isEmpty(); }

 private:
  struct Listing {
    QSet<QString> exact;
    QHash<QString, QString> folded;  // case-folded name -> the first entry of that name
  };
  const Listing& ListingOf(const QString& folder);

  QHash<QString, Listing> folders_;
  QHash<QString, QString> canonical_;
};

// The canonical path of the existing entry `entry` of `folder`. Only a link is resolved on the
// disk; any other entry's path is its folder's canonical path and its name, the folder's taken from
// `listings` when given.
QString CanonicalEntryPath(const QString& folder, const QString& entry, FolderListings* listings);

// Finds a file named by a mission (bytes in code page 1251) inside `folder`. The game's files come
// from a case-insensitive system: every part of the name matches without regard to letter case, and
// "\" separates folders as "/" does. A name that would leave the folder (an absolute name, "..", or
// a link that points outside) or holds a NUL character is never found. Returns the real path, or
// nothing. With `listings`, the folders on the way are listed through it (once per action).
std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes);
std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes,
                                    FolderListings& listings);

// Same for a name already decoded.
std::optional<QString> FindInFolder(const QString& folder, const QString& name);
std::optional<QString> FindInFolder(const QString& folder, const QString& name,
                                    FolderListings& listings);

// The path a missing file would have, shown in error texts: folder and name joined, every
// separator ("\" in the mission's name too) this platform's own.
QString JoinForDisplay(const QString& folder, std::string_view name_bytes);

}  // namespace vesk
