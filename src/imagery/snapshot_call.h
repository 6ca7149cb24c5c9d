#pragma once

// The snapshot as the program and veskvol-tool ask the renderer library for it: the output path
// rule, the library's length-prefixed strings and the call itself.

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/renderer_library.h"

namespace vesk {

// The picture's path for a name chosen by the user: ".bmp" is added unless the name's last four
// characters, compared in lower case, are ".bmp" ("map" -> "map.bmp", "Map.BMP" stays,
// "map.bmp.txt" -> "map.bmp.txt.bmp").
QString SnapshotOutputPath(const QString& chosen);

// The longest path the library takes, in bytes of the system's file-name encoding.
inline constexpr int kMaxRendererPathBytes = 255;

using RendererString = std::array<unsigned char, VESK_MAP_SHOT_STRING_BYTES>;

// The path as a length-prefixed string: a length byte and the path's bytes in the system's
// file-name encoding. Nothing when the path is longer than kMaxRendererPathBytes bytes: cut
// short, it would name another file.
std::optional<RendererString> RendererPathString(const QString& path);

// What the library said it did.
struct RendererOutcome {
  // False when the library has only CreateMapShot, which tells nothing: the caller finds out by
  // looking for the picture.
  bool reported = false;
  bool failed = false;
  QString failure;  // why it failed
  std::vector<std::string>
      skipped;  // the picture files it could not read, as the mission names them
};

// Has the library draw the snapshot: through CreateMapShotReported when it exports it, else
// through CreateMapShot. Every path must fit (RendererPathString); the fourth argument is 0.
// `progress` hears `done` of `total` parts while the library works, on this thread.
RendererOutcome CallRenderer(const RendererLibrary& library, const QString& mission,
                             const QString& game_folder, const QString& output,
                             const std::function<void(int done, int total)>& progress = {});

}  // namespace vesk
