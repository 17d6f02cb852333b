/*
 * Builds and drives the conversion and transfer pages for the selected project file. The
 * constructor lays out the fields listed in fields_, wires their signals and creates the window
 * command menu. Each option field is tied by a member pointer to one int32 of
 * state_.files.current: keys and focus loss on a field run field_key, which prepares the key and
 * runs validate, and a committed value makes the window recompute the transfer range.
 * RefreshOptionControls repaints every control from the session and the current record under the
 * filling_ guard, so the handlers it sets off neither mark the project modified nor recompute
 * ranges. SetCommandState merges the model's command rules into the window's actions, the tab
 * visibility and the emulator controls.
 */
#include "gui/app/pages/file_pages.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "gui/app/main_window.h"
#include "gui/app/pages/emulator_lists.h"
#include "gui/app/pages/emulator_pages.h"
#include "gui/app/pages/enabled_look.h"
#include "gui/app/pages/window_commands.h"
#include "gui/app/project/project_tree.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/platform/application.h"
#include "gui/platform/checked_arithmetic.h"
#include "gui/platform/dialogs.h"
#include "gui/platform/text_fields.h"

namespace vantix::app {

using model::records::TVXfileopt;

namespace {

using platform::Beep;
using platform::Buttons;
using platform::Icon;
using platform::show_message;

// Dynamic property on each line edit. It is true while the text holds a key not yet committed by
// Enter, and field_exit acts only when it is set.
constexpr char kPendingProperty[] = "editPending";
// Marks a field with no upper bound below the full 32 bits, so validate skips its range check.
constexpr int kNoLimit = -1;
// Highest value of the one-byte fill fields. validate compares as unsigned, so 0x100 is out of
// range.
constexpr std::int32_t kByteLimit = 0xFF;
constexpr int kRefreshDigits = 2;  // hexadecimal values show at least two digits

// Sets a flag for the lifetime of the guard.
class FlagGuard {
 public:
  // Remembers the flag's prior value and sets it, and the destructor restores that value rather
  // than clearing it. With nested guards (RefreshOptionControls, then show_field), filling_
  // therefore stays true until the outer guard ends.
  explicit FlagGuard(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = before_; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
  bool before_;
};

void set_pending(QLineEdit& field, bool pending) {
  field.setProperty(kPendingProperty, pending);
}

QLabel* label(const char* caption, QWidget& parent) {
  return new QLabel(QString::fromLatin1(caption), &parent);
}

QCheckBox* check_box(const char* name, const char* caption, QWidget& parent) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), &parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// Every field and list of the pages has one width, room for eight hexadecimal digits and
// a list's button, so that their edges line up.
void set_field_width(QWidget& field) {
  field.setFixedWidth(field.fontMetrics().horizontalAdvance(QString(10, QLatin1Char('W'))));
}

}  // namespace

// One validated field and the record field it edits.
struct FilePages::OptionField {
  const char* name;
  model::FieldKind kind;
  int digits;
  // Member pointer into TVXfileopt. field_key uses the same pointer to read both the current
  // record and the file's stored slot copy.
  std::int32_t TVXfileopt::*value;
  const char* size_caption;  // the caption of the size warning (KBytes fields)
  std::int32_t limit;        // highest value (unsigned), kNoLimit for the full 32 bits
  bool list;                 // an editable list ("CB_"/"cb_") rather than a plain field
  bool clears_full_range;    // a key in it ends the full-file range
  // Set by add_field: the combo box for a list, the line edit itself for a plain field.
  QWidget* widget = nullptr;
  // The line edit that holds the text; for a list this is the combo box's own line edit.
  QLineEdit* edit = nullptr;
};

// add_field's lambdas capture references to elements of fields_, so those elements must not move
// once the pages are built.
FilePages::FilePages(workbench::AppState& state, TSetupOP& window)
    : state_(state),
      window_(window),
      fields_{
          {"Hexoffset", model::FieldKind::kHex, 8, &TVXfileopt::hex_offset, nullptr, kNoLimit,
           false, false},
          {"convertedsize", model::FieldKind::kKBytes, 4, &TVXfileopt::converted_size,
           "Converted Size Error", kNoLimit, false, false},
          {"Fillvalue", model::FieldKind::kHex, 2, &TVXfileopt::hex_fill, nullptr, kByteLimit,
           false, false},
          {"CB_Edb_start", model::FieldKind::kHex, 8, &TVXfileopt::source_start, nullptr, kNoLimit,
           true, true},
          {"cb_Edb_end", model::FieldKind::kHex, 8, &TVXfileopt::source_end, nullptr, kNoLimit,
           true, true},
          {"ImageSize", model::FieldKind::kKBytes, 5, &TVXfileopt::transfer_total,
           "Transfer Total - Size Error", kNoLimit, false, false},
          {"Loadoffset", model::FieldKind::kHex, 7, &TVXfileopt::destination_offset, nullptr,
           kNoLimit, false, false},
          {"cb_edfill", model::FieldKind::kHex, 2, &TVXfileopt::fill_value, nullptr, kByteLimit,
           true, false},
          {"cb_edlimit", model::FieldKind::kKBytes, 5, &TVXfileopt::forced_size,
           "Fill Destination - Size Error", kNoLimit, true, false},
      } {
  // The pages are built before wire(), which connects to the check boxes, lists and line edits
  // they create.
  build_conversion_page(window_.page(model::kConversionPage));
  build_transfer_page(window_.page(model::kTransferPage));
  wire();
  commands_menu_ = std::make_unique<WindowCommands>(state_, window_);
}

FilePages::~FilePages() = default;

// Shows the total in decimal and the next free address in hexadecimal with at least two digits.
void FilePages::ShowTransferRange(const model::RangeLabels& labels) {
  bytes_label_->setText(QString::number(labels.total));
  last_address_label_->setText(model::hex_text(labels.next_free, 2));
}

// Reads the fill field as typed. It falls back to the record's fill value in hexadecimal when the
// widget is neither a list nor a line edit.
QString FilePages::FillValueText() {
  // The field is a line edit or an editable list.
  const QWidget* field = field_named("cb_edfill").widget;
  if (const auto* list = qobject_cast<const QComboBox*>(field)) return list->currentText();
  if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
  return model::hex_text(state_.files.current.fill_value, 2);
}

// Linear search by exact name. An unknown name is a programming error and throws logic_error.
FilePages::OptionField& FilePages::field_named(const char* name) {
  for (OptionField& field : fields_)
    if (QLatin1String(field.name) == QLatin1String(name)) return field;
  throw std::logic_error(std::string("no option field ") + name);
}

// Maps a watched object back to its field, matching either the outer widget or its line edit. It
// returns null for anything else, and eventFilter then passes the event on.
FilePages::OptionField* FilePages::field_of(const QObject* widget) {
  for (OptionField& field : fields_)
    if (field.widget == widget || field.edit == widget) return &field;
  return nullptr;
}

// Lists deliver their key and leave events through ListField's signals, while plain edits deliver
// them through this object's eventFilter. Both paths end in field_key or field_exit under
// run_guarded, and every field starts with no pending edit.
QLineEdit& FilePages::add_field(OptionField& field, QWidget& parent) {
  if (field.list) {
    auto* list = new platform::ListField(&parent);
    field.widget = list;
    field.edit = list->lineEdit();
    connect(list, &platform::ListField::key_released, this,
            [this, &field](int key, Qt::KeyboardModifiers modifiers) {
              // The Qt key and modifiers become the virtual key code the model's key rules work
              // with.
              platform::run_guarded([&] { field_key(field, model::virtual_key(key, modifiers)); });
            });
    connect(list, &platform::ListField::left, this,
            [this, &field] { platform::run_guarded([&] { field_exit(field); }); });
  } else {
    field.edit = new QLineEdit(&parent);
    field.widget = field.edit;
    field.edit->installEventFilter(this);
  }
  field.widget->setObjectName(QString::fromLatin1(field.name));
  set_field_width(*field.widget);
  set_pending(*field.edit, false);
  return *field.edit;
}

// The two radio buttons have ids 0 and 1, matching file_type. Each HEX row's caption, field and
// unit go into hex_controls_, so show_conversion_state can enable or grey them together.
void FilePages::build_conversion_page(QWidget& page) {
  auto* layout = new QVBoxLayout(&page);
  auto* type = new QGroupBox(QStringLiteral("Conversion Type"), &page);
  type->setObjectName(QStringLiteral("Datatype"));
  datatype_ = type;
  auto* type_layout = new QVBoxLayout(type);
  const char* items[] = {"No Conversion", "HEX Conversion (ASCII File)"};
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(QString::fromLatin1(items[i]), type);
    item->setObjectName(QStringLiteral("Datatype%1").arg(i));
    datatype_buttons_.addButton(item, i);
    type_layout->addWidget(item);
  }
  layout->addWidget(type);

