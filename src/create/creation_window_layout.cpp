// The creation window's controls and their arrangement: a strip of tools along the top with the
// code box stretching to the right; below it the surface, which takes the room the window gains,
// and the figure and picture panels, which keep their size at the right edge.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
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
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include "create/creation_surface.h"
#include "create/creation_window.h"
#include "create/point_grid_model.h"
#include "create/spin_edit.h"
#include "shared/captions.h"
#include "widgets/menu_items.h"
#include "widgets/named_widget.h"
#include "widgets/undo.h"
#include "widgets/view_zoom.h"

namespace vesk {
namespace {

// Gives the window's panels one look: a raised frame in the platform's style.
QFrame* Panel(QWidget* parent, const char* name) {
  QFrame* panel = Named<QFrame>(parent, name);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  return panel;
}

// A fixed size sets minimum and maximum together, so no layout can stretch or squeeze the button.
QPushButton* FixedButton(QWidget* parent, const char* name, int width, int height) {
  auto* button = Named<QPushButton>(parent, name);
  button->setFixedSize(width, height);
  return button;
}

// Shared by the figure, name, points, radius and picture panels, so that the stacked ones line up
// and the surface alone gains width below the tools.
constexpr int kPanelWidth = 201;

}  // namespace

// Meant to run once, with the model already made, since the menu needs the model's undo stack.
// Controls are made group by group, each with its own layout, and the groups are joined at the
// end. The starting state must fit the handlers: no figure chosen, prism checked, and the controls
// that need a figure disabled.
void CreationWindow::BuildControls() {
  setObjectName(QStringLiteral("Form3"));
  setWindowIcon(ProgramIcon());
  ShowTitle();
  resize(1017, 655);
  setMinimumSize(800, 550);
  QFont form_font = font();
  // The size is in pixels, as the fixed button and panel sizes are, so the text keeps its
  // proportion to them. Child controls inherit the font.
  form_font.setPixelSize(11);
  setFont(form_font);

  // Sketch tools.
  refresh_button_ = FixedButton(this, "Button6", 75, 25);
  sketch_shown_box_ = Named<QCheckBox>(this, "CheckBox1");
  sketch_lock_box_ = Named<QCheckBox>(this, "CheckBox3");
  sketch_button_ = Named<QPushButton>(this, "Button13");
  sketch_button_->setMinimumHeight(33);
  colour_box_ = Named<QComboBox>(this, "ComboBox1");
  // Three entries without text fix the number of choices, so that index 0 can be chosen at once.
  colour_box_->addItems({QString(), QString(), QString()});
  colour_box_->setCurrentIndex(0);
  colour_box_->setFixedWidth(73);
  auto* sketch_boxes = new QVBoxLayout;
  sketch_boxes->setSpacing(0);
  sketch_boxes->addWidget(sketch_shown_box_);
  sketch_boxes->addWidget(sketch_lock_box_);
  auto* sketch_row = new QHBoxLayout;
  sketch_row->setSpacing(4);
  sketch_row->addLayout(sketch_boxes);
  sketch_row->addWidget(sketch_button_);
  auto* sketch_tools = new QVBoxLayout;
  sketch_tools->setSpacing(4);
  sketch_tools->addWidget(refresh_button_);
  sketch_tools->addLayout(sketch_row);
  sketch_tools->addWidget(colour_box_);
  // The closing stretch takes the spare height, keeping the tools together at the top; the other
  // columns of the strip end the same way.
  sketch_tools->addStretch(1);

  // The arrow cross.
  auto* arrows = new QGridLayout;
  arrows->setSpacing(0);
  const char* arrow_names[4] = {"Button9", "Button10", "Button11", "Button12"};
  // Row and column of each arrow in a 3 by 3 grid, in the order of arrow_buttons_: up, left,
  // right, down. The middle and the corners stay empty. Names, cells and members share the index,
  // so a change of order must be made in all three.
  const int arrow_cells[4][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}};
  for (int i = 0; i < 4; ++i) {
    arrow_buttons_[i] = FixedButton(this, arrow_names[i], 25, 25);
    arrows->addWidget(arrow_buttons_[i], arrow_cells[i][0], arrow_cells[i][1]);
  }
  auto* arrow_column = new QVBoxLayout;
  arrow_column->addSpacing(8);
  arrow_column->addLayout(arrows);
  arrow_column->addStretch(1);

