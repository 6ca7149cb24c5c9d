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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/main_form.h"
#include "mapview/map_surface.h"
#include "mission/tile_table_model.h"
#include "platform/named_widget.h"
#include "platform/undo.h"
#include "shared/captions.h"

namespace vesk {
namespace {

MapSurface* MakeView(QWidget* parent, const char* name) { return Named<MapSurface>(parent, name); }

// Designed column widths of the tile table.
constexpr int kColumnWidths[kTileColumnCount] = {47, 47, 48, 51, 55, 53, 51, 79, 53, 51, 64};
// Both right-hand panels have this width, so exchanging them leaves the map view's width alone.
// The tile columns add up to 599 pixels, more than the 433 - 8 = 425 inside the panel, so the
// table scrolls sideways.
constexpr int kPanelWidth = 433;

}  // namespace

// Creates the controls of each column first, then arranges them in nested layouts, and sets the
// captions at the end. The object names given on the way are fixed identifiers, separate from the
// member names: snapshot_button_, for instance, is "Button7".
void MainWindow::BuildControls() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(kMainCaption));
  resize(1159, 809);
  // At this width the left column still has 825 - 22 - 433 = 370 pixels, and the map view 356 of
  // them after its margins of 8 and 6, well above its own minimum of 120.
  setMinimumSize(825, 625);
  QFont form_font = font();
  // A size in pixels rather than points keeps the text in proportion to the fixed pixel sizes of
  // the buttons at any screen resolution. The child controls inherit this font.
  form_font.setPixelSize(11);
  setFont(form_font);

  // Left column: tab strip, buttons and language box, map view.
  tab_control1_ = Named<QTabBar>(this, "TabControl1");
  // The tabs start without text; adding the first one also makes it the current tab.
  for (int i = 0; i < 4; ++i) tab_control1_->addTab(QString());
  tab_control1_->setExpanding(false);
  tab_control1_->setDrawBase(true);

  button1_ = Named<QPushButton>(this, "Button1");
  button2_ = Named<QPushButton>(this, "Button2");
  snapshot_button_ = Named<QPushButton>(this, "Button7");
  button1_->setFixedSize(75, 25);
  button2_->setFixedSize(75, 25);
  snapshot_button_->setFixedSize(73, 25);
  combo_box1_ = Named<QComboBox>(this, "ComboBox1");
  combo_box1_->setEditable(true);
  // The box can be typed in, but pressing Enter must not add the typed text as a further entry:
  // index 0 stays English and index 1 Russian.
  combo_box1_->setInsertPolicy(QComboBox::NoInsert);
  combo_box1_->addItems({QStringLiteral("English"), QStringLiteral("Русский")});
  combo_box1_->setCurrentIndex(0);
  combo_box1_->setFixedWidth(81);

  map_view_ = MakeView(this, "ScrollBox1");
  map_view_->setMinimumSize(120, 120);

  image_obr_ = Named<QLabel>(this, "ImageObr");
  image_m_obr_ = Named<QLabel>(this, "ImageMObr");
  label3_ = Named<QLabel>(this, "Label3");
  // Hidden explicitly, so that showing the window does not show them as well. They belong to no
  // layout, which is why the two picture labels get their places by hand.
  for (QLabel* hidden : {image_obr_, image_m_obr_, label3_}) hidden->hide();
  image_obr_->setGeometry(8, 24, 105, 105);
  image_m_obr_->setGeometry(120, 24, 105, 105);

  // Made without a parent; adding it to another layout below hands over its ownership.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  buttons->addWidget(button1_);
  buttons->addWidget(button2_);
  buttons->addWidget(snapshot_button_);
  buttons->addStretch(1);
  buttons->addWidget(combo_box1_);

  auto* left = new QVBoxLayout;
  // No margins here, so the tab strip spans the whole column, while the inner layout indents the
  // buttons and the map view.
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(7);
  left->addWidget(tab_control1_);
  auto* left_inner = new QVBoxLayout;
  left_inner->setContentsMargins(8, 0, 6, 0);
  left_inner->setSpacing(15);
  left_inner->addLayout(buttons);
  left_inner->addWidget(map_view_, 1);
  left->addLayout(left_inner, 1);

  // Right column: the table panel of the main mode.
  panel_sg_ = Named<QWidget>(this, "PanelSG");
  panel_sg_->setFixedWidth(kPanelWidth);
  button4_ = Named<QPushButton>(panel_sg_, "Button4");
  button4_->setFixedSize(81, 25);
  check_box3_ = Named<QCheckBox>(panel_sg_, "CheckBox3");
  button5_ = Named<QPushButton>(panel_sg_, "Button5");
  button5_->setFixedSize(81, 25);
  save_mission_button_ = Named<QPushButton>(panel_sg_, "SaveMission");
  save_mission_button_->setMinimumHeight(25);
  memo1_ = Named<QPlainTextEdit>(panel_sg_, "Memo1");
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo1_->setFixedHeight(161);
  string_grid1_ = Named<QTableView>(panel_sg_, "StringGrid1");
  // The model works on table_ through its address instead of holding a table of its own. The view
  // is its parent and deletes it.
  table_model_ = new TileTableModel(&table_, string_grid1_);
  table_model_->setObjectName(QStringLiteral("StringGrid1Model"));
  string_grid1_->setModel(table_model_);
  string_grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
  string_grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
  string_grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  string_grid1_->verticalHeader()->setVisible(false);
  string_grid1_->verticalHeader()->setDefaultSectionSize(20);
  // Every row stays 20 pixels high, so the view never has to measure rows by their contents.
  string_grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  string_grid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  string_grid1_->horizontalHeader()->setHighlightSections(false);
  // Must follow setModel: the header has no columns to size until the model supplies them.
  for (int c = 0; c < kTileColumnCount; ++c) string_grid1_->setColumnWidth(c, kColumnWidths[c]);

  auto* sg_top = new QHBoxLayout;
  sg_top->setContentsMargins(0, 0, 0, 0);
  sg_top->addWidget(button4_);
  sg_top->addSpacing(6);
  sg_top->addWidget(check_box3_);
  // The stretch keeps the first button and the check box on the left and pushes the save button
  // and Button5 to the right edge.
  sg_top->addStretch(1);
  sg_top->addWidget(save_mission_button_);
  sg_top->addWidget(button5_);
  auto* sg = new QVBoxLayout(panel_sg_);
  sg->setContentsMargins(8, 0, 0, 0);
  sg->setSpacing(7);
  sg->addLayout(sg_top);
  sg->addWidget(memo1_);
  sg->addWidget(string_grid1_, 1);

  // Right column: the extraction panel, hidden in the main mode.
  panel_extract_ = Named<QWidget>(this, "PanelExtract");
  panel_extract_->setFixedWidth(kPanelWidth);
  label1_ = Named<QLabel>(panel_extract_, "Label1");
  label1_->setText(QStringLiteral("POLY:"));
  label2_ = Named<QLabel>(panel_extract_, "Label2");
  label2_->setText(QStringLiteral("TILE:"));
  poly_choice_list_ = Named<QListWidget>(panel_extract_, "ListBox1");
  tile_choice_list_ = Named<QListWidget>(panel_extract_, "ListBox2");
  for (QListWidget* list : {poly_choice_list_, tile_choice_list_}) list->setFixedSize(121, 113);
  button8_ = Named<QPushButton>(panel_extract_, "Button8");
  button8_->setFixedSize(129, 25);
  radio_button1_ = Named<QRadioButton>(panel_extract_, "RadioButton1");
  radio_button1_->setText(QStringLiteral("Poly"));
  // The two radio buttons share a parent, so Qt lets only one of them be checked; the choice
  // starts at Poly.
  radio_button1_->setChecked(true);
  radio_button2_ = Named<QRadioButton>(panel_extract_, "RadioButton2");
  radio_button2_->setText(QStringLiteral("Tile"));
  check_box1_ = Named<QCheckBox>(panel_extract_, "CheckBox1");
  check_box1_->setChecked(true);
  check_box2_ = Named<QCheckBox>(panel_extract_, "CheckBox2");
  button3_ = Named<QPushButton>(panel_extract_, "Button3");
  button3_->setFixedSize(129, 25);
  check_box4_ = Named<QCheckBox>(panel_extract_, "CheckBox4");
  check_box4_->setChecked(true);
  extraction_view_ = MakeView(panel_extract_, "ScrollBox2");
  // The extraction view scrolls over the copies shown, not over the hidden ones.
  extraction_view_->SetRangeCoversShownOnly(true);

  auto* choices = new QGridLayout;
  choices->setContentsMargins(0, 0, 0, 0);
  choices->setHorizontalSpacing(7);
  choices->setVerticalSpacing(0);
  choices->addWidget(label1_, 0, 0);
  choices->addWidget(label2_, 0, 1);
  choices->addWidget(poly_choice_list_, 1, 0, Qt::AlignTop);
  choices->addWidget(tile_choice_list_, 1, 1, Qt::AlignTop);
  auto* tools = new QGridLayout;
  tools->setContentsMargins(16, 0, 0, 0);
  tools->setVerticalSpacing(2);
  tools->addWidget(button8_, 0, 0, 1, 2);
  tools->addWidget(radio_button1_, 1, 0);
  tools->addWidget(check_box1_, 1, 1);
  tools->addWidget(radio_button2_, 2, 0);
  tools->addWidget(check_box2_, 2, 1);
  tools->addWidget(button3_, 3, 0, 1, 2);
  tools->addWidget(check_box4_, 4, 0, 1, 2);
  // Row 5 is empty and takes the spare height, which keeps the tools packed together at the top.
  tools->setRowStretch(5, 1);
  // The tools stand beside both the labels and the lists, spanning the two rows of column 2. The
  // empty column 3 takes the spare width, so the lists and tools stay on the left.
  choices->addLayout(tools, 0, 2, 2, 1);
  choices->setColumnStretch(3, 1);
  auto* extract = new QVBoxLayout(panel_extract_);
  extract->setContentsMargins(8, 0, 0, 0);
  extract->setSpacing(7);
  extract->addLayout(choices);
  extract->addWidget(extraction_view_, 1);
  panel_extract_->hide();

  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 8, 0, 0);
  right->addWidget(panel_sg_, 1);
  // Both panels share this column with equal stretch. A hidden widget takes no room in a layout,
  // so the one shown gets the full height, and changing the mode needs only show and hide.
  right->addWidget(panel_extract_, 1);

  auto* root = new QHBoxLayout(this);
  // Created before the menu bar, which is built on this stack.
  undo_stack_ = new QUndoStack(this);
  root->setMenuBar(MakeEditMenuBar(this, undo_stack_));
  root->setContentsMargins(0, 0, 22, 44);
  root->setSpacing(0);
  // Only the left column stretches. At the starting width it gets 1159 - 22 - 433 = 704 pixels.
  root->addLayout(left, 1);
  root->addLayout(right);

  // Comes last because it works on the finished window: the buttons and check boxes above were
  // created without text.
  ApplyDesignedCaptions(this, "TForm1");
}

}  // namespace vesk
