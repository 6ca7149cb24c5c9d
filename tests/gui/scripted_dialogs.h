#pragma once

#include <QColor>
#include <QString>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "widgets/dialogs.h"

namespace vesk::test {

// Dialogs answered from a script: each call takes the next answer of its kind from the queue (a
// dialog with no answer queued is cancelled) and is recorded with what it was shown.
class ScriptedDialogs : public Dialogs {
 public:
  enum class Kind {
    kFolder,
    kOpen,
    kSave,
    kOpenPicture,
    kSavePicture,
    kColor,
    kMessage,
    kError,
    kAskToSave,
    kChoice
  };

  struct Shown {
    Kind kind;
    QString text;          // title of a folder browser, text of a message or error box
    QString start_folder;  // where a file dialog or the folder browser started
    QString filter;
  };
  // A check box a file dialog offered: its caption and its state when the dialog opened.
  struct OptionShown {
    QString text;
    bool checked = false;
  };

  // Queue an answer for the next dialog of this kind; std::nullopt cancels it.
  void Answer(Kind kind, std::optional<QString> answer);
  void AnswerColor(std::optional<QColor> answer);
  // Queue the answer to the next unsaved-work question; with none queued it is cancelled.
  void AnswerSave(SaveChoice answer);
  // Queue the state the user leaves the next offered check box in, when the dialog is confirmed.
  void AnswerOption(bool checked);

  std::optional<QString> BrowseFolder(QWidget* parent, const QString& title,
                                      const QString& start_folder) override;
  std::optional<QString> OpenFile(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> OpenPicture(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> SavePicture(QWidget* parent, const FileRequest& request) override;
  std::optional<QColor> PickColor(QWidget* parent, const QColor& initial) override;
  void Message(QWidget* parent, const QString& text) override;
  void ErrorBox(QWidget* parent, const QString& text) override;
  // Answered with the text of a choice (Answer(Kind::kChoice, ...)); unanswered, the box is closed.
  // The record holds the question as text and the choices joined by "|" as filter.
  int Choose(QWidget* parent, const QString& text, const QStringList& choices) override;
  SaveChoice AskToSave(QWidget* parent, const QString& text) override;

  const std::vector<Shown>& History() const { return shown_; }
  // Texts of the error boxes / message boxes shown so far.
  std::vector<QString> Errors() const;
  std::vector<QString> Messages() const;
  // Texts of the unsaved-work questions asked so far.
  std::vector<QString> SaveQuestions() const;
  // The last dialog of a kind that was shown, if any.
  std::optional<Shown> Last(Kind kind) const;
  // The check boxes file dialogs offered, in order.
  const std::vector<OptionShown>& OptionsShown() const { return options_shown_; }
  // Answers queued but never asked for.
  size_t Unused() const;

 private:
  std::optional<QString> Take(Kind kind, Shown shown);
  std::vector<QString> TextsOf(Kind kind) const;

  std::deque<std::pair<Kind, std::optional<QString>>> answers_;
  std::deque<std::optional<QColor>> colors_;
  std::deque<SaveChoice> save_answers_;
  std::deque<bool> options_;
  std::vector<OptionShown> options_shown_;
  std::vector<Shown> shown_;
};

}  // namespace vesk::test
