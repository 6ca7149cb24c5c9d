/*
 * Stands in for the user at the program's dialogs: a test queues answers, the program's calls
 * consume them, and the test then reads what was shown. Paths and folders share one queue searched
 * by kind, while colours, save choices and check box states each have their own. No call waits for
 * input, so an answer must be queued before the action that opens its dialog. The record only
 * grows, so counts cover the object's whole life.
 */
#include "gui/scripted_dialogs.h"

namespace vesk::test {

// A queued std::nullopt cancels one dialog and still lets a later one of the same kind be
// answered.
void ScriptedDialogs::Answer(Kind kind, std::optional<QString> answer) {
  answers_.emplace_back(kind, std::move(answer));
}

void ScriptedDialogs::AnswerColor(std::optional<QColor> answer) { colors_.push_back(answer); }

void ScriptedDialogs::AnswerSave(SaveChoice answer) { save_answers_.push_back(answer); }
void ScriptedDialogs::AnswerOption(bool checked) { options_.push_back(checked); }

// Records the dialog even when no answer is found. Answers of other kinds are skipped and stay
// queued: with kOpen then kFolder waiting, a folder browser takes the second and leaves the first.
std::optional<QString> ScriptedDialogs::Take(Kind kind, Shown shown) {
  shown_.push_back(std::move(shown));
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (it->first == kind) {
      // Copied out first, because erase() destroys the element and invalidates the iterator.
      std::optional<QString> answer = it->second;
      answers_.erase(it);
      return answer;
    }
  }
  return std::nullopt;
}

std::optional<QString> ScriptedDialogs::BrowseFolder(QWidget*, const QString& title,
                                                     const QString& start_folder) {
  return Take(Kind::kFolder, {Kind::kFolder, title, start_folder, {}});
}

std::optional<QString> ScriptedDialogs::OpenFile(QWidget*, const FileRequest& request) {
  return Take(Kind::kOpen, {Kind::kOpen, request.title, request.start_folder, request.filter});
}

std::optional<QString> ScriptedDialogs::SaveFile(QWidget*, const FileRequest& request) {
  return Take(Kind::kSave, {Kind::kSave, request.title, request.start_folder, request.filter});
}

std::optional<QString> ScriptedDialogs::OpenPicture(QWidget*, const FileRequest& request) {
  return Take(Kind::kOpenPicture,
              {Kind::kOpenPicture, request.title, request.start_folder, request.filter});
}

std::optional<QString> ScriptedDialogs::SavePicture(QWidget*, const FileRequest& request) {
  // Recorded before the answer is applied, as the assignment below overwrites the caller's check
  // box state.
  if (request.option) options_shown_.push_back({request.option_text, *request.option});
  std::optional<QString> answer = Take(
      Kind::kSavePicture, {Kind::kSavePicture, request.title, request.start_folder, request.filter});
  // A cancelled dialog leaves the caller's state alone and keeps the queued one for the next
  // confirmed dialog.
  if (answer && request.option && !options_.empty()) {
    *request.option = options_.front();
    options_.pop_front();
  }
  return answer;
}

std::optional<QColor> ScriptedDialogs::PickColor(QWidget*, const QColor& initial) {
  // A colour has no text of its own, so its #rrggbb name is recorded, without alpha.
  shown_.push_back({Kind::kColor, initial.name(), {}, {}});
  if (colors_.empty()) return std::nullopt;
  std::optional<QColor> answer = colors_.front();
  colors_.pop_front();
  return answer;
}

void ScriptedDialogs::Message(QWidget*, const QString& text) {
  shown_.push_back({Kind::kMessage, text, {}, {}});
}

void ScriptedDialogs::ErrorBox(QWidget*, const QString& text) {
  shown_.push_back({Kind::kError, text, {}, {}});
}

SaveChoice ScriptedDialogs::AskToSave(QWidget*, const QString& text) {
  shown_.push_back({Kind::kAskToSave, text, {}, {}});
  if (save_answers_.empty()) return SaveChoice::kCancel;
  const SaveChoice answer = save_answers_.front();
  save_answers_.pop_front();
  return answer;
}

std::vector<QString> ScriptedDialogs::TextsOf(Kind kind) const {
  std::vector<QString> out;
  for (const Shown& s : shown_) {
    if (s.kind == kind) out.push_back(s.text);
  }
  return out;
}

std::vector<QString> ScriptedDialogs::Errors() const { return TextsOf(Kind::kError); }

std::vector<QString> ScriptedDialogs::Messages() const { return TextsOf(Kind::kMessage); }

std::vector<QString> ScriptedDialogs::SaveQuestions() const { return TextsOf(Kind::kAskToSave); }

// Searches from the newest entry back and returns a copy, which stays valid when later dialogs
// make the record grow.
std::optional<ScriptedDialogs::Shown> ScriptedDialogs::Last(Kind kind) const {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if (it->kind == kind) return *it;
  }
  return std::nullopt;
}

// A queued cancellation counts here like any other answer.
size_t ScriptedDialogs::Unused() const {
  return answers_.size() + colors_.size() + save_answers_.size();
}

}  // namespace vesk::test
