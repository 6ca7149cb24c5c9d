#pragma once

// Every dialog the windows show goes through this interface: the program uses the Qt dialogs, tests
// answer from a script and record what was shown.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace vesk {

// A file dialog request. The filter uses the classic "Name|*.ext|Name|*" form.
struct FileRequest {
  QString start_folder;
  QString filter;
  QString title;
  // A check box offered beside the file name, when `option` is set: its caption, and the state it
  // starts in and that the dialog leaves there when the user confirms.
  QString option_text;
  bool* option = nullptr;
};

// The answers to the question asked before unsaved work would be lost.
enum class SaveChoice { kSave, kDiscard, kCancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The folder browser; a folder path without trailing separator, or nothing when cancelled.
  virtual std::optional<QString> BrowseFolder(QWidget* parent, const QString& title,
                                              const QString& start_folder) = 0;
  virtual std::optional<QString> OpenFile(QWidget* parent, const FileRequest& request) = 0;
  virtual std::optional<QString> SaveFile(QWidget* parent, const FileRequest& request) = 0;
  virtual std::optional<QString> OpenPicture(QWidget* parent, const FileRequest& request) = 0;
  virtual std::optional<QString> SavePicture(QWidget* parent, const FileRequest& request) = 0;
  virtual std::optional<QColor> PickColor(QWidget* parent, const QColor& initial) = 0;
  // A plain message box with one text and an OK button.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // The standard error box for a failure inside a handler.
  virtual void ErrorBox(QWidget* parent, const QString& text) = 0;
  // A question answered by one of `choices`, each a button: the index of the choice taken, or -1
  // when the box was closed without one.
  virtual int Choose(QWidget* parent, const QString& text, const QStringList& choices) = 0;
  // The question before unsaved work goes: `text` and the standard Save, Discard and Cancel
  // buttons. Closing the box answers Cancel.
  virtual SaveChoice AskToSave(QWidget* parent, const QString& text) = 0;
  // The About box: `text` beside the program's icon. Without a box of its own, a message box.
  virtual void About(QWidget* parent, const QString& text) { Message(parent, text); }
};

// "VOL|*.vol|...|*" -> "VOL (*.vol);;... (*)".
QString ToQtFilter(const QString& classic_filter);

// The Qt implementation used by the program.
class QtDialogs : public Dialogs {
 public:
  std::optional<QString> BrowseFolder(QWidget* parent, const QString& title,
                                      const QString& start_folder) override;
  std::optional<QString> OpenFile(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> SaveFile(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> OpenPicture(QWidget* parent, const FileRequest& request) override;
  std::optional<QString> SavePicture(QWidget* parent, const FileRequest& request) override;
  std::optional<QColor> PickColor(QWidget* parent, const QColor& initial) override;
  void Message(QWidget* parent, const QString& text) override;
  void ErrorBox(QWidget* parent, const QString& text) override;
  int Choose(QWidget* parent, const QString& text, const QStringList& choices) override;
  SaveChoice AskToSave(QWidget* parent, const QString& text) override;
  void About(QWidget* parent, const QString& text) override;
};

// Runs a handler's work; a failure shows the error box with its text and the program goes on.
// What the work changed before the failure stays. Returns false when it failed.
bool RunGuarded(Dialogs& dialogs, QWidget* parent, const std::function<void()>& work);

}  // namespace vesk