  auto* hex = new QGroupBox(QStringLiteral("HEX Conversion Options"), &page);
  hex->setObjectName(QStringLiteral("Grp_hex"));
  auto* grid = new QGridLayout(hex);
  const struct {
    const char* field;
    const char* caption;
    const char* unit;
  } rows[] = {{"Hexoffset", "HEX Offset :", "(hex)"},
              {"convertedsize", "Converted Size :", "Kbytes"},
              {"Fillvalue", "Fill Value :", "(hex)"}};
  int row = 0;
  for (const auto& r : rows) {
    OptionField& f = field_named(r.field);
    QLabel* caption = label(r.caption, *hex);
    QLabel* unit = label(r.unit, *hex);
    add_field(f, *hex);
    caption->setBuddy(f.widget);
    grid->addWidget(caption, row, 0);
    grid->addWidget(f.widget, row, 1);
    grid->addWidget(unit, row, 2);
    hex_controls_.insert(hex_controls_.end(), {caption, f.widget, unit});
    ++row;
  }
  grid->setColumnStretch(3, 1);
  layout->addWidget(hex);
  layout->addStretch(1);
}

void FilePages::build_transfer_page(QWidget& page) {
  auto* layout = new QVBoxLayout(&page);
  auto* group = new QGroupBox(&page);
  group->setObjectName(QStringLiteral("Grp_transfer"));
  transfer_group_ = group;
  auto* grid = new QGridLayout(group);
  // A field's row: its caption, the field, its unit.
  const auto add_row = [this, grid](int row, QWidget* caption, const char* name, const char* unit) {
    OptionField& f = field_named(name);
    add_field(f, *grid->parentWidget());
    grid->addWidget(caption, row, 0);
    grid->addWidget(f.widget, row, 1);
    // A unit spans columns 2 and 3; column 3 is the stretching column.
    if (unit) grid->addWidget(label(unit, *grid->parentWidget()), row, 2, 1, 2);
  };
  int row = 0;

  // The source range.
  always_check_ = check_box("always_check", "Default Range - Full File Transfer", *group);
  grid->addWidget(always_check_, row++, 0, 1, 4);
  add_row(row++, label("Source Start  Address", *group), "CB_Edb_start", nullptr);
  end_label_ = label("Source End Address", *group);
  add_row(row++, end_label_, "cb_Edb_end", nullptr);
  image_check_ = check_box("image_check", "Transfer a Total of", *group);
  add_row(row++, image_check_, "ImageSize", "Kbytes from Start Address");

  // The destination.
  auto* line = new QFrame(group);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  grid->addWidget(line, row++, 0, 1, 4);
  start_em_ = new QComboBox(group);
  start_em_->setObjectName(QStringLiteral("startEm"));
  end_em_ = new QComboBox(group);
  end_em_->setObjectName(QStringLiteral("endEm"));
  // Both emulator lists start with kInitialEmulatorEntries entries until rebuild_emulator_lists
  // sizes them from the session and the file.
  for (QComboBox* list : {start_em_, end_em_}) {
    fill_emulator_list(*list, kInitialEmulatorEntries);
    set_field_width(*list);
  }
  grid->addWidget(label("First Emulator #", *group), row, 0);
  grid->addWidget(start_em_, row++, 1);
  grid->addWidget(label("Number of Emulators :", *group), row, 0);
  grid->addWidget(end_em_, row++, 1);
  add_row(row++, label("Destination Offset :", *group), "Loadoffset", nullptr);
  fill_check_ = check_box("fill_check", "Fill Destination Prior", *group);
  add_row(row++, fill_check_, "cb_edfill", nullptr);
  limit_check_ = check_box("limit_check", "FILL Destination up to:", *group);
  add_row(row++, limit_check_, "cb_edlimit", "Kbytes");

  // The result of the last range computation (the transfer engine fills the values).
  auto* line2 = new QFrame(group);
  line2->setFrameShape(QFrame::HLine);
  line2->setFrameShadow(QFrame::Sunken);
  grid->addWidget(line2, row++, 0, 1, 4);
  bytes_label_ = new QLabel(group);
  bytes_label_->setObjectName(QStringLiteral("LAB_Bytexfer"));
  last_address_label_ = new QLabel(group);
  last_address_label_->setObjectName(QStringLiteral("LAB_lastadd"));
  grid->addWidget(label("Total Bytes:", *group), row, 0);
  grid->addWidget(bytes_label_, row++, 1, 1, 3);
  grid->addWidget(label("Next Free Address (Total Bytes + Destination Offset) :", *group), row, 0,
                  1, 2);
  grid->addWidget(last_address_label_, row++, 2, 1, 2);
  grid->setColumnStretch(3, 1);
  layout->addWidget(group);
  layout->addStretch(1);
}

