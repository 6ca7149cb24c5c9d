#pragma once

// The Packages panel ("PackageLibrary"): the packages of the object folder as pictures to drag
// onto a map, with a filter box, the choice of order and a folder chooser. The compositing window
// and the main window each show one; both show the same PackageListModel.

#include <QDockWidget>
#include <QListView>

#include "shared/ui_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

class Dialogs;
class PackageFilterModel;
class PackageItemDelegate;
class PackageListModel;

// The list ("PackageList"): a drag carries the package's text path, and shows its picture with
// its top-left corner under the pointer, where the drop places it.
class PackageListView : public QListView {
  Q_OBJECT

 public:
  explicit PackageListView(QWidget* parent = nullptr);

 protected:
  void startDrag(Qt::DropActions supported_actions) override;
};

class PackageLibraryPanel : public QDockWidget {
  Q_OBJECT

 public:
  PackageLibraryPanel(Dialogs& dialogs, QWidget* parent = nullptr);
  ~PackageLibraryPanel() override;

  // The packages shown; the panel does not own them.
  void SetModel(PackageListModel* model);
  PackageListModel* Model() const { return model_; }
  PackageFilterModel* Shown() const { return shown_; }
  PackageListView* List() const { return list_; }

  void ApplyLanguage(Language language);
  // Shows the model's folder beside the chooser (after the model's folder changed).
  void ShowFolder();

 signals:
  // A double-click or Enter on a package.
  void PackageActivated(const QString& text_path);
  // The folder chooser confirmed a folder.
  void FolderChosen(const QString& folder);
  // The panel's close button.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChooseFolder();

  Dialogs& dialogs_;
  PackageLibraryTexts texts_ = PackageLibraryTextsFor(Language::kEnglish);
  PackageListModel* model_ = nullptr;
  PackageFilterModel* shown_ = nullptr;
  PackageItemDelegate* delegate_ = nullptr;
  QLineEdit* filter_box_ = nullptr;
  QComboBox* order_box_ = nullptr;
  QPushButton* folder_button_ = nullptr;
  QLabel* folder_label_ = nullptr;
  QLabel* note_ = nullptr;
  PackageListView* list_ = nullptr;
};

}  // namespace vesk
