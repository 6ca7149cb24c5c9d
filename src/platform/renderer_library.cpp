#include "platform/renderer_library.h"

#include <QDir>
#include <QFileInfo>

namespace vesk {
namespace {

constexpr const char* kLibraryName = "VeskVolBmp";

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
  const QString beside = QDir(program_folder).filePath(FileName());
  // Beside the program first: the library built and installed with it. A library there that does
  // not load is not passed over for another one found elsewhere.
  library->setFileName(QFileInfo::exists(beside) ? beside : QString::fromLatin1(kLibraryName));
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
