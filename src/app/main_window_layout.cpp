// The main window's controls and their arrangement. The map view and the tab strip take the room
// the window gains; the right-hand panels keep their width and follow the right edge.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "mapview/map_surface.h"
#include "mission/tile_table_model.h"
#include "shared/captions.h"
#include "widgets/line_memo.h"
#include "widgets/menu_items.h"
#include "widgets/named_widget.h"
#include "widgets/one_line_cells.h"
#include "widgets/undo.h"
#include "widgets/view_zoom.h"
#include "widgets/window_title.h"

namespace vesk {
namespace {

// Both scrolling views are the same class, so whatever sets the extraction view apart from the map
// view is set after this call.
MapSurface* MakeView(QWidget* parent, const char* name) { return Named<MapSurface>(parent, name); }

// Designed column widths of the tile table.
constexpr int kColumnWidths[kTileColumnCount] = {47, 47, 48, 51, 55, 53, 51, 79, 53, 51, 64};
// The table panel and the extraction panel share this width because they stand in one column;
// going from one to the other leaves the map view's width as it was.
constexpr int kPanelWidth = 433;

}  // namespace

// Makes each control first and places it in a layout afterwards. The menus and the geometry switch
// come last, because they look up widgets made here by object name.
void MainWindow::BuildControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowIcon(ProgramIcon());
  SetTitleWithModifiedMarker(this, QString::fromLatin1(kMainCaption));
  resize(1159, 809);
  // At the minimum width the right column's 433 and the right margin of 22 leave 825 - 433 - 22 =
  // 370 for the left column. Its side margins of 8 and 6 leave 356 for the map view and the button
  // row above it.
  setMinimumSize(825, 625);
  QFont form_font = font();
  // Pixels rather than points: the buttons have fixed pixel sizes, and text sized in points would
  // grow with the screen's resolution and could outgrow them. Child widgets inherit this font.
  form_font.setPixelSize(11);
  setFont(form_font);

  // Left column: tab strip, buttons and language box, map view.
  mode_tabs_ = Named<QTabBar>(this, "TabControl1");
  // The tabs get no text here, only their number and order.
  for (int i = 0; i < 4; ++i) mode_tabs_->addTab(QString());
  mode_tabs_->setExpanding(false);
  mode_tabs_->setDrawBase(true);

  open_button_ = Named<QPushButton>(this, "Button1");
  reset_button_ = Named<QPushButton>(this, "Button2");
  snapshot_button_ = Named<QPushButton>(this, "Button7");
  open_button_->setFixedSize(75, 25);
  reset_button_->setFixedSize(75, 25);
  snapshot_button_->setFixedSize(73, 25);
  language_box_ = Named<QComboBox>(this, "ComboBox1");
  // The box accepts typing, but NoInsert keeps typed text from becoming a new entry, so the
  // indexes 0 and 1 keep their meaning.
  language_box_->setEditable(true);
  language_box_->setInsertPolicy(QComboBox::NoInsert);
  language_box_->addItems(
      {DesignedText("MainWindow", "ComboBox1", 0), DesignedText("MainWindow", "ComboBox1", 1)});
  language_box_->setCurrentIndex(0);
  language_box_->setFixedWidth(81);

  map_view_ = MakeView(this, "ScrollBox1");
  map_view_->setMinimumSize(120, 120);
  map_zoom_ = new ViewZoom(map_view_, QStringLiteral("Map"));

  template_picture_ = Named<QLabel>(this, "ImageObr");
  template_copy_ = Named<QLabel>(this, "ImageMObr");
  program_folder_label_ = Named<QLabel>(this, "Label3");
  for (QLabel* hidden : {template_picture_, template_copy_, program_folder_label_}) hidden->hide();
  // These labels belong to no layout, so their places are set by hand: the first spans x 8 to 113
  // and the second starts at 120, leaving a gap of 7.
  template_picture_->setGeometry(8, 24, 105, 105);
  template_copy_->setGeometry(120, 24, 105, 105);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  buttons->addWidget(open_button_);
  buttons->addWidget(reset_button_);
  buttons->addWidget(snapshot_button_);
  // The stretch takes up the spare width, which keeps the buttons at the left and the language box
  // at the right edge.
  buttons->addStretch(1);
  buttons->addWidget(language_box_);

  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(7);
  left->addWidget(mode_tabs_);
  auto* left_inner = new QVBoxLayout;
  left_inner->setContentsMargins(8, 0, 6, 0);
  left_inner->setSpacing(15);
  left_inner->addLayout(buttons);
  left_inner->addWidget(map_view_, 1);
  // The layout's own spacing of 15 still applies between the two widgets, so 15 - 9 leaves 6
  // pixels.
  left_inner->addSpacing(-9);  // the zoom row sits close under the view it zooms
  left_inner->addWidget(map_zoom_->Controls(this));
  left->addLayout(left_inner, 1);