void FilePages::wire() {
  // DatatypeClick runs only for the button turning on, so the other button turning off does not
  // run it a second time.
  connect(&datatype_buttons_, &QButtonGroup::idToggled, this,
          platform::guarded([this](int, bool on) {
            if (on) DatatypeClick();
          }));
  connect(always_check_, &QCheckBox::toggled, this,
          platform::guarded(std::bind_front(&FilePages::always_checkClick, this)));
  connect(image_check_, &QCheckBox::toggled, this,
          platform::guarded(std::bind_front(&FilePages::image_checkClick, this)));
  connect(fill_check_, &QCheckBox::toggled, this,
          platform::guarded(std::bind_front(&FilePages::fill_checkClick, this)));
  connect(limit_check_, &QCheckBox::toggled, this,
          platform::guarded(std::bind_front(&FilePages::limit_checkClick, this)));
  connect(start_em_, &QComboBox::currentIndexChanged, this,
          platform::guarded(std::bind_front(&FilePages::startEmChange, this)));
  connect(end_em_, &QComboBox::currentIndexChanged, this,
          platform::guarded(std::bind_front(&FilePages::endEmChange, this)));
  // The Change handlers: any edit by the user marks the project modified.
  for (OptionField& field : fields_)
    connect(field.edit, &QLineEdit::textEdited, this, [this] { mark_modified(); });
  // A tab change records the page in the session and, for the transfer page, re-applies a
  // full-file range.
  connect(&window_.setupTabs(), &QTabWidget::currentChanged, this,
          platform::guarded(std::bind_front(&FilePages::setupTabsChange, this)));
}

