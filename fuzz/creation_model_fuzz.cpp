// The creation window's object read back from bytes (the recovery journal's form): any bytes are
// either refused, leaving the model as it was, or give an object that writes itself back to the
// same bytes, whose handles can be moved, whose steps undo, and whose code is written or refused
// without an error.

#include <QByteArray>
#include <QUndoStack>
#include <string>
#include <variant>
#include <vector>

#include "create/commands/add_figure.h"
#include "create/creation_model.h"
#include "create/object_code.h"
#include "fuzz_input.h"

using vesk::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  vesk::CreationModel model;
  const QByteArray empty = model.Serialise();
  if (!model.Deserialise(bytes)) {
    Check(model.Serialise() == empty, "refused bytes change nothing");
    return 0;
  }
  const QByteArray written = model.Serialise();
  vesk::CreationModel again;
  Check(again.Deserialise(written), "what it writes it reads");
  Check(again.Serialise() == written, "and writes the same again");

  const auto code = vesk::WriteObjectCode(model);
  if (const auto* lines = std::get_if<std::vector<std::string>>(&code)) {
    Check(!lines->empty() && lines->front() == ";0,0,0", "the package header first");
    Check(model.SketchLoaded() && model.ReferenceFigure() >= 0, "code only over a sketch");
  }
  for (int f = 0; f < model.FigureCount(); ++f) {
    const std::vector<QPoint> handles = model.FigureAt(f).handles;
    for (int n = 0; n < static_cast<int>(handles.size()); ++n) {
      model.MoveHandle(f, n, handles[static_cast<size_t>(n)] + QPoint(1, -1));
    }
  }
  model.UndoStack()->push(
      new vesk::AddFigure(model, vesk::NewFigure(vesk::FigureKind::kOrdinary, "A")));
  model.UndoStack()->undo();
  Check(model.FigureCount() == again.FigureCount(), "an undone figure is gone");
  return 0;
}
