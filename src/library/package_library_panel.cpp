/*
 * Builds the dock panel and its draggable list, and turns what the user does into proxy settings
 * or signals. The filter box and the order box act on the panel's own proxy, so the model behind
 * it stays as it is and another panel on the same model keeps its own view. A chosen folder, an
 * activated package and a closed panel are only announced; a listener has to act on them.
 */
#include "library/package_library_panel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/package_filter_model.h"
#include "library/package_item_delegate.h"
#include "library/package_list_model.h"
#include "widgets/dialogs.h"
#include "widgets/named_widget.h"

namespace vesk {

PackageListView::PackageListView(QWidget* parent) : QListView(parent) {
  setObjectName(QStringLiteral("PackageList"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  setUniformItemSizes(true);  // 2,000 entries are laid out without asking each for its size
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Drags the current entry, as a copy whatever actions the caller offers. The proxy passes mimeData
// on to the package model, which answers null for an entry without a path; no drag starts then.
void PackageListView::startDrag(Qt::DropActions) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !model()) return;
  QMimeData* data = model()->mimeData({current});
  if (!data) return;
  auto* drag = new QDrag(this);
  // The drag owns the data from here on.
  drag->setMimeData(data);
  const QImage thumbnail = current.data(PackageListModel::kThumbnailRole).value<QImage>();
  if (!thumbnail.isNull()) {
    drag->setPixmap(QPixmap::fromImage(thumbnail));
    drag->setHotSpot(QPoint(0, 0));  // the picture's top-left goes where it is dropped
  }
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

PackageLibraryPanel::PackageLibraryPanel(Dialogs& dialogs, QWidget* parent)
    : QDockWidget(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("PackageLibrary"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
  auto* content = new QWidget(this);
  filter_box_ = Named<QLineEdit>(content, "PackageFilter");
  filter_box_->setClearButtonEnabled(true);
  order_box_ = Named<QComboBox>(content, "PackageOrder");
  // Two empty entries hold the places, 0 for by name and 1 for by date, until ApplyLanguage fills
  // them. They are added before the signal is connected, so this does not reach the proxy.
  order_box_->addItems({QString(), QString()});
  folder_button_ = Named<QPushButton>(content, "PackageFolder");
  folder_label_ = Named<QLabel>(content, "PackageFolderName");
  folder_label_->setMinimumWidth(40);
  note_ = Named<QLabel>(content, "PackageNote");
  note_->setWordWrap(true);
  list_ = new PackageListView(content);
  shown_ = new PackageFilterModel(this);
  delegate_ = new PackageItemDelegate(this);
  list_->setModel(shown_);
  list_->setItemDelegate(delegate_);

  auto* top = new QHBoxLayout;
  top->addWidget(filter_box_, 1);
  top->addWidget(order_box_);
  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(folder_button_);
  folder_row->addWidget(folder_label_, 1);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(top);
  layout->addLayout(folder_row);
  layout->addWidget(note_);
  layout->addWidget(list_, 1);
  setWidget(content);
  setMinimumWidth(220);

  connect(filter_box_, &QLineEdit::textChanged, shown_, &PackageFilterModel::SetNameFilter);
  connect(order_box_, &QComboBox::currentIndexChanged, this, [this](int index) {
    shown_->SetOrder(index == 1 ? PackageFilterModel::Order::kByDate
                                : PackageFilterModel::Order::kByName);
  });
  connect(folder_button_, &QPushButton::clicked, this, &PackageLibraryPanel::ChooseFolder);
  const auto activate = [this](const QModelIndex& index) {
    const QString path = index.data(PackageListModel::kTextPathRole).toString();
    if (!path.isEmpty()) emit PackageActivated(path);
  };
  // A double-click or Enter on a package.
  connect(list_, &QListView::activated, this, activate);
  // Comes last because it writes to the widgets and the delegate made above.
  ApplyLanguage(Language::kEnglish);
}

PackageLibraryPanel::~PackageLibraryPanel() = default;

// A null model is allowed: the folder label is then empty and the note about the missing folder
// shows.
void PackageLibraryPanel::SetModel(PackageListModel* model) {
  model_ = model;
  shown_->setSourceModel(model);
  // The label follows each finished scan, so a new folder's name appears once its scan is in.
  if (model) connect(model, &PackageListModel::Scanned, this, &PackageLibraryPanel::ShowFolder);
  ShowFolder();
}

void PackageLibraryPanel::ApplyLanguage(Language language) {
  texts_ = PackageLibraryTextsFor(language);
  setWindowTitle(texts_.title);
  filter_box_->setPlaceholderText(texts_.filter_placeholder);
  order_box_->setItemText(0, texts_.by_name);
  order_box_->setItemText(1, texts_.by_date);
  folder_button_->setText(texts_.choose_folder);
  note_->setText(texts_.no_folder);
  delegate_->SetTexts(texts_);
  // The delegate's words are not model data, so no dataChanged comes for them; the visible rows
  // have to be repainted here.
  list_->viewport()->update();
}

void PackageLibraryPanel::ShowFolder() {
  const QString folder = model_ ? model_->Folder() : QString();
  folder_label_->setText(QDir::toNativeSeparators(folder));
  folder_label_->setToolTip(QDir::toNativeSeparators(folder));
  note_->setVisible(folder.isEmpty());
}

void PackageLibraryPanel::ChooseFolder() {
  const QString start = model_ ? model_->Folder() : QString();
  // No value means that no folder was chosen. The model is not touched here: the label changes
  // only after a listener has set the folder and it was scanned.
  const std::optional<QString> folder = dialogs_.BrowseFolder(this, texts_.folder_title, start);
  if (folder) emit FolderChosen(*folder);
}

void PackageLibraryPanel::closeEvent(QCloseEvent* event) {
  // The base class goes first, since the event's final state tells whether the panel really
  // closes; a refused close is not announced.
  QDockWidget::closeEvent(event);
  if (event->isAccepted()) emit Closed();
}

}  // namespace vesk