// filling_ is true while the pages repaint from the record, so those programmatic changes do not
// count as edits.
void FilePages::mark_modified() {
  if (!filling_) state_.files.modified = true;
}

bool FilePages::edit_pending(const QLineEdit& field) {
  return field.property(kPendingProperty).toBool();
}

// --- Keys, exit and validation ---

bool FilePages::eventFilter(QObject* watched, QEvent* event) {
  // Presses and shortcut overrides are noted in typed_, so the release can be matched to the key
  // that was typed. Auto-repeat releases are ignored, so a held key is handled once, when it is
  // released.
  OptionField* field = field_of(watched);
  if (!field) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    typed_.note_press(static_cast<const QKeyEvent&>(*event));
  } else if (event->type() == QEvent::KeyRelease) {
    const auto& released = static_cast<const QKeyEvent&>(*event);
    if (!released.isAutoRepeat()) {
      const int key = model::virtual_key(typed_.released_key(released), released.modifiers());
      platform::run_guarded([this, field, key] { field_key(*field, key); });
    }
  } else if (event->type() == QEvent::FocusOut) {
    // Only focus that really leaves the field, as leaves_field decides, commits a pending edit.
    if (platform::leaves_field(static_cast<const QFocusEvent&>(*event)))
      platform::run_guarded([this, field] { field_exit(*field); });
  }
  // The event is never consumed, so the field still edits its own text.
  return QObject::eventFilter(watched, event);
}