  // Display mode and the all-figures filters.
  mode_label_ = Named<QLabel>(this, "Label8");
  view_figure_button_ = Named<QRadioButton>(this, "RadioButton3");
  move_images_button_ = Named<QRadioButton>(this, "RadioButton4");
  // Radio buttons exclude each other among those with the same parent. This pair belongs to the
  // window and the prism and cylinder pair to the name panel, so the two choices stay independent;
  // moving a pair to another parent could join them.
  move_images_button_->setChecked(true);
  all_figures_box_ = Named<QCheckBox>(this, "CheckBox2");
  const char* all_filter_names[4] = {"Button19", "Button20", "Button21", "Button22"};
  auto* all_filters = new QHBoxLayout;
  all_filters->setSpacing(7);
  for (int i = 0; i < 4; ++i) {
    // The last filter, "hide", is wider. The row comes to 3 × 33 + 59 plus three gaps of 7, which
    // is 178 pixels.
    all_figures_filters_[i] = FixedButton(this, all_filter_names[i], i == 3 ? 59 : 33, 17);
    all_filters->addWidget(all_figures_filters_[i]);
  }
  all_filters->addStretch(1);
  auto* mode = new QVBoxLayout;
  mode->setSpacing(1);
  mode->addWidget(mode_label_);
  mode->addWidget(view_figure_button_);
  mode->addWidget(move_images_button_);
  mode->addWidget(all_figures_box_);
  mode->addLayout(all_filters);
  mode->addStretch(1);

  // Writing and the scale.
  write_button_ = FixedButton(this, "Button7", 75, 25);
  scale_label_ = Named<QLabel>(this, "Label7");
  scale_edit_ = Named<QLineEdit>(this, "Edit2");
  scale_edit_->setText(QStringLiteral("1"));
  scale_edit_->setFixedWidth(73);
  auto* writing = new QVBoxLayout;
  writing->setSpacing(4);
  writing->addWidget(write_button_);
  writing->addSpacing(10);
  writing->addWidget(scale_label_);
  writing->addWidget(scale_edit_);
  writing->addStretch(1);

  code_memo_ = Named<QPlainTextEdit>(this, "Memo1");
  // Without wrapping, a line of code stays one line in the box, and a long one is reached by
  // scrolling.
  code_memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Bars that are shown permanently keep the text area the same size however long the code is.
  code_memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  code_memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  code_memo_->setFixedHeight(89);

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addLayout(sketch_tools);
  top->addLayout(arrow_column);
  top->addLayout(mode);
  top->addLayout(writing);
  // The only item here with a stretch factor, so it takes the width the window gains. The
  // alignment is vertical only: the box still fills its cell from side to side, but stays at the
  // top.
  top->addWidget(code_memo_, 1, Qt::AlignTop);

  surface_ = Named<CreationSurface>(this, "ScrollBox1");
  surface_->setMinimumSize(200, 200);

