/*
 * THexed builds its whole window in the constructor: a top row with the menu button, the jump
 * field and the status panels, a button row, and the editor grid, whose model hands each finished
 * cell edit to WriteEditedByte. Grid, delegate, jump field and menu signals are wired to the
 * handlers, most through platform::guarded. The ready_ flag, raised by EnableEditor and dropped by
 * ClearEditor and ResetEditorView, gates most handlers. modified_ and modified_tag_ are set by
 * set_image_state and WriteEditedByte, and RefreshEditedRow consumes modified_tag_. An event
 * filter on the child widgets sends key presses and releases to form_key_down and form_key_up,
 * which handle the Alt menu highlight, Enter and F8.
 */
#include "gui/editor/hex_editor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

#include "gui/editor/image_file.h"
#include "gui/editor/jump_list.h"
#include "gui/model/command_state.h"
#include "gui/model/field_validation.h"
#include "gui/platform/application.h"
#include "gui/platform/dialogs.h"
#include "gui/service/emulator_service.h"
#include "gui/transfer/access_scope.h"
#include "gui/workbench/application_title.h"

namespace vantix::editor {
namespace {

using platform::Beep;
using platform::Buttons;
using platform::Icon;

// kClientWidth is the starting width and the cap used in InitEditor. kShownRows is the row count
// at construction and the most BswitchClick asks for. kScreenMargin is kept free below the window
// in show_whole_rows.
constexpr int kClientWidth = 724;
constexpr int kMinimumWidth = 428;
constexpr int kMinimumHeight = 78;
constexpr int kShownRows = 16;
constexpr int kScreenMargin = 30;

void name(QObject& object, const char* object_name) {
  object.setObjectName(QString::fromLatin1(object_name));
}

// A sunken, centred label with its tooltip, its starting text and a minimum width in pixels.
void make_panel(QLabel& panel, const char* object_name, const char* hint, const char* text,
                int width) {
  name(panel, object_name);
  panel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel.setToolTip(QString::fromLatin1(hint));
  panel.setText(QString::fromLatin1(text));
  panel.setAlignment(Qt::AlignCenter);
  panel.setMinimumWidth(width);
}

}  // namespace

// Each layout constructed with a widget becomes that widget's layout, so window_layout_(this) lays
// out the window itself. hexpop_ gets the window as its Qt parent.
THexed::THexed(workbench::AppState& state, service::TVX2em& vx, workbench::Workbench& bench)
    : state_(state),
      vx_(vx),
      bench_(bench),
      window_layout_(this),
      top_layout_(&top_panel_),
      button_layout_(&button_panel_),
      hexpop_(this) {
  name(*this, "Hexed");
  setWindowTitle(QStringLiteral("Untitled1.bin"));
  build_window();
  build_hexpop();
}

// The members go before QWidget's own end, which still moves the focus and so sends events
// through the key filter: the filter is taken off first.
THexed::~THexed() {
  for (QObject* child : std::initializer_list<QObject*>{
           &grid_, &jump_field_, jump_field_.lineEdit(), &menu_button_, &close_button_})
    child->removeEventFilter(this);
}

void THexed::build_window() {
  window_layout_.setContentsMargins(0, 0, 0, 0);
  window_layout_.setSpacing(0);

  name(top_panel_, "Ptop");
  top_layout_.setContentsMargins(2, 2, 2, 2);
  top_layout_.setSpacing(2);
  name(menu_button_, "M_menu");
  menu_button_.setText(QStringLiteral("  &Menu"));
  menu_button_.setAutoRaise(true);
  menu_button_.setAutoFillBackground(true);
  name(jump_field_, "ja_cb");
  // Seven digits, matching the "0000000" shown at start.
  jump_field_.lineEdit()->setMaxLength(kJumpFieldDigits);
  jump_field_.setEditText(QStringLiteral("0000000"));
  jump_field_.setToolTip(QStringLiteral("Jump to Address"));
  jump_field_.setMinimumWidth(90);
  // The jump field and the grid stay disabled until EnableEditor.
  jump_field_.setEnabled(false);
  make_panel(modified_panel_, "Pmodified", "'Modified' = contents changed.", "--------", 70);
  QPalette navy = modified_panel_.palette();
  navy.setColor(QPalette::WindowText, Qt::darkBlue);
  modified_panel_.setPalette(navy);
  make_panel(address_panel_, "Panel_address", "Selected Address in HEX", "", 70);
  make_panel(status_panel_, "Panel_status", "Last Status", "Status:", 120);
  // An Ignored horizontal policy lets a long status text be elided instead of widening the window.
  // Stretch 1 below gives this panel the spare width.
  status_panel_.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  make_panel(position_panel_, "Panel_position", "Row : Column", "1:1", 70);
  make_panel(bytes_panel_, "Panel_bytes", "Selected Byte in Decimal", "0", 70);
  top_layout_.addWidget(&menu_button_);
  top_layout_.addWidget(&jump_field_);
  top_layout_.addWidget(&modified_panel_);
  top_layout_.addWidget(&address_panel_);
  top_layout_.addWidget(&status_panel_, 1);
  top_layout_.addWidget(&position_panel_);
  top_layout_.addWidget(&bytes_panel_);

  name(button_panel_, "Ped_buttons");
  button_layout_.setContentsMargins(2, 2, 2, 2);
  name(close_button_, "Bclose");
  close_button_.setText(QStringLiteral("Cl&ose"));
  close_button_.setToolTip(QStringLiteral("Close Window"));
  button_layout_.addStretch(1);
  button_layout_.addWidget(&close_button_);

  grid_.setEnabled(false);
  grid_.setMinimumHeight(grid_.rows_height(1));
  window_layout_.addWidget(&top_panel_);
  window_layout_.addWidget(&button_panel_);
  window_layout_.addWidget(&grid_, 1);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  // The width is set here and the height is left to show_whole_rows, which fits the header plus 16
  // data rows.
  resize(kClientWidth, height());
  show_whole_rows(kShownRows);

  EditorGridModel& model = grid_.grid_model();
  // The model calls this writer when an edit finishes, so every accepted cell goes through
  // WriteEditedByte.
  model.set_byte_writer(
      [this](qint64 offset, std::uint8_t byte) { WriteEditedByte(offset, byte); });
  // Opening a cell editor shows "Editing". Closing it lets editor_closed put back the state it
  // found. Enter inside an editor moves the cursor one cell right.
  grid_.cell_delegate().set_hooks({
      .edit_opened = [this] { set_image_state(ImageState::kEditing); },
      .edit_closed = [this] { editor_closed(); },
      .enter_moved = [this] { grid_.move(CursorMove::kRight); },
  });

  connect(&close_button_, &QPushButton::clicked, this,
          platform::guarded([this] { BcloseClick(); }));
  connect(&menu_button_, &QToolButton::clicked, this, platform::guarded([this] { M_menuClick(); }));
  // Closed by a choice, Escape or a click elsewhere: the panel is plain again.
  connect(&hexpop_, &QMenu::aboutToHide, this, [this] {
    // aboutToHide fires while the menu is still visible, and set_menu_highlight only returns the
    // focus once hexpop_ is no longer visible. Queuing the call runs it after the hide, so the
    // focus can go back.
    QMetaObject::invokeMethod(
        this, [this] { set_menu_highlight(false); }, Qt::QueuedConnection);
  });
  connect(&grid_, &EditorGrid::active_cell_changed, this,
          platform::guarded([this](Cell cell) { ActiveCellChanged(cell); }));
  connect(&grid_, &EditorGrid::key_released, this, platform::guarded([this] {
    // After any key release in the grid, once the image is modified, the row of the last written
    // byte is repainted.
    if (modified_) grid_.grid_model().refresh_row(grid_.grid_model().last_edited_row());
  }));
  connect(&grid_, &EditorGrid::right_clicked, this,
          platform::guarded([this](QPoint at) { hexpop_.popup(at); }));
  connect(&grid_, &EditorGrid::entered, this, platform::guarded([this] {
    // A zero EditorSize gives the idle application title; any other value shows the length in
    // bytes.
    const std::int32_t length = state_.transfer.EditorSize;
    workbench::set_application_title(
        length != 0 ? QStringLiteral("VX - ") + QString::number(length) + QStringLiteral("-Bytes")
                    : QString::fromLatin1(workbench::kIdleApplicationTitle));
  }));
  connect(&grid_, &EditorGrid::tab_pressed, this,
          [this] { jump_field_.setFocus(Qt::TabFocusReason); });
  connect(&jump_field_, &QComboBox::editTextChanged, this,
          platform::guarded([this](const QString& text) { ja_cbChange(text); }));
  // textEdited fires only for typing, not for setEditText or list changes, so jump_text_changed_
  // marks user input that ja_cbExit must still commit.
  connect(jump_field_.lineEdit(), &QLineEdit::textEdited, this,
          [this] { jump_text_changed_ = true; });
  connect(&jump_field_, &platform::ListField::key_released, this,
          platform::guarded([this](int key, Qt::KeyboardModifiers modifiers) {
            ja_cbKeyUp(model::virtual_key(key, modifiers));
          }));
  connect(&jump_field_, &platform::ListField::left, this,
          platform::guarded([this] { ja_cbExit(); }));

  // The window sees every key first (its key preview).
  for (QObject* child : std::initializer_list<QObject*>{
           &grid_, &jump_field_, jump_field_.lineEdit(), &menu_button_, &close_button_})
    child->installEventFilter(this);
}

// --- Operations the program calls ---

void THexed::InitEditor() {
  tag_ = 1;
  modified_ = false;
  ResetEditorView();
  // A program that is already ending leaves its files alone.
  if (!state_.fatal_stop && !create_empty_image(state_.work_files.editor_file))
    stop_program(QStringLiteral("Can Not Create ") + state_.work_files.editor_file);
  // boundedTo takes the smaller value in each dimension. A 724 x 400 window whose layout needs 78
  // pixels gets a 724 x 78 minimum.
  setMinimumSize(size().boundedTo(QSize(kClientWidth, minimumSizeHint().height())));
}

void THexed::stop_program(const QString& text) {
  state_.fatal_stop = true;
  state_.fatal_text = text;
  platform::show_message(this, QStringLiteral("ERROR: ") + text,
                         QStringLiteral("File Creation Error"), Icon::kInformation, Buttons::kOk,
                         Beep::kDefault);
  state_.termination_requested = true;
  // The exit is queued, so the current handler and the message box return before the event loop
  // ends.
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void THexed::EnableEditor() {
  // ready_ is set before show_transfer_items, which reads it. ClearEditor keeps the same order.
  jump_field_.setEnabled(true);
  if (jump_menu_) jump_menu_->setEnabled(true);
  grid_.setEnabled(true);
  ready_ = true;
  show_transfer_items();
  grid_.grid_model().set_ready(true);
  bench_.SetCommandState(model::kStateEditorReady);
}

void THexed::ClearEditor() {
  jump_field_.setEnabled(false);
  if (jump_menu_) jump_menu_->setEnabled(false);
  grid_.setEnabled(false);
  ready_ = false;
  show_transfer_items();
  grid_.grid_model().set_ready(false);
  grid_.grid_model().clear_image();
  bench_.SetCommandState(model::kStateEmulatorsLost);
}

void THexed::show_transfer_items() {
  // An item is enabled only while the editor is ready. An arbitrated item also needs its main
  // window action to be enabled. With ready_ true and that action disabled, only the
  // non-arbitrated items come on.
  for (const TransferItem& t : transfer_items_)
    t.item->setEnabled(ready_ && (!t.arbitrated || t.action->isEnabled()));
}

void THexed::ResetEditorView() {
  ready_ = false;
  EditorGridModel& model = grid_.grid_model();
  model.set_ready(false);
  model.set_image_path(state_.work_files.editor_file);
  model.clear_image();
  show_status_text();
  selected_offset_ = 0;
  modified_tag_ = 0;
  set_image_state(ImageState::kUnchanged);
  show_caption();
  position_panel_.setText(QStringLiteral("0 : 0"));
  address_panel_.setText(QStringLiteral("0"));
  // "1" is offset 0 plus one, the same rule ActiveCellChanged uses for the bytes panel.
  bytes_panel_.setText(QStringLiteral("1"));
}

bool THexed::ReloadEditorImage() {
  EditorGridModel& model = grid_.grid_model();
  model.set_image_path(state_.work_files.editor_file);
  // prepare_image_length gives -1 when the file cannot be opened. An empty file comes back with a
  // length of 1.
  const qint64 length = prepare_image_length(state_.work_files.editor_file);
  if (length < 0) {
    // Nothing to show: the editor stays closed rather than showing a stale page.
    ClearEditor();
    return false;
  }
  // EditorSize is 32-bit, so longer images are shown as INT32_MAX bytes while the model keeps the
  // full length.
  state_.transfer.EditorSize = std::int32_t(std::min<qint64>(length, INT32_MAX));
  model.show_image(length);
  EnableEditor();
  // Grid row 1 is the first data row, because row 0 is the header.
  grid_.set_active_cell({1, kFirstHexColumn});
  // The grid was disabled while the image was replaced, which moved the focus on to the jump
  // field; typing goes into the image again.
  grid_.setFocus(Qt::OtherFocusReason);
  return true;
}

void THexed::RefreshEditedRow() {
  show_status_text();
  // Only one repaint happens per write (tag 1). It waits while a cell editor is still open, and
  // the tag stays 1 until a later idle step finds the editor closed.
  if (modified_tag_ != 1 || grid_.cell_delegate().editor_open()) return;
  modified_tag_ = 0;
  grid_.grid_model().refresh_row(grid_.grid_model().last_edited_row());
}

void THexed::BswitchClick() {
  // row_limit includes the header, hence the minus one. A limit of 4 shows 3 rows; any limit above
  // 16 shows 16.
  show_whole_rows(std::min(kShownRows, grid_.grid_model().row_limit() - 1));
}

void THexed::show_whole_rows(int rows) {
  // Everything but the data rows: the panels above and below, the grid's frame and header.
  const int chrome = top_panel_.sizeHint().height() + button_panel_.sizeHint().height() +
                     2 * grid_.frameWidth() + grid_.rows_height(0);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const int room = screen->availableGeometry().height() - kScreenMargin - chrome;
    // The rows are clamped to what fits on the primary screen. For example, with 1040 pixels
    // available, chrome of 100 and rows 20 pixels high, room is 910 and at most 45 rows fit.
    // max(…, 0) keeps the upper bound valid when the chrome alone exceeds the room.
    rows = std::clamp(rows, 0, std::max(room / kEditorRowHeight, 0));
  }
  // A window manager that honours the hints keeps whole rows when the user resizes it too.
  setBaseSize(0, chrome);
  setSizeIncrement(0, kEditorRowHeight);
  resize(width(), chrome + rows * kEditorRowHeight);
}

void THexed::BcloseClick() {
  remembered_width_ = width();
  hide();
}

void THexed::WriteEditedByte(qint64 offset, std::uint8_t byte) {
  // Without a ready editor the byte is dropped and nothing changes.
  if (!ready_) return;
  model::records::TVXPdata& pd = state_.session;
  // The panel and the tag change before the file write, so a failed write still leaves the image
  // marked modified.
  set_image_state(ImageState::kModified);
  modified_tag_ = 1;
  // Each byte opens, writes and flushes the image file on its own.
  const ByteWrite written = write_image_byte(state_.work_files.editor_file, offset, byte);
  if (written == ByteWrite::kOpenFailed) {
    pd.status_text = QStringLiteral("ERROR:  Writing to Editor File.");
    platform::show_message(this, pd.status_text, QStringLiteral("File Error"), Icon::kExclamation,
                           Buttons::kOk, Beep::kExclamation);
    return;
  }
  if (written == ByteWrite::kShortWrite) {
    pd.status_text = QStringLiteral("Error in Number of bytes written");
    platform::show_message(this, pd.status_text, QStringLiteral("File Error"), Icon::kExclamation,
                           Buttons::kOk, Beep::kExclamation);
    return;
  }
  // With auto update off, the edit stays in the image file only.
  if (!pd.auto_update) return;
  // Without arbitration the target is held in reset while the byte goes in.
  pd.reset_access = pd.use_arbitration ? 0 : 1;
  // The access scope lasts until the function returns, so WriteBlock runs inside it. When access
  // is refused, the byte reaches the file but not the emulators.
  const transfer::AccessScope access(bench_, transfer::reset_access_of(pd), pd);
  if (!access.granted()) return;
  std::uint8_t buffer[] = {byte};
  vx_.WriteBlock(pd, state_.files.current, buffer, std::uint32_t(offset),
                 bench_.service_boxes().checksum_retry());
}

void THexed::AddJumpAddress(const QString& hex_text) {
  QStringList items;
  // with_jump_item returns the list unchanged when the address is already there; in that case
  // nothing is touched.
  for (int i = 0; i < jump_field_.count(); ++i) items << jump_field_.itemText(i);
  const QStringList updated = with_jump_item(items, hex_text);
  if (updated == items) return;
  jump_field_.change_items([&] {
    // A full list loses its last item first, then the address goes where with_jump_item placed it.
    if (items.size() >= kJumpItemLimit) jump_field_.removeItem(kJumpItemLimit - 1);
    jump_field_.insertItem(int(updated.indexOf(hex_text)), hex_text);
  });
}

void THexed::set_image_state(ImageState image_state) {
  // The texts follow the enum order: kUnchanged, kEditing, kModified.
  static constexpr const char* kTexts[] = {"--------", "Editing", "Modified"};
  modified_panel_.setText(QString::fromLatin1(kTexts[int(image_state)]));
  // kEditing leaves modified_ as it was, so editor_closed can restore "Modified" or "--------".
  if (image_state == ImageState::kModified) modified_ = true;
  if (image_state == ImageState::kUnchanged) {
    modified_ = false;
    modified_tag_ = 0;
  }
}

void THexed::set_grid_busy(bool busy) {
  if (busy)
    grid_.setCursor(Qt::WaitCursor);
  else
    grid_.unsetCursor();
}

// --- Panels and titles ---

void THexed::show_length_in_title() {
  const std::int32_t length = state_.transfer.EditorSize;
  workbench::set_application_title(
      length != 0 ? QStringLiteral("VX: ") + QString::number(length) + QStringLiteral(" /Bytes")
                  : QString::fromLatin1(workbench::kIdleApplicationTitle));
}

void THexed::show_caption() {
  setWindowTitle(QString::fromLatin1(kEditorCaptionPrefix) + state_.current_name +
                 QString::fromLatin1(kEditorCaptionSuffix));
}

void THexed::show_status_text() {
  const QString& text = state_.session.status_text;
  // The text is set only when it differs, so an unchanged status does not reset the label's text
  // and tooltip.
  if (status_panel_.text() != text) status_panel_.set_text_with_tip(text);
}

void THexed::refresh_position_panels() {
  if (!ready_) return;
  // The panels are rebuilt from the current cell when the window is activated.
  if (const std::optional<Cell> cell = grid_.active_cell()) ActiveCellChanged(*cell);
}

void THexed::ActiveCellChanged(Cell cell) {
  if (!ready_) return;
  const std::optional<qint64> offset = byte_offset(cell);
  // A cell for which byte_offset gives nothing leaves the panels and the page as they are.
  if (!offset) return;
  selected_offset_ = *offset;
  // The address is shown in uppercase hex and the byte count is offset plus one. Offset 31 shows
  // "1F" and "32".
  address_panel_.setText(QString::number(*offset, 16).toUpper());
  bytes_panel_.setText(QString::number(*offset + 1));
  position_panel_.setText(QStringLiteral("%1 : %2").arg(cell.row).arg(cell.column));
  // Moving the cursor past the page in memory makes the model read the page holding that row.
  grid_.grid_model().ensure_row(cell.row);
}

void THexed::editor_closed() {
  // An editor closed without a write leaves the state it found.
  if (modified_panel_.text() == QLatin1String("Editing"))
    set_image_state(modified_ ? ImageState::kModified : ImageState::kUnchanged);
}

// --- The jump field ---

void THexed::ja_cbChange(const QString& text) {
  if (!ready_) return;
  // Every text change, typed or not, moves the active cell to the parsed address.
  grid_.set_active_cell(jump_cell(std::uint32_t(model::parse_hex(text))));
}

void THexed::ja_cbKeyUp(int key) {
  if (!ready_) return;
  QLineEdit& field = *jump_field_.lineEdit();
  std::int32_t& jump_address = state_.session.editor_monitor.jump_address;
  const bool accepted =
      bench_.ValidateField(field, jump_address, key, int(model::FieldKind::kHex), kJumpFieldDigits);
  // Only an Enter that ValidateField accepts commits the address.
  if (!accepted || key != model::kKeyEnter) return;
  // The flag is cleared first, so leaving the field afterwards does not commit the same text
  // again.
  jump_text_changed_ = false;
  AddJumpAddress(field.text());
  jump_address = model::parse_hex(field.text());
}

void THexed::ja_cbExit() {
  // Leaving the field after typing commits the text as if Enter had been pressed.
  if (jump_text_changed_) ja_cbKeyUp(model::kKeyEnter);
}

void THexed::Top1Click() {
  if (!ready_) return;
  grid_.move(CursorMove::kTop);
}

void THexed::Bottom1Click() {
  if (!ready_) return;
  grid_.move(CursorMove::kBottom);
}

// --- Window events ---

void THexed::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The refresh runs only when this window becomes the active one, not when it loses activation.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  platform::run_guarded([this] {
    setWindowIcon(QApplication::windowIcon());
    show_length_in_title();
    show_caption();
    show_status_text();
    refresh_position_panels();
    // The whole viewport is repainted, since other windows may have changed the state the grid
    // shows.
    grid_.viewport()->update();
  });
}