// Does nothing after a fatal stop. The stored value comes from the file's slot: prepare_key uses
// it, and it is put back in the record when a zero size is rejected.
void FilePages::field_key(OptionField& field, int key) {
  if (state_.fatal_stop) return;
  TVXfileopt& current = state_.files.current;
  QLineEdit& edit = *field.edit;
  // A key in the source start or end field ends the full-file range, both in the record and on its
  // check box.
  if (field.clears_full_range) {
    current.full_range = false;
    always_check_->setChecked(false);
  }
  // at() throws when current.slot is outside file_slots.
  const std::int32_t stored = state_.files.file_slots.at(std::size_t(current.slot)).*field.value;
  std::int32_t& target = current.*field.value;
  try {
    const model::PreparedKey prepared = model::prepare_key(edit.text(), key, field.kind, stored);
    if (prepared.size_rejected)
      show_message(&window_, QString::fromLatin1(model::kSizeZeroMessage),
                   QString::fromLatin1(field.size_caption), Icon::kExclamation);
    // The text is rewritten only when prepare_key changed it, so the caret stays put otherwise.
    if (prepared.text != edit.text()) edit.setText(prepared.text);
    if (prepared.set_pending) set_pending(edit, true);
    // The stored size is back in the field, and so in the record.
    if (prepared.size_rejected) target = stored;
    validate(edit, target, prepared.key, field.kind, field.digits, field.limit);
  } catch (const platform::ArithmeticError&) {
    // The field shows the value the record keeps; the error box tells what went wrong.
    show_field(field);
    throw;
  }
}

// Only a field with an uncommitted edit is validated on leaving; it is handled as if Enter were
// pressed.
void FilePages::field_exit(OptionField& field) {
  if (!edit_pending(*field.edit)) return;
  field_key(field, model::kKeyEnter);
  // Collapses any selection to the caret, then clears it, so the field keeps its caret position
  // and shows no highlighted text.
  field.edit->setSelection(field.edit->cursorPosition(), 0);
  field.edit->deselect();
}

// kind 0 means hexadecimal and any other value means KBytes. No limit applies on this path.
bool FilePages::ValidateField(QLineEdit& field, std::int32_t& target, int key, int kind,
                              int digits) {
  return validate(field, target, key,
                  kind == 0 ? model::FieldKind::kHex : model::FieldKind::kKBytes, digits, kNoLimit);
}

