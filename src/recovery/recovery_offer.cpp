// The offer at start: the journals editors gone before left, what each holds, and the restore of
// its parts into the documents as unsaved work.

#include <QFileInfo>
#include <QLocale>
#include <QUndoStack>

#include "compose/composition_model.h"
#include "create/creation_model.h"
#include "mission/commands/change_lines.h"
#include "mission/commands/edit_tile_cells.h"
#include "mission/opened_mission.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "recovery/mission_journal.h"
#include "recovery/recovery_keeper.h"
#include "widgets/dialogs.h"

namespace vesk {
namespace {

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

// A part name that is none of the three known ones is reported as the journal itself.
QString PartName(const RecoveryTexts& texts, const QString& part) {
  if (part == QLatin1String("mission")) return texts.part_mission;
  if (part == QLatin1String("composition")) return texts.part_composition;
  if (part == QLatin1String("figures")) return texts.part_figures;
  return texts.part_journal;
}

// Parses the whole state just to count its objects; a parse error becomes nullopt, which lets
// DescribeJournal list the part as damaged instead of failing the offer.
std::optional<int> CompositionObjects(const QByteArray& bytes) {
  try {
    return static_cast<int>(ParseCompositionState(bytes).objects.size());
  } catch (const Error&) {
    return std::nullopt;
  }
}

QString Bullet(const QString& text) { return QStringLiteral("• ") + text; }

}  // namespace

// Builds the question's text without changing a document: one bullet per readable part, then one
// bullet naming the damaged parts together. whole records whether at least one part could be
// described.
QString RecoveryKeeper::DescribeJournal(const LeftJournal& left) const {
  const RecoveryTexts texts = Texts();
  const JournalReading& reading = left.reading;
  // Contents of a newer journal version are not described, and OfferLeftJournals leaves out
  // Restore for it.
  if (reading.newer_version) return texts.newer_version;
  const JournalContents& contents = reading.contents;
  QStringList lines;
  QStringList damaged;
  for (const QString& part : reading.damaged) damaged << PartName(texts, part);
  bool whole = false;
  if (const auto& mission = contents.mission) {
    whole = true;
    const QString& path = mission->base.path;
    lines << Bullet(texts.mission_part.arg(FileName(path))
                        .arg(mission->TilesChanged())
                        .arg(mission->lines_changed));
    // Tells beforehand what RestoreMission would do: a file unchanged since the base needs no
    // remark, a missing one cannot take the edits, and a changed one is left alone in favour of a
    // new file, provided the base's bytes can be found.
    switch (CompareWithFile(mission->base, path)) {
      case BaseMatch::kSame:
        break;
      case BaseMatch::kMissing:
        lines << QStringLiteral("  ") + texts.mission_gone.arg(path);
        break;
      case BaseMatch::kChanged:
        lines << QStringLiteral("  ") +
                     (FindBaseBytes(mission->base, left.BaseCopyPath())
                          ? texts.mission_changed.arg(FileName(RecoveredMissionPath(path)))
                          : texts.base_gone.arg(FileName(path)));
        break;
    }
  }
  if (contents.composition) {
    if (const std::optional<int> objects = CompositionObjects(*contents.composition)) {
      whole = true;
      lines << Bullet(texts.composition_part.arg(*objects));
    } else {
      damaged << texts.part_composition;
    }
  }
  if (contents.figures) {
    whole = true;
    lines << Bullet(texts.figures_part.arg(contents.figures->figure_count));
  }
  if (!damaged.isEmpty())
    lines << Bullet(texts.damaged_part.arg(damaged.join(QStringLiteral(", "))));
  if (!whole) lines << texts.nothing_whole;
  // A time that is invalid or not after the epoch counts as unknown and is shown as a question
  // mark.
  const QString when =
      contents.written.isValid() && contents.written.toMSecsSinceEpoch() > 0
          ? QLocale().toString(contents.written.toLocalTime(), QLocale::ShortFormat)
          : QStringLiteral("?");
  return texts.offer.arg(when, lines.join(QLatin1Char('\n')));
}

void RecoveryKeeper::OfferLeftJournals() {
  if (!host_.dialogs) return;
  std::vector<LeftJournal> left = FindLeftJournals(root_, folder_.Path());
  for (LeftJournal& journal : left) {
    const RecoveryTexts texts = Texts();
    const JournalContents& contents = journal.reading.contents;
    // A journal that is too new or holds no part can still be discarded or kept, so the question
    // appears with two choices instead of three.
    const bool offered = !journal.reading.newer_version && !contents.Empty();
    QStringList choices;
    if (offered) choices << texts.restore_choice;
    choices << texts.discard_choice << texts.later_choice;
    const int choice = host_.dialogs->Choose(host_.window, DescribeJournal(journal), choices);
    // The answer is compared by text because positions shift: index 0 is Restore when that is
    // offered and Discard otherwise. A negative result, with no choice taken, counts as Later, so
    // nothing is deleted.
    const QString taken = choice >= 0 ? choices[choice] : texts.later_choice;
    if (taken == texts.restore_choice) {
      RestoreJournal(journal);
      journal.Remove();
      // Puts the restored work into this editor's own journal at once, without the settling time,
      // before the next question is shown.
      WriteNow();
    } else if (taken == texts.discard_choice) {
      journal.Remove();
    } else {
      journal.Keep();
    }
  }
}

// Restores the parts independently: a failure in one adds its line to the closing message and the
// others go on. The dialogs must exist, which OfferLeftJournals checks before calling.
void RecoveryKeeper::RestoreJournal(const LeftJournal& left) {
  const RecoveryTexts texts = Texts();
  const JournalContents& contents = left.reading.contents;
  QStringList said;
  if (contents.mission && host_.mission) said << Bullet(RestoreMission(*contents.mission, left));
  if (contents.composition && host_.composition) {
    try {
      // Parsing comes before Restore, so unreadable bytes raise their error while the composition
      // is still untouched.
      const CompositionState state = ParseCompositionState(*contents.composition);
      ObjectPictureCache cache;
      host_.composition->Restore(state, [&cache](const CompositionRow& cells) {
        return PictureOrPlaceholder(cache, cells);
      });
      said << Bullet(texts.composition_part.arg(state.objects.size()));
    } catch (const Error& error) {
      said << Bullet(texts.not_restored.arg(texts.part_composition, error.Text()));
    }
  }
  if (contents.figures && host_.figures) {
    if (host_.figures->Deserialise(contents.figures->bytes)) {
      // The count is read from the model after loading, not from the number stored in the journal.
      said << Bullet(texts.figures_part.arg(host_.figures->FigureCount()));
    } else {
      said << Bullet(texts.damaged_part.arg(texts.part_figures));
    }
  }
  for (const QString& part : left.reading.damaged) {
    said << Bullet(texts.damaged_part.arg(PartName(texts, part)));
  }
  host_.dialogs->Message(host_.window, texts.restored.arg(said.join(QLatin1Char('\n'))));
}

// Returns the line for the closing message, for success and failure alike. The edits are replayed
// through the undo stack, so they arrive as unsaved changes the user can undo.
QString RecoveryKeeper::RestoreMission(const MissionJournal& journal, const LeftJournal& left) {
  const RecoveryTexts texts = Texts();
  const QString& path = journal.base.path;
  OpenedMission& mission = *host_.mission;
  QString target = path;
  bool into_new_file = false;
  QUndoStack& undo = mission.UndoStack();
  bool in_macro = false;
  try {
    // The file is compared again here, since it may have changed while the question stood open.
    switch (CompareWithFile(journal.base, path)) {
      case BaseMatch::kSame:
        break;
      case BaseMatch::kMissing:
        return texts.not_restored.arg(texts.part_mission, texts.mission_gone.arg(path));
      case BaseMatch::kChanged: {
        // Never onto the changed file: the base's bytes into a new file beside it.
        const std::optional<std::string> bytes = FindBaseBytes(journal.base, left.BaseCopyPath());
        if (!bytes) return texts.not_restored.arg(texts.part_mission, texts.base_gone.arg(path));
        target = RecoveredMissionPath(path);
        // A refused new file is turned into an error, which the handler below reports; the mission
        // is not opened then.
        if (!WriteNewFile(target, *bytes)) ThrowCreateError(target, QStringLiteral("File exists"));
        into_new_file = true;
        break;
      }
    }
    host_.open_mission(target, journal.base.game_folder);
    // open_mission returns nothing, so success is judged by the path now open. Without this check
    // the edits could land in whatever mission was open before.
    if (mission.Path() != target) {
      return texts.not_restored.arg(texts.part_mission, FileName(target));
    }
    const std::optional<LineChange> lines = LinesToRestore(mission, journal);
    // The macro makes lines and cells one undo step, named after the Restore choice.
    undo.beginMacro(texts.restore_choice);
    in_macro = true;
    // Lines go first, because CellsToRestore reads the mission after they are in place. The undo
    // stack owns the pushed commands.
    if (lines) undo.push(new ChangeLines(mission, *lines));
    std::vector<CellChange> cells = CellsToRestore(mission, journal);
    if (!cells.empty()) undo.push(new EditTileCells(mission, std::move(cells)));
    undo.endMacro();
    in_macro = false;
    if (host_.refresh_map) host_.refresh_map();
  } catch (const Error& error) {
    // An open macro must be closed even after an error, or later edits would be collected into it.
    if (in_macro) undo.endMacro();
    return texts.not_restored.arg(texts.part_mission, error.Text());
  }
  // Both numbers come from the journal, not from the commands pushed above.
  const QString tiles = QString::number(journal.TilesChanged());
  const QString lines = QString::number(journal.lines_changed);
  return into_new_file ? texts.restored_into.arg(FileName(target), tiles, lines)
                       : texts.restored_mission.arg(FileName(path), tiles, lines);
}

}  // namespace vesk
