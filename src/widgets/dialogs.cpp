/*
 * Implements the dialog interface with Qt's file, colour and message boxes, and turns exceptions
 * into error boxes. File requests have their filter converted to Qt's form, and an empty path from
 * Qt becomes an empty optional, so callers test one thing for a cancelled dialog. Message boxes
 * pass through ShowBox, which fixes the text format before the box runs. RunGuarded works on the
 * abstract interface, so its errors appear through whatever implementation the caller passes.
 */
#include "widgets/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <new>
#include <vector>

#include "platform/errors.h"
#include "widgets/menu_items.h"

namespace vesk {
namespace {

// The file dialogs return the path of an existing file without asking, so a question about
// overwriting is left to the caller.
constexpr QFileDialog::Options kFileOptions = QFileDialog::DontConfirmOverwrite;

// Qt's file dialogs report a cancel as an empty path.
std::optional<QString> Answer(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path;
}

// The picture dialogs offer bitmaps when the caller names no filter of its own.
QString PictureFilter(const FileRequest& request) {
  // The default text is already in Qt's form and must not go through ToQtFilter: having no "|", it
  // would come out empty.
  return request.filter.isEmpty()
             ? QCoreApplication::translate("Dialogs", "Bitmaps (*.bmp);;All files (*)")
             : ToQtFilter(request.filter);
}

// Every message box is made here: its text is shown as written, never as rich text, since it may
// carry text from a file (a mission's field can hold markup that would draw a forged message).
int ShowBox(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}

QMessageBox::StandardButton ShowStandardBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
  box.setDefaultButton(default_button);
  ShowBox(box);
  // The clicked button is mapped back to its standard value; a box that ended without a clicked
  // button gives NoButton.
  return box.standardButton(box.clickedButton());
}

}  // namespace

QString ToQtFilter(const QString& classic_filter) {
  if (classic_filter.isEmpty()) return {};
  const QStringList parts = classic_filter.split('|');
  QStringList choices;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the name is
    // not replaced in turn.
    choices << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return choices.join(QStringLiteral(";;"));
}

std::optional<QString> QtDialogs::BrowseFolder(QWidget* parent, const QString& title,
                                               const QString& start_folder) {
  QString folder =
      QFileDialog::getExistingDirectory(parent, title, start_folder, QFileDialog::ShowDirsOnly);
  // The length check keeps a lone "/" whole and lets the empty path of a cancelled dialog through
  // to Answer.
  if (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\'))) folder.chop(1);
  return Answer(folder);
}

std::optional<QString> QtDialogs::OpenFile(QWidget* parent, const FileRequest& request) {
  return Answer(QFileDialog::getOpenFileName(parent, request.title, request.start_folder,
                                             ToQtFilter(request.filter), nullptr, kFileOptions));
}

std::optional<QString> QtDialogs::SaveFile(QWidget* parent, const FileRequest& request) {
  return Answer(QFileDialog::getSaveFileName(parent, request.title, request.start_folder,
                                             ToQtFilter(request.filter), nullptr, kFileOptions));
}

std::optional<QString> QtDialogs::OpenPicture(QWidget* parent, const FileRequest& request) {
  return Answer(QFileDialog::getOpenFileName(parent, request.title, request.start_folder,
                                             PictureFilter(request), nullptr, kFileOptions));
}

// Without an option this is the ordinary save dialog; with one, a dialog object is built by hand
// so that a check box can be added and read afterwards.
std::optional<QString> QtDialogs::SavePicture(QWidget* parent, const FileRequest& request) {
  if (!request.option) {
    return Answer(QFileDialog::getSaveFileName(parent, request.title, request.start_folder,
                                               PictureFilter(request), nullptr, kFileOptions));
  }
  // The system's own dialog takes no controls of ours: Qt's dialog carries the check box under
  // its file name and type rows.
  QFileDialog dialog(parent, request.title, request.start_folder, PictureFilter(request));
  // Qt's own dialog must be chosen before layout() is asked for below, since a native dialog has
  // no Qt layout to add a row to.
  dialog.setOptions(kFileOptions | QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog is the parent and deletes the check box, so the box must be read while the dialog
  // still exists.
  auto* box = new QCheckBox(request.option_text, &dialog);
  box->setObjectName(QStringLiteral("DialogOption"));
  box->setChecked(*request.option);
  // The cast guards against a layout that is no grid. The new row goes below the existing ones and
  // spans all columns.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
  }
  // Leaving here on a cancel comes before the write to the caller's flag, which so keeps its old
  // state.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  *request.option = box->isChecked();
  return Answer(dialog.selectedFiles().front());
}

std::optional<QColor> QtDialogs::PickColor(QWidget* parent, const QColor& initial) {
  QColor colour = QColorDialog::getColor(initial, parent);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!colour.isValid()) return std::nullopt;
  return colour;
}

void QtDialogs::Message(QWidget* parent, const QString& text) {
  ShowStandardBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::ErrorBox(QWidget* parent, const QString& text) {
  ShowStandardBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

// The buttons are kept in the order in which they were added, and the place of the clicked one in
// that list is the answer: the second button gives 1. An empty list of choices gives -1.
int QtDialogs::Choose(QWidget* parent, const QString& text, const QStringList& choices) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                  QMessageBox::NoButton, parent);
  std::vector<QAbstractButton*> buttons;
  // The captions shown come from WithMnemonics, so the index returned is right only as long as
  // that list has the order of `choices`.
  for (const QString& choice : WithMnemonics(choices)) {
    buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
  }
  // The last choice is the cautious one: Escape and Enter take it.
  if (!buttons.empty()) {
    // The cast back is sound because addButton with a caption returns a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.back()));
    box.setEscapeButton(buttons.back());
  }
  ShowBox(box);
  const auto taken = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  return taken == buttons.end() ? -1 : static_cast<int>(taken - buttons.begin());
}

SaveChoice QtDialogs::AskToSave(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  // Qt's own buttons, with mnemonics (Alt+S, Alt+D, Alt+C in English), in the language chosen.
  box.button(QMessageBox::Save)->setText(QCoreApplication::translate("Dialogs", "&Save"));
  box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("Dialogs", "&Discard"));
  box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("Dialogs", "&Cancel"));
  ShowBox(box);
  const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
  switch (answer) {
    case QMessageBox::Save:
      return SaveChoice::kSave;
    case QMessageBox::Discard:
      return SaveChoice::kDiscard;
    // Whatever is not Save or Discard counts as Cancel, so no unexpected result can lead to
    // unsaved work being dropped.
    default:
      return SaveChoice::kCancel;
  }
}

void QtDialogs::About(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                  parent);
  box.setIconPixmap(ProgramIcon().pixmap(64, 64));
  ShowBox(box);
}

// The handlers run from the particular to the general: bad_alloc is a std::exception, so its
// clause must stand before that one to be reached. An exception of another kind is not caught here
// and goes on to the caller.
bool RunGuarded(Dialogs& dialogs, QWidget* parent, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const Error& error) {
    dialogs.ErrorBox(parent, error.Text());
  } catch (const std::bad_alloc&) {
    dialogs.ErrorBox(parent, QStringLiteral("Out of memory"));
  } catch (const std::exception& error) {
    dialogs.ErrorBox(parent, QString::fromUtf8(error.what()));
  }
  return false;
}

}  // namespace vesk
