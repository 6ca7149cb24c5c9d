/*
 * Checks the model behind the object being made: figures with their handles and attached items, a
 * sketch, a scale and an undo stack. Moving a handle recomputes the figure's numbers, and the
 * model sends a signal with the indexes touched. Commands change the model through the undo stack,
 * where drags are recorded after the model has followed them. Serialise gives the whole object as
 * bytes, which the tests use as the measure of equality around a step, and Deserialise takes it
 * back or refuses and changes nothing. The object code is written from the same model.
 */
#include "create/creation_model.h"

#include <gtest/gtest.h>

#include <QUndoStack>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "create/commands/add_explosion_area.h"
#include "create/commands/add_figure.h"
#include "create/commands/attach_picture.h"
#include "create/commands/change_elevation.h"
#include "create/commands/change_height.h"
#include "create/commands/change_phase.h"
#include "create/commands/change_point_count.h"
#include "create/commands/change_radius.h"
#include "create/commands/change_shape.h"
#include "create/commands/move_item.h"
#include "create/commands/move_point.h"
#include "create/commands/move_sketch.h"
#include "create/commands/rename_figure.h"
#include "create/commands/replace_picture.h"
#include "create/commands/undo_transaction.h"
#include "create/object_code.h"
#include "test_support.h"

namespace vesk {
namespace {

QImage Picture(QSize size, QRgb colour) {
  // A new QImage has undefined pixels, so it is filled before pictures are compared.
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

// Every signal of a model, one line each with its payload.
class SignalLog {
 public:
  // The handlers capture this and have no receiver to disconnect them, so the log must stay in
  // place for as long as the model sends signals.
  explicit SignalLog(CreationModel& model) {
    // Makes the handlers for signals that carry a figure and an item index. The inner lambda keeps
    // its own copies of this and the name pointer, so it may outlive fk.
    const auto fk = [this](const char* name) {
      return [this, name](int f, int k) { Add(name, {f, k}); };
    };
    QObject::connect(&model, &CreationModel::FigureAdded,
                     [this](int f) { Add("FigureAdded", {f}); });
    QObject::connect(&model, &CreationModel::FigureRemoved,
                     [this](int f) { Add("FigureRemoved", {f}); });
    QObject::connect(&model, &CreationModel::FigureChanged,
                     [this](int f) { Add("FigureChanged", {f}); });
    QObject::connect(&model, &CreationModel::HandleMoved,
                     [this](int f, int n, QPoint at, const std::vector<int>& rows) {
                       // The rows follow the four fixed numbers, so "HandleMoved 1 2 148 113 1" is
                       // figure 1, handle 2, the point 148,113 and row 1.
                       std::vector<int> values = {f, n, at.x(), at.y()};
                       values.insert(values.end(), rows.begin(), rows.end());
                       Add("HandleMoved", values);
                     });
    QObject::connect(&model, &CreationModel::ItemAttached, fk("ItemAttached"));
    QObject::connect(&model, &CreationModel::ItemDetached, fk("ItemDetached"));
    QObject::connect(&model, &CreationModel::ItemMoved, [this](int f, int k, QPoint at) {
      Add("ItemMoved", {f, k, at.x(), at.y()});
    });
    QObject::connect(&model, &CreationModel::PictureReplaced, fk("PictureReplaced"));
    QObject::connect(&model, &CreationModel::PhaseChanged, fk("PhaseChanged"));
    QObject::connect(&model, &CreationModel::SeeThroughChanged, fk("SeeThroughChanged"));
    QObject::connect(&model, &CreationModel::SketchChanged, [this] { Add("SketchChanged", {}); });
    QObject::connect(&model, &CreationModel::SketchMoved, [this](QPoint at) {
      Add("SketchMoved", {at.x(), at.y()});
    });
    QObject::connect(&model, &CreationModel::ScaleChanged,
                     [this](int32_t scale) { Add("ScaleChanged", {scale}); });
    QObject::connect(&model, &CreationModel::Replaced, [this] { Add("Replaced", {}); });
  }
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  void Add(const char* name, const std::vector<int>& values) {
    std::string line = name;
    for (int value : values) line += ' ' + std::to_string(value);
    lines_.push_back(line);
  }
  std::vector<std::string> lines_;
};

// Gives a figure its base handle and one more per corner, on a diagonal in steps of eight. With
// the base at 8,8 handle 2 lies at 8 + 2 * 8 = 24 in both directions. The list is one longer than
// the corner count.
Figure WithHandles(Figure figure, QPoint base) {
  figure.handles.push_back(base);
  for (int n = 1; n <= figure.PointCount(); ++n) figure.handles.push_back(base + QPoint(8, 8) * n);
  return figure;
}

// An object of three figures: a prism with a picture, an explosion figure with an area, and the
// background details.
void BuildObject(CreationModel& model) {
  // These calls go to the model and not through the undo stack, so a test starts with no step to
  // undo.
  model.AppendFigure(WithHandles(NewFigure(FigureKind::kOrdinary, "HOUSE"), QPoint(8, 8)));
  model.AppendFigure(WithHandles(NewFigure(FigureKind::kExplosion, "BOMBEXP1"), QPoint(40, 8)));
  model.AppendFigure(NewFigure(FigureKind::kBackgroundDetails, "details"));
  AttachedItem roof;
  roof.image_name = "ROOF";
  roof.control_name = PictureName(0, 0);
  roof.top_left = QPoint(10, 10);
  roof.file = "ROOF.BMP";
  // Figure numbers are fixed here and in the area's call, so in a model that already has one
  // figure the roof goes to that one and the area to HOUSE.
  model.AttachItem(0, roof, Picture(QSize(80, 60), qRgb(0, 0, 200)));
  AttachedItem area;
  area.image_name = kExplosionPhases[0];
  area.control_name = ExplosionName(1, 0);
  area.top_left = QPoint(10, 10);
  // An explosion area has no picture, and its size does not come from one, as the 210 by 210
  // rectangle in the round-trip test shows.
  model.AttachItem(1, area, QImage());
}

struct CommandCase {
  const char* name;
  // The change the user made before the step is recorded (a drag), if any.
  std::function<void(CreationModel&)> live;
  // Called after live, so it sees the model as the drag left it and must supply the state before
  // the drag by itself.
  std::function<QUndoCommand*(CreationModel&)> make;
  std::vector<std::string> redo_signals;  // of the push's redo, and of every later redo
  std::vector<std::string> undo_signals;
};

Figure Edited(const CreationModel& model, int f, const std::function<void(Figure&)>& edit) {
  Figure figure = model.FigureAt(f);
  edit(figure);
  return figure;
}

TEST(CreationModelTest, EveryCommandIsUndoneAndRedoneToTheWholeObjectAsItWas) {
  const std::vector<CommandCase> cases = {
      {"AddFigure",
       {},
       [](CreationModel& m) {
         return new AddFigure(m, WithHandles(NewFigure(FigureKind::kOrdinary, "B"), {0, 0}));
       },
       {"FigureAdded 3"},
       {"FigureRemoved 3"}},
      {"RenameFigure",
       {},
       [](CreationModel& m) {
         return new RenameFigure(m, 0, m.FigureAt(0),
                                 Edited(m, 0, [](Figure& f) { f.name = "X"; }));
       },
       {"FigureChanged 0"},
       {"FigureChanged 0"}},
      {"ChangeShape",
       {},
       [](CreationModel& m) {
         return new ChangeShape(m, 0, m.FigureAt(0),
                                Edited(m, 0, [](Figure& f) { f.is_cylinder = true; }));
       },
       {"FigureChanged 0"},
       {"FigureChanged 0"}},
      {"ChangeElevation",
       {},
       [](CreationModel& m) {
         return new ChangeElevation(m, 0, m.FigureAt(0), Edited(m, 0, [](Figure& f) { f.z = 12; }));
       },
       {"FigureChanged 0"},
       {"FigureChanged 0"}},
      {"ChangeHeight",
       {},
       [](CreationModel& m) {
         return new ChangeHeight(m, 1, m.FigureAt(1),
                                 Edited(m, 1, [](Figure& f) { f.height = 40; }));
       },
       {"FigureChanged 1"},
       {"FigureChanged 1"}},
      {"ChangeRadius",
       {},
       [](CreationModel& m) {
         return new ChangeRadius(m, 0, m.FigureAt(0),
                                 Edited(m, 0, [](Figure& f) { f.radius = 7; }));
       },
       {"FigureChanged 0"},
       {"FigureChanged 0"}},
      {"ChangePointCount",
       {},
       [](CreationModel& m) {
         // The count and the handles go together: two corners and the base make three handles. A
         // figure without its handles is one that Deserialise refuses.
         return new ChangePointCount(m, 0, m.FigureAt(0), Edited(m, 0, [](Figure& f) {
                                       SetPointCount(f, 2);
                                       f.handles.resize(3);
                                     }));
       },
       {"FigureChanged 0"},
       {"FigureChanged 0"}},
      {"AttachPicture",
       {},
       [](CreationModel& m) {
         AttachedItem item;
         item.image_name = "-WALL";
         item.control_name = PictureName(2, 0);
         item.file = "-WALL.BMP";
         return new AttachPicture(m, 2, item, Picture(QSize(5, 6), qRgb(1, 2, 3)));
       },
       {"ItemAttached 2 0"},
       {"ItemDetached 2 0"}},
      {"AddExplosionArea",
       {},
       [](CreationModel& m) {
         AttachedItem area;
         area.image_name = kExplosionPhases[3];
         area.control_name = ExplosionName(1, 1);
         area.phase = 3;
         return new AddExplosionArea(m, 1, area);
       },
       {"ItemAttached 1 1"},
       {"ItemDetached 1 1"}},
      {"ReplacePicture",
       {},
       [](CreationModel& m) {
         // The old picture travels in the command, since undo has to put it back with its file and
         // name.
         return new ReplacePicture(m, 0, 0, {"ROOF.BMP", "ROOF", m.PictureOf(0, 0)},
                                   {"-ROOF.BMP", "-ROOF", Picture(QSize(9, 7), qRgb(9, 9, 9))});
       },
       {"PictureReplaced 0 0"},
       {"PictureReplaced 0 0"}},
      {"ChangePhase",
       {},
       [](CreationModel& m) { return new ChangePhase(m, 1, 0, 0, 2); },
       {"PhaseChanged 1 0"},
       {"PhaseChanged 1 0"}},
      // Steps of drags: the model followed the pointer, so the push changes nothing.
      {"MovePoint",
       [](CreationModel& m) { m.MoveHandle(0, 2, QPoint(30, 70)); },
       [](CreationModel& m) {
         // The figure has already moved, so the old one is rebuilt by hand. Handle 2 was at 24,24,
         // which is 24 - 8 = 16 from the base both ways; 16 goes into row 1 as X, and 16 / cos 50°
         // = 24.9 as Y, stored as 25. A wrong number here would show as a difference from the
         // bytes taken before the drag.
         Figure before = m.FigureAt(0);
         before.handles[2] = QPoint(24, 24);
         before.point_x[1] = 16;
         before.point_y[1] = 25;
         return new MovePoint(m, 0, before, m.FigureAt(0));
       },
       {"FigureChanged 0"},
       {"FigureChanged 0"}},
      {"MoveItem",
       [](CreationModel& m) { m.MoveItem(0, 0, QPoint(30, 20)); },
       [](CreationModel& m) { return new MoveItem(m, 0, 0, QPoint(10, 10), QPoint(30, 20)); },
       {"ItemMoved 0 0 30 20"},
       {"ItemMoved 0 0 10 10"}},
      {"MoveSketch",
       [](CreationModel& m) { m.MoveSketch(QPoint(120, 109)); },
       [](CreationModel& m) { return new MoveSketch(m, QPoint(100, 100), QPoint(120, 109)); },
       {"SketchMoved 120 109"},
       {"SketchMoved 100 100"}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    CreationModel model;
    BuildObject(model);
    SignalLog log(model);
    // Taken before the drag: the undo of a drag step has to lead back to here, not to the moment
    // of the push.
    const QByteArray before = model.Serialise();
    if (c.live) c.live(model);
    const bool live = static_cast<bool>(c.live);
    log.Take();
    // The push runs redo at once. For a drag the model is already in that state, and setting the
    // same value sends no signal.
    model.UndoStack()->push(c.make(model));
    const QByteArray after = model.Serialise();
    EXPECT_NE(after, before);
    EXPECT_EQ(log.Take(), live ? std::vector<std::string>{} : c.redo_signals);
    model.UndoStack()->undo();
    EXPECT_EQ(model.Serialise(), before);
    EXPECT_EQ(log.Take(), c.undo_signals);
    model.UndoStack()->redo();
    EXPECT_EQ(model.Serialise(), after);
    EXPECT_EQ(log.Take(), c.redo_signals);
  }
}

TEST(CreationModelTest, HandlesReadTheFigureBackAndTheReferenceIsTheFirstPoly) {
  CreationModel model;
  model.AppendFigure(NewFigure(FigureKind::kBackgroundDetails, "details"));
  EXPECT_EQ(model.ReferenceFigure(), -1);
  EXPECT_FALSE(model.ReferenceHandle());
  BuildObject(model);  // figures 1 (the reference), 2 and 3
  EXPECT_EQ(model.ReferenceHandleName(), "shPoint1_0");
  SignalLog log(model);
  // The base handle: the base's offset and every corner read against it, rows 0..3.
  model.MoveHandle(1, 0, QPoint(108, 73));
  EXPECT_EQ(log.Take(), std::vector<std::string>{"HandleMoved 1 0 108 73 0 1 2 3"});
  EXPECT_EQ(model.FigureAt(1).base_x, 0);
  // Corner 1 has stayed at 16,16 while the base went to 108,73, so row 0 now reads 16 - 108 = -92
  // and (16 - 73) / cos 50° = -88.7.
  EXPECT_EQ(model.FigureAt(1).point_x[0], 16 - 108);
  EXPECT_EQ(model.FigureAt(1).point_y[0], -89);  // nearest(-57 / cos 50°)
  // Another figure's base is read against the reference; a corner alone reads its own row.
  model.MoveHandle(2, 0, QPoint(58, 108));
  EXPECT_EQ(model.FigureAt(2).base_x, 58 - 108);
  EXPECT_EQ(model.FigureAt(2).base_y, 54);  // 35 / cos 50° = 54.45
  log.Take();
  // Handle n belongs to row n - 1, as handle 0 is the base. Handle 2 therefore gives row 1, with
  // 148 - 108 = 40.
  model.MoveHandle(1, 2, QPoint(148, 113));
  EXPECT_EQ(log.Take(), std::vector<std::string>{"HandleMoved 1 2 148 113 1"});
  EXPECT_EQ(model.FigureAt(1).point_x[1], 40);
  // Taking the reference figure away leaves none.
  while (model.FigureCount() > 1) model.RemoveLastFigure();
  EXPECT_EQ(model.ReferenceFigure(), -1);
}

// The window's side of a step: what it records as shown.
class RecordedSide : public ShownSteps {
 public:
  RecordedSide(std::vector<std::string>& log, std::string after) : log_(log), after_(after) {}
  void ShowBefore() override { log_.push_back("before"); }
  void ShowAfter() override { log_.push_back("after " + after_); }
  void Merge(const ShownSteps& next) override {
    // The cast holds only while merged steps carry the same kind of side, as they do in this test.
    // The earlier step stays the one in use and takes over the later step's text.
    after_ = static_cast<const RecordedSide&>(next).after_;
  }

 private:
  std::vector<std::string>& log_;
  std::string after_;
};

TEST(CreationModelTest, FieldEditsOfOneFigureMergeAndTheWindowSideFollows) {
  CreationModel model;
  BuildObject(model);
  std::vector<std::string> shown;
  const auto elevation = [&](int f, int32_t z, const char* side) {
    auto* step = new ChangeElevation(model, f, model.FigureAt(f),
                                     Edited(model, f, [&](Figure& figure) { figure.z = z; }));
    // Set before the push: a step that merges into the one on top is deleted by the stack, so the
    // pointer must not be used after that.
    step->SetShown(std::make_unique<RecordedSide>(shown, side));
    model.UndoStack()->push(step);
  };
  elevation(0, 1, "1");
  elevation(0, 12, "12");  // "1", then "12": one step
  EXPECT_EQ(model.UndoStack()->count(), 1);
  EXPECT_TRUE(shown.empty());  // the window showed it itself
  elevation(1, 5, "other");    // another figure: a step of its own
  // This step gets no shown side, so undoing it adds nothing to the log: three undos give two
  // "before".
  auto* height = new ChangeHeight(model, 0, model.FigureAt(0),
                                  Edited(model, 0, [](Figure& figure) { figure.height = 3; }));
  model.UndoStack()->push(height);  // another field: a step of its own
  EXPECT_EQ(model.UndoStack()->count(), 3);
  model.UndoStack()->undo();
  model.UndoStack()->undo();
  model.UndoStack()->undo();
  // The merged step goes back to the value before the first edit, 0, not to the 1 in between.
  EXPECT_EQ(model.FigureAt(0).z, 0);
  EXPECT_EQ(model.FigureAt(1).z, 0);
  model.UndoStack()->redo();
  EXPECT_EQ(model.FigureAt(0).z, 12);
  EXPECT_EQ(shown, (std::vector<std::string>{"before", "before", "after 12"}));
}

TEST(CreationModelTest, ATransactionKeepsWhatWasDoneBeforeAnErrorAsOneStep) {
  CreationModel model;
  BuildObject(model);
  const QByteArray before = model.Serialise();
  try {
    // It needs a name, as an unnamed object would end at this line. When the exception leaves the
    // block, its destructor closes the step and both figures stay: 3 + 2 = 5.
    const UndoTransaction step(model.UndoStack(), QStringLiteral("Two figures"));
    model.UndoStack()->push(new AddFigure(model, NewFigure(FigureKind::kOrdinary, "A")));
    model.UndoStack()->push(new AddFigure(model, NewFigure(FigureKind::kOrdinary, "B")));
    throw std::runtime_error("midway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(model.FigureCount(), 5);
  EXPECT_EQ(model.UndoStack()->count(), 1);
  model.UndoStack()->undo();
  EXPECT_EQ(model.Serialise(), before);
  model.UndoStack()->redo();
  EXPECT_EQ(model.FigureAt(4).name, "B");
}

TEST(CreationModelTest, TheWholeObjectRoundTripsThroughItsBytesWithPicturesByPath) {
  test::TempFolder files;
  const QImage roof = Picture(QSize(80, 60), qRgb(0, 0, 200));
  const QImage sketch = Picture(QSize(40, 30), qRgb(200, 0, 0));
  // The bytes hold paths and not pixels, so the files must exist for the copy to read them back.
  ASSERT_TRUE(roof.save(files.File("ROOF.BMP"), "BMP"));
  ASSERT_TRUE(sketch.save(files.File("sketch.bmp"), "BMP"));

  CreationModel model;
  BuildObject(model);
  model.SetPicture(0, 0, files.File("ROOF.BMP"), "ROOF", roof);
  model.MoveHandle(0, 0, QPoint(150, 160));
  model.MoveHandle(1, 3, QPoint(7, -20));
  // Copied after the handles were moved; a copy from before would take that back when SetFigure
  // puts the whole figure in.
  Figure cylinder = Edited(model, 0, [](Figure& figure) {
    figure.is_cylinder = true;
    figure.z = -3;
    figure.height = 40;
    figure.radius = 9;
    figure.name = "\xc4\xce\xcc";  // code page 1251 bytes
  });
  model.SetFigure(0, cylinder);
  model.SetPhase(1, 0, 2);
  model.SetSeeThrough(1, 0, false);
  model.MoveItem(1, 0, QPoint(-5, 300));
  model.SetSketch(files.File("sketch.bmp"), sketch);
  model.MoveSketch(QPoint(120, 109));
  model.SetScale(3);
  model.UndoStack()->push(
      new AddFigure(model, WithHandles(NewFigure(FigureKind::kOrdinary, "LAST"), QPoint(1, 2))));
  const QByteArray bytes = model.Serialise();

  CreationModel copy;
  // Gives the copy a figure and a step of its own, so that the test sees both go.
  copy.UndoStack()->push(new AddFigure(copy, NewFigure(FigureKind::kOrdinary, "OLD")));
  SignalLog log(copy);
  ASSERT_TRUE(copy.Deserialise(bytes));
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Replaced"});
  EXPECT_EQ(copy.Serialise(), bytes);
  EXPECT_EQ(copy.Figures(), model.Figures());
  EXPECT_EQ(copy.ReferenceFigure(), 0);
  // Reading the file may give another pixel format, and QImage compares formats as well as pixels.
  EXPECT_EQ(copy.PictureOf(0, 0).convertToFormat(QImage::Format_RGB32), roof);
  EXPECT_TRUE(copy.PictureOf(1, 0).isNull());
  EXPECT_EQ(copy.ItemRect(QStringLiteral("shExpl1_0")), QRect(-5, 300, 210, 210));
  EXPECT_TRUE(copy.SketchLoaded());
  EXPECT_EQ(copy.SketchPicture().convertToFormat(QImage::Format_RGB32), sketch);
  EXPECT_EQ(copy.SketchPlace(), QPoint(120, 109));
  EXPECT_EQ(copy.Scale(), 3);
  EXPECT_EQ(copy.UndoStack()->count(), 0);  // the steps belonged to the object replaced
  EXPECT_EQ(WriteObjectCode(copy), WriteObjectCode(model));

  // Bytes it did not write change nothing: another mark, a cut at any place, a bad scale, more
  // after the end, and objects the window cannot make (a figure without its handles, an item
  // under another name than its place's, two background details, places off the surface).
  QByteArray bad_scale = bytes;
  // Numbers are stored with the highest byte first, so the scale of 3 has its 3 in the last byte,
  // and clearing that gives 0.
  bad_scale[bad_scale.size() - 1] = 0;  // scale 0
  // The faults go in through the model's own calls, which accept them; Deserialise is where they
  // are refused.
  const auto object_with = [](const std::function<void(CreationModel&)>& fault) {
    CreationModel object;
    BuildObject(object);
    fault(object);
    return object.Serialise();
  };
  // The reference figure read as the second figure: the last fields are the reference (4 bytes),
  // the sketch's flag (1), file (4 when there is none), place (8) and the scale (4).
  QByteArray second_reference = object_with([](CreationModel&) {});
  ASSERT_EQ(second_reference[second_reference.size() - 21 + 3], '\0');  // figure 0
  // The fields add up to 4 + 1 + 4 + 8 + 4 = 21 bytes, and 3 more reaches the low byte of the
  // reference. HOUSE, figure 0, is the first poly, so a reference to figure 1 contradicts the
  // figures.
  second_reference[second_reference.size() - 21 + 3] = 1;
  std::vector<QByteArray> refused = {
      second_reference,
      QByteArray(),
      QByteArray("VeskVolCreation"),
      bad_scale,
      bytes + '\0',
      object_with([](CreationModel& m) { m.AppendFigure(NewFigure(FigureKind::kOrdinary, "A")); }),
      object_with([](CreationModel& m) {
        AttachedItem item;
        item.control_name = QString::fromLatin1(kSketchName);
        m.AttachItem(2, item, QImage());
      }),
      object_with([](CreationModel& m) {
        m.AppendFigure(NewFigure(FigureKind::kBackgroundDetails, "again"));
      }),
      object_with([](CreationModel& m) { m.MoveHandle(0, 1, QPoint(0, 2147483647)); }),
      object_with([](CreationModel& m) { m.MoveItem(1, 0, QPoint(-16777216, 0)); }),
      object_with([](CreationModel& m) { m.MoveSketch(QPoint(0, 16777216)); }),
  };
  // A step of 7 shares no factor with fields of 4 or 8 bytes, so the cuts fall at different places
  // inside them. The cut stays below the size, so the full bytes do not get into the list.
  for (int cut = 1; cut < bytes.size(); cut += 7) refused.push_back(bytes.left(cut));
  for (const QByteArray& junk : refused) {
    CreationModel target;
    // A filled target, so that a refusal after part of the bytes was taken over would show.
    BuildObject(target);
    const QByteArray kept = target.Serialise();
    EXPECT_FALSE(target.Deserialise(junk)) << junk.size();
    EXPECT_EQ(target.Serialise(), kept);
  }
}

TEST(CreationModelTest, TheCodeIsWrittenFromTheModel) {
  CreationModel model;
  // Sketch and poly are both absent here, and the sketch is reported first. std::get throws if
  // lines came back instead of a refusal, which fails the test.
  EXPECT_EQ(std::get<ObjectCodeRefusal>(WriteObjectCode(model)), ObjectCodeRefusal::kSketchNeeded);
  model.SetSketch(QStringLiteral("sketch.bmp"), Picture(QSize(400, 300), qRgb(1, 1, 1)));
  EXPECT_EQ(std::get<ObjectCodeRefusal>(WriteObjectCode(model)), ObjectCodeRefusal::kNoPoly);
  // The example's house: the base handle at (150, 160), the corners after it, over a sketch at
  // (100, 100), with a picture at (120, 110).
  Figure house = NewFigure(FigureKind::kOrdinary, "HOUSE");
  house.height = 40;
  house.handles = {{150, 160}, {158, 168}, {166, 176}, {174, 184}, {182, 192}};
  model.AppendFigure(house);
  AttachedItem roof;
  roof.image_name = "ROOF";
  roof.control_name = PictureName(0, 0);
  roof.top_left = QPoint(120, 110);
  model.AttachItem(0, roof, Picture(QSize(80, 60), qRgb(0, 0, 200)));
  // As the writer writes it from the same measures (the example's code, object_code_test.cpp).
  ObjectCodeInput input;
  // A pointer into the model, not a copy, so the model must stay as it is until the input has been
  // used.
  input.figures = &model.Figures();
  input.sketch_loaded = true;
  input.sketch = QPoint(100, 100);
  input.reference_handle = QPoint(150, 160);
  input.scale_text = "1";
  input.item_rect = [](const QString& name) -> std::optional<QRect> {
    if (name != PictureName(0, 0)) return std::nullopt;
    return QRect(120, 110, 80, 60);
  };
  const auto lines = std::get<std::vector<std::string>>(WriteObjectCode(model));
  EXPECT_EQ(lines, std::get<std::vector<std::string>>(WriteObjectCode(input)));
  EXPECT_EQ(lines[1], "POLY \"HOUSE\",55,101,0,40,4,1 ;!");
  // A tile is measured from the sketch, 120 - 100 = 20 and 110 - 100 = 10, followed by the
  // picture's size; cos 50° plays no part in it.
  EXPECT_EQ(lines.back(), "TILE 20,10,80,60,0,0,0,\"ROOF.RLE\",\"   \"");
}

}  // namespace
}  // namespace vesk