bool FilePages::validate(QLineEdit& edit, std::int32_t& target, int key, model::FieldKind kind,
                         int digits, std::int32_t limit) {
  // Pending is set first, so a Tab or a rejected key leaves the field marked and field_exit
  // commits it later. Tab returns before the text or the modified flag changes.
  if (state_.fatal_stop) return false;
  set_pending(edit, true);
  if (key == model::kKeyTab) return false;
  state_.files.modified = true;
  const model::KeyOutcome outcome =
      model::validate_key({edit.text(), edit.cursorPosition()}, key, kind, digits);
  // Checked before any text or record change. A fill field holding 1FF gives 0x1FF, which is above
  // 0xFF, so the error is thrown and the record keeps its old value.
  if (outcome.target && limit != kNoLimit &&
      static_cast<std::uint32_t>(*outcome.target) > static_cast<std::uint32_t>(limit))
    platform::throw_range_check_error();
  // Keys the rule does not name leave the text, the caret and the selection as the field's
  // own editing made them.
  const bool text_changed = outcome.text != edit.text();
  if (text_changed) edit.setText(outcome.text);
  // A selection wins over a plain caret move; the caret moves only when the text itself was
  // replaced.
  if (outcome.selection_length > 0)
    edit.setSelection(outcome.selection_start, outcome.selection_length);
  else if (text_changed)
    edit.setCursorPosition(outcome.selection_start);
  // The record takes the parsed value even when the same outcome also carries a rejection message.
  if (outcome.target) target = *outcome.target;
  if (outcome.rejection) {
    show_message(&window_, *outcome.rejection, QString::fromLatin1(model::kInputErrorCaption),
                 Icon::kInformation, Buttons::kOk, Beep::kExclamation);
    return false;
  }
  // Only a committed key clears pending and recomputes the transfer range.
  if (outcome.committed) {
    set_pending(edit, false);
    window_.ComputeTransferRange();
  }
  return true;
}

// Shows the record's value in the field's own format, hexadecimal with at least two digits or
// KBytes, and clears the pending mark. filling_ is held while it does so.
void FilePages::show_field(OptionField& field) {
  const std::int32_t value = state_.files.current.*field.value;
  const FlagGuard filling(filling_);
  field.edit->setText(field.kind == model::FieldKind::kHex ? model::hex_text(value, kRefreshDigits)
                                                           : model::kbytes_text(value));
  set_pending(*field.edit, false);
}

// --- Check boxes, lists and pages ---

void FilePages::DatatypeClick() {
  mark_modified();
  // Only id 1 means HEX conversion; any other checked id stores type 0.
  const bool hex = datatype_buttons_.checkedId() == 1;
  state_.files.current.file_type = hex ? 1 : 0;
  show_conversion_state();
  // A user change of type on a full-range file re-applies the full range. A repaint does not.
  if (!filling_ && state_.files.current.full_range) window_.ApplyFullRange();
}

// The HEX fields follow the conversion type of the selected file, and so does its node.
void FilePages::show_conversion_state() {
  const model::records::TVXPdata& pd = state_.session;
  QTreeWidgetItem* node = window_.ProjTree().currentItem();
  // During a project transfer, or when the tree's current item is not a file, the controls and the
  // node are left as they are.
  if (pd.project_transfer_running || !is_file_node(node)) return;
  const bool hex = state_.files.current.file_type == 1;
  for (QWidget* control : hex_controls_) set_field_enabled(*control, hex);
  // The node's image follows the type only outside editor mode.
  if (!pd.editor_mode) set_node_image(*node, hex);
}

// The range fields follow their check boxes.
void FilePages::show_range_state() {
  const TVXfileopt& current = state_.files.current;
  const auto widget = [this](const char* name) -> QWidget& { return *field_named(name).widget; };
  const bool total = current.use_transfer_total;
  // A total size replaces the end address, so exactly one of the two fields is enabled.
  set_field_enabled(widget("ImageSize"), total);
  set_field_enabled(widget("cb_Edb_end"), !total);
  end_label_->setEnabled(!total);
  // A forced size implies filling: the fill check box locks and the fill value stays enabled while
  // the limit is on.
  const bool limit = current.use_forced_size;
  set_field_enabled(widget("cb_edlimit"), limit);
  fill_check_->setEnabled(!limit);
  set_field_enabled(widget("cb_edfill"), limit || fill_check_->isChecked());
}

void FilePages::image_checkClick() {
  mark_modified();
  const bool checked = image_check_->isChecked();
  TVXfileopt& current = state_.files.current;
  current.use_transfer_total = checked;
  // The transfer state keeps its own 1/0 copy of the check.
  state_.transfer.TotalSizeChecked = checked ? 1 : 0;
  // A check made by the user ends the full-file range; a repaint leaves the range flag as the
  // record has it.
  if (checked && !filling_) {
    always_check_->setChecked(false);
    current.full_range = false;
  }
  show_range_state();
  if (!filling_) window_.ComputeTransferRange();
}