  // Figure panel: the figure buttons and the figure list.
  figure_panel_ = Panel(this, "Panel1");
  // The height is fixed as well, so the spare height of the column goes to the points or radius
  // panel.
  figure_panel_->setFixedSize(kPanelWidth, 153);
  auto* poly_label = Named<QLabel>(figure_panel_, "Label1");
  poly_label->setText(QStringLiteral("POLY:"));
  details_button_ = FixedButton(figure_panel_, "Button3", 25, 25);
  details_button_->setText(QStringLiteral("0"));
  explosion_figure_button_ = FixedButton(figure_panel_, "Button2", 41, 25);
  explosion_figure_button_->setText(QStringLiteral("EXP1"));
  ordinary_figure_button_ = FixedButton(figure_panel_, "Button1", 25, 25);
  ordinary_figure_button_->setText(QStringLiteral("+"));
  figure_list_ = Named<QListWidget>(figure_panel_, "ListBox1");
  auto* figure_buttons = new QHBoxLayout;
  figure_buttons->addWidget(poly_label);
  figure_buttons->addStretch(1);
  figure_buttons->addWidget(details_button_);
  figure_buttons->addWidget(explosion_figure_button_);
  figure_buttons->addSpacing(7);
  figure_buttons->addWidget(ordinary_figure_button_);
  // A layout made with the panel as its parent becomes the panel's own; the button row is then
  // nested in it.
  auto* figures = new QVBoxLayout(figure_panel_);
  figures->setContentsMargins(8, 6, 8, 8);
  figures->setSpacing(6);
  figures->addLayout(figure_buttons);
  figures->addWidget(figure_list_, 1);

  // Name, elevation, height and the shape kind.
  name_panel_ = Panel(this, "Panel2");
  name_panel_->setFixedWidth(kPanelWidth);
  rename_button_ = FixedButton(name_panel_, "Button5", 49, 25);
  name_edit_ = Named<QLineEdit>(name_panel_, "Edit1");
  // The same name that "+" gives a figure when the field is empty.
  name_edit_->setText(QStringLiteral("NONAME"));
  auto* elevation_label = Named<QLabel>(name_panel_, "Label2");
  auto* height_label = Named<QLabel>(name_panel_, "Label3");
  elevation_edit_ = Named<SpinEdit>(name_panel_, "SpinEdit1");
  height_edit_ = Named<SpinEdit>(name_panel_, "SpinEdit2");
  height_edit_->setMinimum(0);  // a height is never below 0
  prism_button_ = Named<QRadioButton>(name_panel_, "RadioButton1");
  // Must agree with the panels below: the points panel starts shown and the radius panel hidden.
  prism_button_->setChecked(true);
  cylinder_button_ = Named<QRadioButton>(name_panel_, "RadioButton2");
  auto* naming = new QGridLayout(name_panel_);
  naming->setContentsMargins(8, 8, 8, 8);
  naming->setHorizontalSpacing(8);
  naming->setVerticalSpacing(4);
  naming->addWidget(rename_button_, 0, 0);
  naming->addWidget(name_edit_, 0, 1);
  // Rows 1 and 4 hold no control; their minimum height of 6 separates the name, the numbers and
  // the shape choice.
  naming->setRowMinimumHeight(1, 6);
  naming->addWidget(elevation_label, 2, 0, 1, 1);
  naming->addWidget(height_label, 2, 1);
  naming->addWidget(elevation_edit_, 3, 0);
  naming->addWidget(height_edit_, 3, 1);
  naming->setRowMinimumHeight(4, 6);
  naming->addWidget(prism_button_, 5, 0);
  naming->addWidget(cylinder_button_, 5, 1);

