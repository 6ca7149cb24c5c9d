// The renderer library VeskVolBmp: the snapshot of core behind the plain C entry points that the
// program and veskvol-tool load at run time.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <exception>
#include <new>

#include "imagery/map_snapshot.h"
#include "map_shot_api/map_shot_api.h"
#include "platform/errors.h"
#include "platform/file_access.h"

#if defined(_WIN32)
#define VESK_EXPORT __declspec(dllexport)
#else
#define VESK_EXPORT __attribute__((visibility("default")))
#endif

namespace {

QString PathOf(const unsigned char* text) {
  if (!text) return {};
  // Bytes that are no UTF-8 stay as they were given, so the picture goes to the file named.
  return vesk::DecodeNativePath(QByteArray(reinterpret_cast<const char*>(text + 1), text[0]));
}

void ReportFailure(const VeskMapShotReport* report, const QString& text) {
  if (!report || !report->failed) return;
  const QByteArray utf8 = text.toUtf8();
  report->failed(report->context, utf8.constData(), static_cast<int32_t>(utf8.size()));
}

// Nothing may leave the library as an exception: the caller is C. The library leaves its host's
// process as it found it: no setting of the host's memory allocator is changed and nothing of the
// host's heap is advised or trimmed (the programs do such tuning at their own start, and the
// editor gives the freed memory back after the call).
int32_t MakeMapShot(const unsigned char* mission, const unsigned char* game_folder,
                    const unsigned char* output, const VeskMapShotReport* report) {
  try {
    vesk::SnapshotOptions options;
    if (report && report->progress) {
      options.progress = [report](int done, int total) {
        report->progress(report->context, done, total);
      };
    }
    const vesk::SnapshotOutcome outcome =
        vesk::WriteMapSnapshot(PathOf(mission), PathOf(game_folder), PathOf(output), options);
    if (report && report->skipped) {
      for (const std::string& name : outcome.skipped_files) {
        report->skipped(report->context, name.data(), static_cast<int32_t>(name.size()));
      }
    }
    return 0;
  } catch (const vesk::Error& error) {
    ReportFailure(report, error.Text());
  } catch (const std::bad_alloc&) {
    ReportFailure(report, QStringLiteral("Out of memory"));
  } catch (const std::exception& error) {
    ReportFailure(report, QString::fromUtf8(error.what()));
  } catch (...) {
    ReportFailure(report, QStringLiteral("The snapshot failed."));
  }
  return 1;
}

}  // namespace

extern "C" {

VESK_EXPORT void CreateMapShot(const unsigned char* mission, const unsigned char* game_folder,
                               const unsigned char* output, int32_t /*reserved*/) {
  MakeMapShot(mission, game_folder, output, nullptr);
}

VESK_EXPORT int32_t CreateMapShotReported(const unsigned char* mission,
                                          const unsigned char* game_folder,
                                          const unsigned char* output, int32_t /*reserved*/,
                                          const VeskMapShotReport* report) {
  return MakeMapShot(mission, game_folder, output, report);
}

}  // extern "C"