void FilePages::fill_checkClick() {
  mark_modified();
  state_.files.current.use_fill = fill_check_->isChecked();
  show_range_state();
}

void FilePages::limit_checkClick() {
  mark_modified();
  const bool checked = limit_check_->isChecked();
  state_.files.current.use_forced_size = checked;
  // The limit fills up to it: "Fill Destination Prior" is checked and locked.
  if (checked && !filling_) fill_check_->setChecked(true);
  show_range_state();
  if (!filling_) window_.ComputeTransferRange();
}

void FilePages::always_checkClick() {
  mark_modified();
  const bool checked = always_check_->isChecked();
  // Unchecking only stores the flag; the range fields keep their present values.
  state_.files.current.full_range = checked;
  if (checked && !filling_) window_.ApplyFullRange();
}

void FilePages::startEmChange() {
  // Ignored while filling, so rebuilding or showing the list never overwrites the record.
  if (filling_) return;
  mark_modified();
  state_.files.current.first_emulator = emulator_number(*start_em_);
}

void FilePages::endEmChange() {
  if (filling_) return;
  mark_modified();
  state_.files.current.emulator_count = emulator_number(*end_em_);
  // The next bus use initialises the port afresh for the new group.
  state_.session.port_open = 0;
}

void FilePages::LockConversionType(bool locked) {
  // Locking forces No Conversion and runs the handler directly, because setChecked on a button
  // that is already checked emits nothing. The type group is then disabled.
  if (locked) {
    datatype_buttons_.button(0)->setChecked(true);
    DatatypeClick();
  }
  datatype_->setEnabled(!locked);
}

void FilePages::transfertabShow() {
  if (!filling_ && state_.files.current.full_range) window_.ApplyFullRange();
}

void FilePages::setupTabsChange(int page) {
  model::records::TVXPdata& pd = state_.session;
  // Indexes below the conversion page are project pages and go to project_page. The conversion and
  // transfer pages go to file_page, and any other index is not stored.
  if (page >= 0 && page < model::kConversionPage)
    pd.project_page = std::uint8_t(page);
  else if (page == model::kConversionPage || page == model::kTransferPage)
    pd.file_page = std::uint8_t(page);
  if (page == model::kTransferPage) transfertabShow();
}

void FilePages::rebuild_emulator_lists() {
  const TVXfileopt& current = state_.files.current;
  // The list length comes from the lists' present entries, the session's emulator count and the
  // file's emulator count, so both lists show the same entries.
  const int length = emulator_list_length(emulator_entries(*start_em_),
                                          state_.session.emulator_count, current.emulator_count);
  for (QComboBox* list : {start_em_, end_em_}) fill_emulator_list(*list, length);
  show_emulator_number(*start_em_, current.first_emulator);
  show_emulator_number(*end_em_, current.emulator_count);
}