void THexed::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  tag_ = 1;
  platform::run_guarded([this] {
    show_caption();
    show_status_text();
  });
}

void THexed::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Hiding the window unchecks the mode action, so the action follows the window's visibility.
  platform::run_guarded([this] { bench_.action(model::Command::Act_Mode).setChecked(false); });
}

bool THexed::eventFilter(QObject* watched, QEvent* event) {
  bool swallowed = false;
  if (event->type() == QEvent::KeyPress) {
    platform::run_guarded([&] { swallowed = form_key_down(*static_cast<QKeyEvent*>(event)); });
  } else if (event->type() == QEvent::KeyRelease) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    platform::run_guarded([&] { swallowed = form_key_up(key); });
  }
  // Keys that are not swallowed go on to the watched child.
  return swallowed || QWidget::eventFilter(watched, event);
}

bool THexed::form_key_down(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Alt) {
    // The earlier focus is recorded only on the first Alt, and never when it is the menu button
    // itself, so a repeated Alt keeps the original target.
    if (!menu_highlighted_ && QApplication::focusWidget() != &menu_button_)
      focus_before_menu_ = QApplication::focusWidget();
    set_menu_highlight(true);
    menu_button_.setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  // Enter while the menu is highlighted opens the pop-up instead of reaching the focused control.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && menu_highlighted_) {
    M_menuClick();
    return true;
  }
  if (key == Qt::Key_F8) {
    ToggleWindows();
    return true;
  }
  return false;
}