  // Corner points (a prism) or the radius (a cylinder), in the same place.
  points_panel_ = Panel(this, "Panel4");
  points_panel_->setFixedWidth(kPanelWidth);
  auto* points_label = Named<QLabel>(points_panel_, "Label4");
  point_count_edit_ = Named<SpinEdit>(points_panel_, "SpinEdit3");
  // The count is one byte in the figure's record: the field stops at 255.
  point_count_edit_->setRange(0, kMaxPointCount);
  point_count_edit_->setValue(kNewFigurePointCount);
  // Stays disabled until EnableFigureControls, as do the grid, the radius, the item list and the
  // add-picture button.
  point_count_edit_->setEnabled(false);
  point_grid_ = Named<QTableView>(points_panel_, "StringGrid1");
  // A view does not own the model set on it, so the grid is made the model's parent and deletes
  // it.
  point_grid_model_ = new PointGridModel(point_grid_);
  point_grid_->setModel(point_grid_model_);
  // Matches the count field's starting value, so the grid and the field agree before any figure
  // exists.
  point_grid_model_->SetRowCount(kNewFigurePointCount);
  point_grid_->horizontalHeader()->hide();
  point_grid_->verticalHeader()->hide();
  point_grid_->verticalHeader()->setDefaultSectionSize(24);
  // Rows keep their 24 pixels and cannot be dragged to another height, while the columns share the
  // grid's width.
  point_grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  point_grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The user cannot type into the cells; their contents come from the program.
  point_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  point_grid_->setMinimumSize(168, 161);
  point_grid_->setEnabled(false);
  auto* count_row = new QHBoxLayout;
  count_row->addWidget(points_label);
  count_row->addWidget(point_count_edit_, 1);
  auto* points = new QVBoxLayout(points_panel_);
  points->setContentsMargins(8, 8, 8, 8);
  points->addLayout(count_row);
  points->addWidget(point_grid_, 1);

  radius_panel_ = Panel(this, "Panel5");
  radius_panel_->setFixedWidth(kPanelWidth);
  auto* radius_label = Named<QLabel>(radius_panel_, "Label5");
  radius_edit_ = Named<SpinEdit>(radius_panel_, "SpinEdit4");
  radius_edit_->setMinimum(0);  // a radius is never below 0
  // Set after the minimum, so the starting value is checked against the final range.
  radius_edit_->setValue(kNewFigureRadius);
  radius_edit_->setEnabled(false);
  auto* radius = new QVBoxLayout(radius_panel_);
  radius->setContentsMargins(8, 8, 8, 8);
  radius->addWidget(radius_label);
  auto* radius_row = new QHBoxLayout;
  radius_row->addSpacing(24);
  radius_row->addWidget(radius_edit_, 1);
  radius->addLayout(radius_row);
  radius->addStretch(1);
  // Hidden to fit the checked prism button; MakeCylinder swaps the two panels.
  radius_panel_->hide();

  auto* figure_column = new QVBoxLayout;
  figure_column->setSpacing(0);
  figure_column->addWidget(figure_panel_);
  figure_column->addWidget(name_panel_);
  // Both panels lie in one grid cell. A hidden widget takes no room in a layout, so the shown one
  // fills the place and nothing around it moves.
  auto* shape_place = new QGridLayout;
  shape_place->addWidget(points_panel_, 0, 0);
  shape_place->addWidget(radius_panel_, 0, 0);
  figure_column->addLayout(shape_place, 1);

  // Picture panel: filters of the current figure, the TILE list and the add buttons.
  items_panel_ = Panel(this, "Panel3");
  items_panel_->setFixedWidth(kPanelWidth);
  const char* filter_names[4] = {"Button15", "Button16", "Button17", "Button18"};
  auto* filters = new QHBoxLayout;
  filters->setSpacing(7);
  for (int i = 0; i < 4; ++i) {
    // Only made here and added to the row further down, because the see-through box has to stand
    // between the third and the fourth button.
    current_figure_filters_[i] = FixedButton(items_panel_, filter_names[i], i == 3 ? 49 : 33, 25);
  }
  see_through_box_ = Named<QCheckBox>(items_panel_, "CheckBox4");
  see_through_box_->setChecked(true);
  // Appears when SelectFigure meets an explosion figure, in place of the second and third filters.
  see_through_box_->hide();
  filters->addWidget(current_figure_filters_[0]);
  filters->addWidget(current_figure_filters_[1]);
  filters->addWidget(current_figure_filters_[2]);
  filters->addWidget(see_through_box_);
  // Pushes "hide" to the right edge, where it stays whichever of the other filters are shown.
  filters->addStretch(1);
  filters->addWidget(current_figure_filters_[3]);
  auto* tile_label = Named<QLabel>(items_panel_, "Label6");
  tile_label->setText(QStringLiteral("TILE:"));
  item_list_ = Named<QListWidget>(items_panel_, "ListBox2");
  item_list_->setEnabled(false);