  // Right column: the table panel of the main mode.
  table_panel_ = Named<QWidget>(this, "PanelSG");
  table_panel_->setFixedWidth(kPanelWidth);
  refresh_button_ = Named<QPushButton>(table_panel_, "Button4");
  refresh_button_->setFixedSize(81, 25);
  table_editing_box_ = Named<QCheckBox>(table_panel_, "CheckBox3");
  export_button_ = Named<QPushButton>(table_panel_, "Button5");
  export_button_->setFixedSize(81, 25);
  save_mission_button_ = Named<QPushButton>(table_panel_, "SaveMission");
  save_mission_button_->setMinimumHeight(25);
  export_memo_ = Named<LineMemo>(table_panel_, "Memo1");
  export_memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  export_memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  export_memo_->setFixedHeight(161);
  tile_grid_ = Named<QTableView>(table_panel_, "StringGrid1");
  // A view does not take ownership of its model or its delegate, so both get the table as parent
  // and are deleted with it.
  table_model_ = new TileTableModel(&mission_, tile_grid_);
  table_model_->setObjectName(QStringLiteral("StringGrid1Model"));
  tile_grid_->setModel(table_model_);
  tile_grid_->setItemDelegate(new OneLineCellDelegate(tile_grid_));
  tile_grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tile_grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // No click or key opens a cell editor while these triggers are in force.
  tile_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control (the Problems list) instead of the next cell; the arrow keys
  // move between cells.
  tile_grid_->setTabKeyNavigation(false);
  tile_grid_->verticalHeader()->setVisible(false);
  tile_grid_->verticalHeader()->setDefaultSectionSize(20);
  // Rows stay 20 pixels high and can't be dragged, while the column widths below are only starting
  // values that the user can change.
  tile_grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tile_grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // A selected row touches each column, so with highlighting on all the headers would light up at
  // once.
  tile_grid_->horizontalHeader()->setHighlightSections(false);
  // The widths add up to 599, more than the 425 the panel has inside its left margin of 8, so the
  // table starts out scrolling sideways.
  for (int c = 0; c < kTileColumnCount; ++c) tile_grid_->setColumnWidth(c, kColumnWidths[c]);

  auto* sg_top = new QHBoxLayout;
  sg_top->setContentsMargins(0, 0, 0, 0);
  sg_top->addWidget(refresh_button_);
  sg_top->addSpacing(6);
  sg_top->addWidget(table_editing_box_);
  sg_top->addStretch(1);
  sg_top->addWidget(save_mission_button_);
  sg_top->addWidget(export_button_);
  auto* sg = new QVBoxLayout(table_panel_);
  sg->setContentsMargins(8, 0, 0, 0);
  sg->setSpacing(7);
  sg->addLayout(sg_top);
  sg->addWidget(export_memo_);
  // The table is not added to this layout itself but handed to the Problems panel, so it must
  // exist by now. The stretch gives that panel the height left under the fixed memo.
  sg->addWidget(BuildProblemsPanel(tile_grid_), 1);

  // Right column: the extraction panel, hidden in the main mode.
  extraction_panel_ = Named<QWidget>(this, "PanelExtract");
  extraction_panel_->setFixedWidth(kPanelWidth);
  poly_label_ = Named<QLabel>(extraction_panel_, "Label1");
  poly_label_->setText(QStringLiteral("POLY:"));
  tile_label_ = Named<QLabel>(extraction_panel_, "Label2");
  tile_label_->setText(QStringLiteral("TILE:"));
  poly_choice_list_ = Named<QListWidget>(extraction_panel_, "ListBox1");
  tile_choice_list_ = Named<QListWidget>(extraction_panel_, "ListBox2");
  for (QListWidget* list : {poly_choice_list_, tile_choice_list_}) list->setFixedSize(121, 113);
  reset_choice_button_ = Named<QPushButton>(extraction_panel_, "Button8");
  reset_choice_button_->setFixedSize(129, 25);
  poly_mode_button_ = Named<QRadioButton>(extraction_panel_, "RadioButton1");
  poly_mode_button_->setText(QStringLiteral("Poly"));
  // Radio buttons with the same parent exclude each other, so checking Tile unchecks this one.
  // Giving either another parent would break the pair.
  poly_mode_button_->setChecked(true);
  tile_mode_button_ = Named<QRadioButton>(extraction_panel_, "RadioButton2");
  tile_mode_button_->setText(QStringLiteral("Tile"));
  hide_chosen_box_ = Named<QCheckBox>(extraction_panel_, "CheckBox1");
  hide_chosen_box_->setChecked(true);
  record_box_ = Named<QCheckBox>(extraction_panel_, "CheckBox2");
  extract_button_ = Named<QPushButton>(extraction_panel_, "Button3");
  extract_button_->setFixedSize(129, 25);
  renumber_box_ = Named<QCheckBox>(extraction_panel_, "CheckBox4");
  renumber_box_->setChecked(true);
  extraction_view_ = MakeView(extraction_panel_, "ScrollBox2");
  // The extraction view scrolls over the copies shown, not over the hidden ones.
  extraction_view_->SetRangeCoversShownOnly(true);
  extraction_zoom_ = new ViewZoom(extraction_view_, QStringLiteral("Extraction"));
  // Both views show in the extraction mode: the keys zoom the one last pointed at or clicked.
  ViewZoom::ShareKeys({map_zoom_, extraction_zoom_});

