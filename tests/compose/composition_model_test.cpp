/*
 * Checks the composition model: its undo commands, the notifications it sends, what counts as
 * unsaved work, and its state as bytes. A command changes the model when the undo stack runs it,
 * the model tells its observers, and the tests compare those texts and the whole State before and
 * after. Unsaved work means that the rows differ from the rows last saved, so base names, the
 * background and a picture's place alone do not count. The state holds no pictures; Restore asks a
 * callback for them.
 */
#include "compose/composition_model.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <memory>
#include <utility>

#include "compose/code_generation.h"
#include "compose/commands/add_object.h"
#include "compose/commands/move_object.h"
#include "compose/commands/remove_object.h"
#include "compose/commands/set_background.h"
#include "imagery/picture_fixtures.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {

// A state as the serialisation writes it, for failure messages.
void PrintTo(const CompositionState& state, std::ostream* out) {
  *out << SerializeCompositionState(state).toHex().toStdString();
}

namespace test {
namespace {

// Every notification of a model, one text each, in the order sent.
class Notifications {
 public:
  // The handlers keep the this pointer and are tied to no receiver, so the log must not be moved
  // and must live as long as the model can still send.
  explicit Notifications(CompositionModel& model) {
    QObject::connect(&model, &CompositionModel::ObjectInserted,
                     [this](int index) { texts_ << QStringLiteral("inserted %1").arg(index); });
    QObject::connect(&model, &CompositionModel::ObjectRemoved,
                     [this](int index) { texts_ << QStringLiteral("removed %1").arg(index); });
    QObject::connect(&model, &CompositionModel::ObjectChanged,
                     [this](int index, ObjectFields fields) {
                       QStringList names;
                       const std::pair<ObjectField, const char*> all[] = {
                           {ObjectField::kName, "name"},     {ObjectField::kX, "x"},
                           {ObjectField::kY, "y"},           {ObjectField::kAltitude, "altitude"},
                           {ObjectField::kFolder, "folder"}, {ObjectField::kBaseName, "base name"},
                           {ObjectField::kPlace, "place"}};
                       // The names come in the table's order, whatever order the flags were set
                       // in, so an expected text can rely on "x,y,place".
                       for (const auto& [field, name] : all) {
                         if (fields.testFlag(field)) names << QString::fromLatin1(name);
                       }
                       texts_ << QStringLiteral("changed %1: %2").arg(index).arg(names.join(','));
                     });
    QObject::connect(&model, &CompositionModel::BackgroundChanged,
                     [this] { texts_ << QStringLiteral("background"); });
    QObject::connect(&model, &CompositionModel::Replaced,
                     [this] { texts_ << QStringLiteral("replaced"); });
    QObject::connect(&model, &CompositionModel::Saved, [this](const QString& file) {
      texts_ << QStringLiteral("saved %1").arg(QFileInfo(file).fileName());
    });
  }
  // The notifications since the last call.
  QStringList Take() { return std::exchange(texts_, {}); }

 private:
  QStringList texts_;
};

// The X and Y cells are the picture's corner plus one, as text: a corner at 10,20 gives "11" and
// "21". The case that moves the picture alone relies on these values.
ComposedObject MakeObject(const QString& name, QPoint top_left, int64_t stacking) {
  return {
      {name, QString::number(top_left.x() + 1), QString::number(top_left.y() + 1), "5", "/p/", ""},
      top_left,
      stacking,
      QImage(4, 3, QImage::Format_ARGB32)};
}

// A composition of a house and a well, as a project opened from "plan.txt".
class CompositionModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<ComposedObject> objects;
    // Separate statements give the house its stacking number before the well, so the well lies
    // above it.
    objects.push_back(MakeObject("house", {10, 20}, model_.NewStacking()));
    objects.push_back(MakeObject("well", {30, 40}, model_.NewStacking()));
    model_.Replace(std::move(objects), "plan.txt");
  }

  CompositionModel model_;
  TempFolder folder_;
};

struct CommandCase {
  const char* name;
  // Returns a new command that nobody owns yet; the undo stack takes it over at the push.
  std::function<QUndoCommand*(CompositionModel&, const QString& background)> make;
  QStringList done;    // the notifications of the command's redo
  QStringList undone;  // and of its undo
  bool modifies;       // whether the project file would differ afterwards
};

