#pragma once

// Loading the renderer library VeskVolBmp, which draws a mission's map into a BMP file. It is
// loaded for one snapshot and released right after.

#include <QLibrary>
#include <QString>
#include <memory>

#include "map_shot_api/map_shot_api.h"

namespace vesk {

class RendererLibrary {
 public:
  // The library's file on this system: "libVeskVolBmp.so" here, "VeskVolBmp.dll" on Windows.
  static QString FileName();

  // Loads the library from `program_folder` (the executable's folder) when it lies there, else
  // from the installed library folder (lib/<multiarch>/veskvol beside the program's bin folder, or
  // the one this build installs to), else through the system's usual search for libraries. Null
  // when neither gives a loadable library; `reason`, when given, then gets the system's text.
  static std::unique_ptr<RendererLibrary> Load(const QString& program_folder,
                                               QString* reason = nullptr);

  // Releases the library.
  ~RendererLibrary();
  RendererLibrary(const RendererLibrary&) = delete;
  RendererLibrary& operator=(const RendererLibrary&) = delete;

  // The entry points, or null where the library does not export them.
  VeskCreateMapShot CreateMapShot() const { return create_; }
  VeskCreateMapShotReported CreateMapShotReported() const { return create_reported_; }
  bool HasEntryPoint() const { return create_ || create_reported_; }

  // The file the library was loaded from.
  QString Path() const { return library_->fileName(); }

 private:
  explicit RendererLibrary(std::unique_ptr<QLibrary> library);

  std::unique_ptr<QLibrary> library_;
  VeskCreateMapShot create_ = nullptr;
  VeskCreateMapShotReported create_reported_ = nullptr;
};

}  // namespace vesk