  auto* choices = new QGridLayout;
  choices->setContentsMargins(0, 0, 0, 0);
  choices->setHorizontalSpacing(7);
  choices->setVerticalSpacing(0);
  choices->addWidget(poly_label_, 0, 0);
  choices->addWidget(tile_label_, 0, 1);
  choices->addWidget(poly_choice_list_, 1, 0, Qt::AlignTop);
  choices->addWidget(tile_choice_list_, 1, 1, Qt::AlignTop);
  auto* tools = new QGridLayout;
  tools->setContentsMargins(16, 0, 0, 0);
  tools->setVerticalSpacing(2);
  tools->addWidget(reset_choice_button_, 0, 0, 1, 2);
  tools->addWidget(poly_mode_button_, 1, 0);
  tools->addWidget(hide_chosen_box_, 1, 1);
  tools->addWidget(tile_mode_button_, 2, 0);
  tools->addWidget(record_box_, 2, 1);
  tools->addWidget(extract_button_, 3, 0, 1, 2);
  tools->addWidget(renumber_box_, 4, 0, 1, 2);
  // Row 5 is empty and takes the spare height, which keeps the rows above it packed together.
  tools->setRowStretch(5, 1);
  // The tools span the label row and the list row; in the first row alone their height would push
  // the lists down, away from their labels.
  choices->addLayout(tools, 0, 2, 2, 1);
  choices->setColumnStretch(3, 1);
  auto* extract = new QVBoxLayout(extraction_panel_);
  extract->setContentsMargins(8, 0, 0, 0);
  extract->setSpacing(7);
  extract->addLayout(choices);
  extract->addWidget(extraction_view_, 1);
  extract->addWidget(extraction_zoom_->Controls(extraction_panel_));
  extraction_panel_->hide();

  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 8, 0, 0);
  // The Packages panel, when shown, under the table panel, which keeps four fifths of the height:
  // the figure panel and the buttons above the tile table leave it rows enough to work with.
  right->addWidget(table_panel_, 4);
  // A hidden widget takes no room in a layout, so the same stretch of 4 serves whichever of the
  // two panels is shown.
  right->addWidget(extraction_panel_, 4);
  right->addWidget(BuildPackagePanel(), 1);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(0, 0, 0, 0);
  window->setSpacing(0);
  window->setMenuBar(MakeEditMenuBar(this, &mission_.UndoStack()));
  auto* root = new QHBoxLayout;
  root->setContentsMargins(0, 0, 22, 22);
  root->setSpacing(0);
  // Only the left column has a stretch, so it gets the width the window gains.
  root->addLayout(left, 1);
  root->addLayout(right);
  window->addLayout(root, 1);
  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(QStringLiteral("StatusBar"));
  status_bar_->setSizeGripEnabled(false);
  window->addWidget(status_bar_);
  // Needs the menu bar, both views with their zoom rows, and the status bar in place. A zoom row
  // not found by name is passed over silently and would lack its check box. A stored preference to
  // show geometry also takes effect during this call, reaching both views.
  BuildGeometryControls();
  AddPackageMenuItem();
  const HelpItems help = AddHelpMenu(this, findChild<QMenuBar*>(QStringLiteral("MenuBar")));
  // The texts are read from messages_ when the function is called, not copied while the window is
  // being built.
  AnswerHelp(help, this, findChild<QMenuBar*>(QStringLiteral("MenuBar")), dialogs_, [this] {
    return HelpTexts{messages_.shortcuts_title, messages_.about};
  });
}

}  // namespace vesk