bool THexed::form_key_up(const QKeyEvent& event) {
  if (!menu_highlighted_) return false;
  const int key = event.key();
  // Releasing M after Alt opens the menu.
  if (key == Qt::Key_M) {
    M_menuClick();
    return true;
  }
  // The Alt key's own release keeps the highlight it just set.
  if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Alt)
    set_menu_highlight(false);
  // Releases are never swallowed, so the focused widget still sees them.
  return false;
}

void THexed::set_menu_highlight(bool on) {
  menu_highlighted_ = on;
  // The panel held the focus only for the Alt key: it goes back where it came from, so that
  // the panel does not stay marked as the control in use.
  if (!on && menu_button_.hasFocus() && !hexpop_.isVisible()) {
    // A QPointer becomes null when its widget is destroyed; the grid then takes the focus.
    QWidget* back = focus_before_menu_ ? focus_before_menu_.data() : &grid_;
    back->setFocus(Qt::OtherFocusReason);
  }
  // The button's default palette is the plain state. Highlight on copies the Highlight and
  // HighlightedText colours into it.
  QPalette colours = QApplication::palette(&menu_button_);
  if (on) {
    colours.setColor(QPalette::Button, colours.color(QPalette::Highlight));
    colours.setColor(QPalette::Window, colours.color(QPalette::Highlight));
    colours.setColor(QPalette::ButtonText, colours.color(QPalette::HighlightedText));
  }
  menu_button_.setPalette(colours);
}

void THexed::M_menuClick() {
  hexpop_.popup(menu_button_.mapToGlobal(QPoint(0, menu_button_.height())));
  // The pop-up is visible by now, so the focus stays on the button until the queued aboutToHide
  // call returns it.
  set_menu_highlight(false);
}

void THexed::ToggleWindows() {
  bench_.RaiseFirstShown({workbench::Window::kMain, workbench::Window::kMonitor});
}

}  // namespace vantix::editor
