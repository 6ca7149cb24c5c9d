#include "imagery/snapshot_call.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

#include "platform/file_access.h"
#include "platform/large_pages.h"

namespace vesk {
namespace {

// Where the library's reports go while it runs.
struct Listener {
  RendererOutcome* outcome;
  const std::function<void(int, int)>* progress;
};

void OnProgress(void* context, int32_t done, int32_t total) {
  const auto* listener = static_cast<Listener*>(context);
  if (*listener->progress) (*listener->progress)(done, total);
}

void OnSkipped(void* context, const char* name, int32_t length) {
  static_cast<Listener*>(context)->outcome->skipped.emplace_back(name, static_cast<size_t>(length));
}

void OnFailed(void* context, const char* text, int32_t length) {
  static_cast<Listener*>(context)->outcome->failure = QString::fromUtf8(text, length);
}

RendererString Fitting(const QString& path) {
  const std::optional<RendererString> text = RendererPathString(path);
  if (!text) throw std::length_error("renderer path too long");
  return *text;
}

}  // namespace

QString SnapshotOutputPath(const QString& chosen) {
  if (chosen.right(4).toLower() == QLatin1String(".bmp")) return chosen;
  return chosen + QStringLiteral(".bmp");
}

std::optional<RendererString> RendererPathString(const QString& path) {
  // The path's own bytes, also where they are no UTF-8.
  const QByteArray bytes = NativePathBytes(path);
  if (bytes.size() > kMaxRendererPathBytes) return std::nullopt;
  RendererString text{};
  text[0] = static_cast<unsigned char>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), text.begin() + 1);
  return text;
}

RendererOutcome CallRenderer(const RendererLibrary& library, const QString& mission,
                             const QString& game_folder, const QString& output,
                             const std::function<void(int done, int total)>& progress) {
  const RendererString mission_text = Fitting(mission);
  const RendererString game_text = Fitting(game_folder);
  const RendererString output_text = Fitting(output);
  RendererOutcome outcome;
  if (VeskCreateMapShotReported create = library.CreateMapShotReported()) {
    Listener listener{&outcome, &progress};
    const VeskMapShotReport report{&listener, &OnProgress, &OnSkipped, &OnFailed};
    outcome.reported = true;
    outcome.failed =
        create(mission_text.data(), game_text.data(), output_text.data(), 0, &report) != 0;
    if (outcome.failed && outcome.failure.isEmpty()) {
      outcome.failure = QStringLiteral("The renderer library could not make the snapshot.");
    }
  } else if (VeskCreateMapShot create = library.CreateMapShot()) {
    create(mission_text.data(), game_text.data(), output_text.data(), 0);
  }
  // The snapshot freed what it made, some hundred megabytes in small blocks on this program's heap,
  // which the C library keeps and gives back to the system only from the top of its heaps: the
  // editor would stay that much larger for the rest of its run. The program, not the library,
  // hands the free pages back.
  GiveFreeHeapBack();
  return outcome;
}

}  // namespace vesk