  explosion_panel_ = Panel(items_panel_, "Panel6");
  // The same height as the picture panel, so swapping the two leaves the list above unchanged.
  explosion_panel_->setFixedHeight(73);
  add_explosion_button_ = Named<QPushButton>(explosion_panel_, "Button4");
  auto* phase_label = Named<QLabel>(explosion_panel_, "Label9");
  phase_box_ = Named<QComboBox>(explosion_panel_, "ComboBox2");
  // Items are added in the order of kExplosionPhases, so the box's index is also the index in that
  // table.
  for (const char* phase : kExplosionPhases) phase_box_->addItem(QString::fromLatin1(phase));
  // A phase may be typed too; the box never takes a typed text in as an item of its own.
  phase_box_->setEditable(true);
  phase_box_->setInsertPolicy(QComboBox::NoInsert);
  phase_box_->setCurrentIndex(0);
  auto* explosion = new QGridLayout(explosion_panel_);
  explosion->addWidget(add_explosion_button_, 0, 0, 1, 2);
  explosion->addWidget(phase_label, 1, 0);
  explosion->addWidget(phase_box_, 1, 1);
  // The picture panel shows until an explosion figure is chosen. SelectFigure shows exactly one of
  // the two, which share a cell below.
  explosion_panel_->hide();

  picture_panel_ = Panel(items_panel_, "Panel7");
  picture_panel_->setFixedHeight(73);
  add_picture_button_ = Named<QPushButton>(picture_panel_, "Button8");
  add_picture_button_->setEnabled(false);
  replace_picture_button_ = Named<QPushButton>(picture_panel_, "Button14");
  replace_picture_button_->setEnabled(false);
  auto* picture = new QVBoxLayout(picture_panel_);
  picture->addWidget(add_picture_button_);
  picture->addWidget(replace_picture_button_);

  auto* add_place = new QGridLayout;
  add_place->addWidget(explosion_panel_, 0, 0);
  add_place->addWidget(picture_panel_, 0, 0);
  auto* items = new QVBoxLayout(items_panel_);
  items->setContentsMargins(8, 8, 8, 8);
  items->setSpacing(6);
  items->addLayout(filters);
  items->addWidget(tile_label);
  items->addWidget(item_list_, 1);
  items->addLayout(add_place);

  // Needs the surface, and must exist before the menu bar, which is given it.
  zoom_ = new ViewZoom(surface_);
  auto* surface_column = new QVBoxLayout;
  surface_column->setSpacing(4);
  surface_column->addWidget(surface_, 1);
  surface_column->addWidget(zoom_->Controls(this));
  auto* below = new QHBoxLayout;
  below->setSpacing(7);
  // Stretch goes to the surface alone; the two columns at its right have panels of fixed width.
  below->addLayout(surface_column, 1);
  below->addLayout(figure_column);
  below->addWidget(items_panel_);

  auto* root = new QVBoxLayout(this);
  // The stack is the model's, not the window's; the window keeps only a pointer for pushing steps
  // and for the menu.
  undo_stack_ = model_->UndoStack();
  // The help texts come from a function that reads messages_ when it is called. Passing the texts
  // themselves would hold on to the language of the moment the window was built. Set as the
  // layout's menu bar, the menu lies above the margins and takes part in the window's height.
  root->setMenuBar(MakeWindowMenuBar(this, undo_stack_, zoom_, dialogs_, [this] {
    return HelpTexts{messages_.shortcuts_title, messages_.about};
  }));
  root->setContentsMargins(8, 6, 8, 8);
  root->setSpacing(6);
  root->addLayout(top);
  // The lower part takes the spare height, the tools above keep theirs.
  root->addLayout(below, 1);

  // Left to the end, when the controls and their object names are in place.
  ApplyDesignedCaptions(this, "CreationWindow");
}

}  // namespace vesk
