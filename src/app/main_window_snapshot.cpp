// The main window's snapshot: the renderer library draws the whole map of the opened mission into
// a BMP file that the user names, and the picture becomes the compositing window's background.

#include <QAction>

#include "app/main_window.h"
#include "compose/compose_window.h"
#include "geometry/geometry_bmp.h"
#include "imagery/snapshot_call.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/renderer_library.h"
#include "widgets/busy_cursor.h"
#include "widgets/dialogs.h"
#include "widgets/progress.h"

namespace vesk {

void MainWindow::TakeSnapshot() {
  const QString game_folder = settings_.Folder(kGameFolder);
  if (doc_.path.isEmpty() || game_folder.isEmpty()) return;

  // The library is held for this snapshot only; leaving this function releases it, also on an
  // error.
  const std::unique_ptr<RendererLibrary> library =
      RendererLibrary::Load(environment_.program_folder);
  if (!library) {
    dialogs_.Message(this, MissingLibraryMessage());
    return;
  }
  if (!library->HasEntryPoint()) return;
  // A path the library cannot take whole would reach it cut short, naming another file.
  const auto refused = [this](const QString& path) {
    if (RendererPathString(path)) return false;
    dialogs_.Message(this, messages_.path_too_long.arg(path));
    return true;
  };
  if (refused(doc_.path) || refused(game_folder)) return;

  FileRequest request;
  request.start_folder = settings_.Folder(kSnapshotFolder);
  // The outlines go over the picture when the user leaves this ticked; it starts as the maps show
  // them.
  bool with_geometry = show_geometry_action_->isChecked();
  request.option_text = messages_.snapshot_geometry;
  request.option = &with_geometry;
  const std::optional<QString> chosen = dialogs_.SavePicture(this, request);
  if (!chosen) return;

  BusyCursor busy;
  settings_.SetFolder(kSnapshotFolder, FolderOfFile(*chosen));
  const QString output = SnapshotOutputPath(*chosen);
  if (refused(output)) return;
  RendererOutcome outcome;
  {
    Progress progress(this, 1000);
    outcome = CallRenderer(*library, doc_.path, game_folder, output, [&](int done, int total) {
      progress.Step(static_cast<int>(int64_t{1000} * done / std::max(total, 1)), [&] {
        return messages_.drawing_map.arg(int64_t{100} * done / std::max(total, 1));
      });
    });
  }
  if (outcome.failed) throw Error(ErrorKind::kFileCreate, outcome.failure);
  if (with_geometry) DrawGeometryOverBmp(output, Geometry());
  // The picture becomes the compositing background; one that cannot be read there ends the
  // snapshot with the error box and the former background stays.
  if (compose_window_) compose_window_->LoadBackground(output, /*from_snapshot=*/true);
  dialogs_.Message(this, FinishedText(messages_.files_not_drawn, outcome.skipped));
}

}  // namespace vesk
