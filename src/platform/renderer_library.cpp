#include "platform/renderer_library.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "veskvol_build.h"

namespace vesk {
namespace {

constexpr const char* kLibraryName = "VeskVolBmp";

// Where the library may lie, in the order they are tried: beside the program (a build tree), the
// library folder of the installed tree the program belongs to (wherever that tree was put), then
// the library folder this build installs to.
QStringList LibraryCandidates(const QString& program_folder) {
  const QString name = RendererLibrary::FileName();
  const QDir program(program_folder);
  return {program.filePath(name),
          QDir::cleanPath(program.filePath(QStringLiteral(VESK_LIBRARY_FROM_PROGRAM) + '/' + name)),
          QDir(QStringLiteral(VESK_LIBRARY_FOLDER)).filePath(name)};
}

}  // namespace

QString RendererLibrary::FileName() {
#if defined(_WIN32)
  return QString::fromLatin1(kLibraryName) + QStringLiteral(".dll");
#elif defined(__APPLE__)
  return QStringLiteral("lib") + QString::fromLatin1(kLibraryName) + QStringLiteral(".dylib");
#else
  return QStringLiteral("lib") + QString::fromLatin1(kLibraryName) + QStringLiteral(".so");
#endif
}

std::unique_ptr<RendererLibrary> RendererLibrary::Load(const QString& program_folder,
                                                       QString* reason) {
  auto library = std::make_unique<QLibrary>();
  // The first library found is the one built or installed with the program: one there that does
  // not load is not passed over for another one found further on. Without any, the system's usual
  // search for libraries.
  QString file = QString::fromLatin1(kLibraryName);
  for (const QString& candidate : LibraryCandidates(program_folder)) {
    if (QFileInfo::exists(candidate)) {
      file = candidate;
      break;
    }
  }
  library->setFileName(file);
  if (!library->load()) {
    if (reason) *reason = library->errorString();
    return nullptr;
  }
  return std::unique_ptr<RendererLibrary>(new RendererLibrary(std::move(library)));
}

RendererLibrary::RendererLibrary(std::unique_ptr<QLibrary> library) : library_(std::move(library)) {
  create_ = reinterpret_cast<VeskCreateMapShot>(library_->resolve(VESK_CREATE_MAP_SHOT));
  create_reported_ =
      reinterpret_cast<VeskCreateMapShotReported>(library_->resolve(VESK_CREATE_MAP_SHOT_REPORTED));
}

RendererLibrary::~RendererLibrary() { library_->unload(); }

}  // namespace vesk