// Does nothing after a fatal stop. The order matters: port and selection first, then fields and
// check boxes, show_range_state after the boxes, and the conversion type last, so DatatypeClick
// sees every field already filled.
void FilePages::RefreshOptionControls() {
  if (state_.fatal_stop) return;
  const FlagGuard filling(filling_);
  model::records::TVXPdata& pd = state_.session;
  const TVXfileopt& current = state_.files.current;
  window_.CurName().setText(state_.current_name);
  EmulatorPages& emulators = window_.emulator_pages();
  emulators.RefreshPortControls();
  // An out-of-range selection, such as 5 with 3 emulators, falls back to 1. With no emulators the
  // selection is left as it is.
  if (pd.emulator_count > 0 &&
      (pd.selected_emulator < 1 || pd.selected_emulator > pd.emulator_count))
    pd.selected_emulator = 1;
  // The selection handler marks the project modified; showing the selection is no edit.
  const bool modified = state_.files.modified;
  emulators.CBemselChange();
  state_.files.modified = modified;
  rebuild_emulator_lists();
  // Verify, verify only, auto release reset, auto update, auto load, auto save.
  window_.environment_page().show_options();
  // Checksums, swap bytes, eight bit, the arbitration group and the timing settings.
  emulators.ShowProjectOptions();
  for (OptionField& field : fields_) show_field(field);
  // Only boxes whose state changes emit toggled. Their handlers then store the same record values
  // again, and filling_ keeps them from marking the project modified or recomputing the range.
  image_check_->setChecked(current.use_transfer_total);
  limit_check_->setChecked(current.use_forced_size);
  fill_check_->setChecked(current.use_fill);
  always_check_->setChecked(current.full_range);
  show_range_state();
  // The monitor's address values are shown only once the later forms exist.
  if (const LaterForms* forms = window_.later_forms()) forms->monitor.ShowAddressValues();
  datatype_buttons_.button(current.file_type == 1 ? 1 : 0)->setChecked(true);
  // Called directly because setChecked emits nothing when the button is already checked, and the
  // HEX controls must still follow the type.
  DatatypeClick();
}

// --- Command states ---

model::CommandContext FilePages::command_context() const {
  const model::records::TVXPdata& pd = state_.session;
  const QTreeWidgetItem* root = project_root(window_.ProjTree());
  model::CommandContext context;
  context.emulators_present = pd.emulator_count > 0;
  context.editor_mode = pd.editor_mode != 0;
  context.project_transfer_running = pd.project_transfer_running != 0;
  // A project counts as having files when its root node has any child.
  context.project_has_files = root && root->childCount() > 0;
  context.use_arbitration = pd.use_arbitration != 0;
  // The project source is recognised by a case-insensitive match of the current name.
  context.project_source = state_.current_name.compare(QLatin1String(workbench::kProjectSourceName),
                                                       Qt::CaseInsensitive) == 0;
  context.project_page = pd.project_page;
  context.file_page = pd.file_page;
  return context;
}

// Copies commands_ and reads each action's present enabled state into the copy. After
// run_command_state, each action's enabled flag is written back, while commands_ keeps only the
// marked set.
void FilePages::SetCommandState(int state) {
  ActionList& actions = window_.actions();
  model::CommandSet set = commands_;
  for (std::size_t i = 0; i < model::kCommandCount; ++i)
    set.enabled[i] = actions[model::Command(i)].isEnabled();
  const model::CommandEffects effects = model::run_command_state(state, command_context(), set);
  commands_.marked = set.marked;
  for (std::size_t i = 0; i < model::kCommandCount; ++i)
    actions[model::Command(i)].setEnabled(set.enabled[i]);

  // Pages to show first, so that hiding the current page never lands on a page by chance.
  QTabWidget& tabs = window_.setupTabs();
  const std::pair<int, std::optional<bool>> visibility[] = {
      {model::kConversionPage, effects.conversion_page_visible},
      {model::kTransferPage, effects.transfer_page_visible}};
  for (const auto& [page, visible] : visibility)
    if (visible == true) tabs.setTabVisible(page, true);
  if (effects.page_shown) tabs.setCurrentIndex(*effects.page_shown);
  for (const auto& [page, visible] : visibility)
    if (visible == false) tabs.setTabVisible(page, false);

  if (effects.emulator_controls_enabled)
    window_.emulator_pages().SetEmulatorControlsEnabled(*effects.emulator_controls_enabled);
  // The monitor rearranges its panels here once it has them.
  for (int i = 0; i < effects.emulator_info_shown; ++i) window_.ShowEmulatorInfo();
  // Some states leave the session's command state unchanged, as the effects decide.
  if (!effects.keeps_command_state) state_.session.command_state = state;
}

// Forwards to the command menu, which holds the reset release handler.
void FilePages::ReleaseReset2Click() {
  commands_menu_->ReleaseReset2Click();
}

}  // namespace vantix::app