TEST_F(CompositionModelTest, CommandsDoUndoAndRedoAndSayWhatChanged) {
  const QString bmp = SaveBmp(folder_, "map.bmp", DistinctPicture(6, 4));
  const CommandCase cases[] = {
      {"add",
       [](CompositionModel& model, const QString&) {
         return new compose::AddObject(model, 1, MakeObject("tower", {0, 0}, model.NewStacking()));
       },
       {"inserted 1"},
       {"removed 1"},
       true},
      {"remove",
       [](CompositionModel& model, const QString&) { return new compose::RemoveObject(model, 0); },
       {"removed 0"},
       {"inserted 0"},
       true},
      {"move",
       [](CompositionModel& model, const QString&) {
         return new compose::MoveObject(model, 1, model.PlaceOf(1), DraggedPlace({99, 98}));
       },
       {"changed 1: x,y,place"},
       {"changed 1: x,y,place"},
       true},
      {"move the picture only",
       [](CompositionModel& model, const QString&) {
         // The cells already read "11" and "21", so only the place differs: a notification is
         // sent, but the project file would show nothing of it.
         return new compose::MoveObject(model, 0, model.PlaceOf(0), {{0, 0}, "11", "21"});
       },
       {"changed 0: place"},
       {"changed 0: place"},
       false},
      {"background",
       [](CompositionModel& model, const QString& path) {
         return new compose::SetBackground(model, {path, true, ReadBackground(path)});
       },
       {"background"},
       {"background"},
       false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    CompositionModel model;
    std::vector<ComposedObject> objects;
    objects.push_back(MakeObject("house", {10, 20}, model.NewStacking()));
    objects.push_back(MakeObject("well", {30, 40}, model.NewStacking()));
    model.Replace(std::move(objects), "plan.txt");
    Notifications notifications(model);
    QUndoCommand* command = c.make(model, bmp);
    // Taken after the command is made, since making the add case also draws a stacking number from
    // the model. The difference to the later state is then the work of the push alone.
    const CompositionState before = model.State();

    model.UndoStack()->push(command);
    EXPECT_EQ(notifications.Take(), c.done);
    const CompositionState after = model.State();
    EXPECT_NE(after, before);
    EXPECT_EQ(model.IsModified(), c.modifies);

    model.UndoStack()->undo();
    EXPECT_EQ(notifications.Take(), c.undone);
    EXPECT_EQ(model.State(), before);
    EXPECT_FALSE(model.IsModified());

    // The second run must end in the very state of the first, so a command may not draw new
    // numbers from the model when it runs.
    model.UndoStack()->redo();
    EXPECT_EQ(notifications.Take(), c.done);
    EXPECT_EQ(model.State(), after);
  }
}

TEST_F(CompositionModelTest, RemoveAndUndoGiveBackTheObjectWhole) {
  // A copy, not a reference: after the removal index 0 is the well.
  const ComposedObject house = model_.Object(0);
  model_.UndoStack()->push(new compose::RemoveObject(model_, 0));
  EXPECT_EQ(model_.Object(0).cells.name, "well");
  model_.UndoStack()->undo();
  EXPECT_EQ(model_.Object(0).cells, house.cells);
  EXPECT_EQ(model_.Object(0).top_left, house.top_left);
  EXPECT_EQ(model_.Object(0).stacking, house.stacking);
  EXPECT_EQ(model_.Object(0).picture.size(), house.picture.size());
}

TEST_F(CompositionModelTest, BaseNamesAndTheBackgroundAreNoUnsavedWork) {
  Notifications notifications(model_);
  // One name for two objects: it goes to the first row, and the well keeps its empty one.
  model_.SetBaseNames({"HOUSE"});  // the generation stopped at the well
  model_.SetCell(1, ObjectField::kAltitude, "5");  // as it was
  EXPECT_EQ(notifications.Take(), QStringList{"changed 0: base name"});
  model_.SetCell(1, ObjectField::kAltitude, "6");  // a cell set on the grid
  EXPECT_EQ(notifications.Take(), QStringList{"changed 1: altitude"});
  EXPECT_TRUE(model_.IsModified());
  // Back to the saved text, so the model counts as unmodified again further down: rows are
  // compared by content, not by whether they were touched.
  model_.SetCell(1, ObjectField::kAltitude, "5");
  notifications.Take();
  EXPECT_EQ(model_.Object(0).cells.base_name, "HOUSE");
  EXPECT_EQ(model_.Object(1).cells.base_name, "");
  model_.SetBackground({folder_.File("none.bmp"), false, {}});
  EXPECT_FALSE(model_.IsModified());
  EXPECT_FALSE(model_.UndoStack()->canUndo());  // no step of undo either

  // A save writes the project file as before and takes its rows as saved.
  model_.UndoStack()->push(new compose::MoveObject(model_, 0, model_.PlaceOf(0), {{}, "7", "21"}));
  ASSERT_TRUE(model_.IsModified());
  notifications.Take();
  const QString file = folder_.File("again.txt");
  model_.SaveProject(file);
  EXPECT_EQ(notifications.Take(), QStringList{"saved again.txt"});
  EXPECT_EQ(ReadAllBytes(file), FormatProjectFile(model_.Rows()));
  EXPECT_EQ(model_.ProjectFile(), file);
  EXPECT_FALSE(model_.IsModified());
  // The saved rows have X "7" for the house; undo brings back "11", so the model now differs from
  // its own file.
  model_.UndoStack()->undo();
  EXPECT_TRUE(model_.IsModified());
}

TEST_F(CompositionModelTest, GenerationReadsTheModelAndGivesItTheBaseNamesReached) {
  // The house's package has a base name; the well's text has no header, so the generation stops
  // there, once its package was read.
  const auto read = [](const QString&, const QString& name) -> std::string {
    if (name == "house") return ";0,0,0\r\nPOLY \"HOUSE!\",1,2,3,4\r\n";
    return "";
  };
  model_.UndoStack()->push(new compose::MoveObject(model_, 0, model_.PlaceOf(0), {{}, "2", "3"}));
  // Both forms of the generator must agree, the one taking rows and the one taking the model. The
  // base name checked below comes from the second, which writes back what it reached even though
  // it ends in an error.
  GeneratedCode from_rows;
  EXPECT_THROW(GenerateMissionCode(model_.Rows(), read, from_rows), Error);
  GeneratedCode code;
  EXPECT_THROW(GenerateMissionCode(model_, read, code), Error);
  ASSERT_EQ(code.poly.size(), 1u);
  EXPECT_EQ(code.poly, from_rows.poly);
  EXPECT_EQ(model_.Object(0).cells.base_name, "HOUSE");
  EXPECT_EQ(model_.Object(1).cells.base_name, "");
}

TEST_F(CompositionModelTest, StateRoundTripsThroughItsBytesAndRestoresAModel) {
  // Every kind of field: a dragged object, one never dragged, one edited since the save, a base
  // name, a background from the snapshot, text the project's code page lacks.
  const QString bmp = SaveBmp(folder_, "Карта.bmp", DistinctPicture(6, 4));
  model_.UndoStack()->push(new compose::AddObject(
      model_, 2,
      {{"башня", "0", "0", "x\ty", "/п/", ""}, {-5, 7}, model_.NewStacking(), QImage(2, 2, {})}));
  model_.SetCell(0, ObjectField::kAltitude, "9");
  model_.UndoStack()->push(new compose::SetBackground(model_, {bmp, true, ReadBackground(bmp)}));
  model_.SetBaseNames({"HOUSE"});
  const CompositionState state = model_.State();
  ASSERT_EQ(state.objects.size(), 3u);
  // The added object was never saved, so the saved rows stay two. From that difference the
  // restored model must find itself modified.
  EXPECT_EQ(state.saved_rows.size(), 2u);
  EXPECT_EQ(state.background_path, bmp);

  const QByteArray bytes = SerializeCompositionState(state);
  EXPECT_EQ(ParseCompositionState(bytes), state);

  CompositionModel restored;
  Notifications notifications(restored);
  QStringList read;
  // The callback gives 8 by 8 pictures where the house had 4 by 3, and the states still compare
  // equal, as pictures are no part of them. It is called once per object, in order.
  restored.Restore(ParseCompositionState(bytes), [&](const CompositionRow& cells) {
    read << cells.name;
    return QImage(8, 8, QImage::Format_ARGB32);
  });
  EXPECT_EQ(notifications.Take(), (QStringList{"replaced", "background"}));
  EXPECT_EQ(read, (QStringList{"house", "well", "башня"}));
  EXPECT_EQ(restored.State(), state);
  EXPECT_EQ(SerializeCompositionState(restored.State()), bytes);
  EXPECT_TRUE(restored.IsModified());
  EXPECT_EQ(restored.ProjectFile(), "plan.txt");
  // The background is read again from its path, so the file must still be there.
  EXPECT_EQ(restored.Background().image.Size(), QSize(6, 4));
  EXPECT_EQ(restored.Object(2).picture.size(), QSize(8, 8));
  // An object added after the restore lies above every restored one.
  EXPECT_GT(restored.NewStacking(), restored.Object(2).stacking);

  // The empty composition too; and a background whose file has gone keeps its path.
  EXPECT_EQ(ParseCompositionState(SerializeCompositionState({})), CompositionState{});
  CompositionState gone;
  gone.background_path = folder_.File("gone.bmp");
  // An empty callback will do, as there is no object to ask a picture for.
  restored.Restore(gone, {});
  EXPECT_EQ(restored.State(), gone);
  EXPECT_TRUE(restored.Background().image.IsNull());
  EXPECT_FALSE(restored.IsModified());
}

TEST_F(CompositionModelTest, BytesThatAreNoStateAreRefused) {
  const QByteArray bytes = SerializeCompositionState(model_.State());
  QByteArray wrong_tag = bytes;
  wrong_tag[0] = 'X';
  QByteArray huge_count = bytes;
  huge_count[8] = '\x7f';  // the object count's first byte
  // Adding a char appends one byte, even a zero one. The string literal "\0" would append nothing,
  // and that case would test the good bytes again.
  const std::pair<const char*, QByteArray> cases[] = {
      {"empty", QByteArray()},
      {"another tag", wrong_tag},
      {"cut short", bytes.chopped(1)},
      {"a byte more", bytes + '\0'},
      {"a count past the end", huge_count},
  };
  // An input is refused with an error rather than read in part. One byte short and one byte over
  // fail alike, so the length has to match exactly.
  for (const auto& [name, input] : cases) {
    SCOPED_TRACE(name);
    try {
      ParseCompositionState(input);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kConvert);
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace vesk
