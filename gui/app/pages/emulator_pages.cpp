/*
 * Runs the Hardware and Timing option pages and the project options on the Advanced Features page.
 * It builds their controls on the main window's pages, connects each control to a handler, and
 * keeps the controls and the session record (state_.session) in step in both directions. Handlers
 * write the user's choices into the session, while the Show and Refresh methods copy the session
 * into the controls, most of them under signal blockers so that a display update is not taken as
 * an edit. Detection, the configured size and the self test go through the service vx_, the access
 * bracket's emulator access and, once the later forms exist, the hardware monitor. Timing edits
 * collect in state_.timing.pending and reach the emulators only through Apply or Defaults.
 */
#include "gui/app/pages/emulator_pages.h"
#include "gui/model/command_state.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <functional>

#include "gui/app/main_window.h"
#include "gui/app/pages/enabled_look.h"
#include "gui/app/port_opening.h"
#include "gui/app/project/project_tree.h"
#include "gui/app/transfer/access_bracket.h"
#include "gui/model/emulators/emulator_config_check.h"
#include "gui/model/emulators/emulator_identity_text.h"
#include "gui/model/emulators/emulator_size_list.h"
#include "gui/model/emulators/hardware_port.h"
#include "gui/model/emulators/self_test_launch.h"
#include "gui/model/field_validation.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/platform/application.h"
#include "gui/platform/checked_arithmetic.h"
#include "gui/platform/dialogs.h"
#include "gui/service/result_width.h"

namespace vantix::app {
namespace {

using platform::Answer;
using platform::Beep;
using platform::Buttons;
using platform::Icon;
using platform::show_message;

// Indices into the window's setupTabs; ACT_configemExecute switches to the hardware page.
constexpr int kHardwarePage = 0;
constexpr int kTimingPage = 1;

// The key codes of the field validation: Windows virtual-key codes.

// What a monitor voltage cache holds for a newly selected emulator: no supply reading,
// no target reading yet (255 stands for "unknown").
constexpr std::uint8_t kNoEmulatorVolts = 0;
constexpr std::uint8_t kUnknownTargetVolts = 255;

QString hex3(int value) {
  return model::hex_text(value, 3);
}

// The session stores these options as 0/1 bytes.
std::uint8_t flag(bool on) {
  return on ? 1 : 0;
}

}  // namespace

EmulatorPages::EmulatorPages(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx)
    : state_(state), window_(window), vx_(vx) {
  // The hardware page is given the Act_detect action, and the advanced options need the
  // environment page's layout, so the window must have built its actions and environment page
  // before this object.
  hardware_ = std::make_unique<HardwarePage>(window_.page(kHardwarePage),
                                             window_.actions()[model::Command::Act_detect]);
  timing_ = std::make_unique<TimingPage>(window_.page(kTimingPage));
  advanced_ = std::make_unique<AdvancedOptions>(window_.environment_page().advanced_layout());
  wire();
  // Without this filter eventFilter never sees the window's Show event, and the pages would keep
  // what they showed before the window was hidden.
  window_.installEventFilter(this);
}

void EmulatorPages::wire() {
  HardwarePage& hw = *hardware_;
  connect(hw.RGport, &QButtonGroup::idClicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::RGportClick, this)));
  connect(hw.Cportadd, &QComboBox::editTextChanged, this,
          platform::guarded(std::bind_front(&EmulatorPages::CportaddChange, this)));
  // A choice from the drop-down list is committed like Enter.
  connect(hw.Cportadd, &QComboBox::activated, this,
          platform::guarded([this] { CportaddKeyUp(model::kKeyEnter); }));
  // The released key and its modifiers become the key code ValidateField understands.
  connect(hw.Cportadd, &platform::ListField::key_released, this,
          platform::guarded([this](int key, Qt::KeyboardModifiers modifiers) {
            CportaddKeyUp(model::virtual_key(key, modifiers));
          }));
  // Leaving the field commits an edit that is still pending (CportaddExit).
  connect(hw.Cportadd, &platform::ListField::left, this,
          platform::guarded(std::bind_front(&EmulatorPages::CportaddExit, this)));
  connect(hw.CBemsel, &QComboBox::activated, this,
          platform::guarded(std::bind_front(&EmulatorPages::CBemselChange, this)));
  connect(hw.CBemcfgsize, &QComboBox::activated, this,
          platform::guarded(std::bind_front(&EmulatorPages::CBemcfgsizeChange, this)));
  connect(hw.CFG_image, &QToolButton::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::CFG_imageClick, this)));

  TimingPage& t = *timing_;
  connect(t.CK_SDfilter, &QCheckBox::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::CK_SDfilterClick, this)));
  connect(t.CK_HLalso, &QCheckBox::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::CK_HLalsoClick, this)));
  connect(t.CK_ALEfilter, &QCheckBox::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::CK_ALEfilterClick, this)));
  connect(t.CK_FastOE, &QCheckBox::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::CK_FastOEClick, this)));
  connect(t.CK_FastCS, &QCheckBox::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::CK_FastCSClick, this)));
  connect(t.RG_ALE, &QButtonGroup::idClicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::RG_ALEClick, this)));
  connect(t.ALEdelay, &QSlider::valueChanged, this,
          platform::guarded(std::bind_front(&EmulatorPages::ALEdelayChange, this)));
  connect(t.CSFdelay, &QSlider::valueChanged, this,
          platform::guarded(std::bind_front(&EmulatorPages::CSFdelayChange, this)));
  connect(t.BChipApply, &QPushButton::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::BChipApplyClick, this)));
  connect(t.BChipDefault, &QPushButton::clicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::BChipDefaultClick, this)));

  AdvancedOptions& a = *advanced_;
  model::records::TVXPdata& pd = state_.session;
  connect(a.RG_arb, &QButtonGroup::idClicked, this,
          platform::guarded(std::bind_front(&EmulatorPages::RG_arbClick, this)));
  // These three check boxes write straight into the session without marking the files modified.
  connect(a.Swapbytes, &QCheckBox::clicked, this, [&pd](bool on) { pd.swap_bytes = flag(on); });
  connect(a.make8bit, &QCheckBox::clicked, this, [&pd](bool on) { pd.eight_bit = flag(on); });
  connect(a.Checksums, &QCheckBox::clicked, this, [&pd](bool on) { pd.checksums = flag(on); });
}

bool EmulatorPages::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Show) {
    // What start-up, a project load or the service changed while the window was hidden.
    platform::run_guarded([this] {
      RefreshPortControls();
      ShowProjectOptions();
      ShowEmulatorInfo();
    });
  }
  // The event is passed on, so the window still gets its Show event.
  return QObject::eventFilter(watched, event);
}

void EmulatorPages::mark_modified() {
  state_.files.modified = true;
}

bool EmulatorPages::project_has_files() const {
  const QTreeWidgetItem* root = project_root(window_.ProjTree());
  // False when the project tree has no root, or a root without files.
  return root && root->childCount() > 0;
}

// --- Detection and the selected emulator ---

void EmulatorPages::Act_detectExecute() {
  model::records::TVXPdata& pd = state_.session;
  // The current file's edits are committed before the port is opened, as in ACT_configemExecute
  // and the self test.
  window_.project().CommitCurrentFile();
  // While busy is set, commands that check it, such as the self test, are refused. Both paths
  // below clear it.
  pd.busy = 1;
  const int found = open_port(vx_, pd, window_.service_boxes());
  // A count of zero or below is treated as no emulators.
  if (found <= 0) {
    window_.SetCommandState(model::kStateNoEmulators);
    pd.busy = 0;
    // The selector offers "0" and the labels say that nothing is there.
    ShowEmulatorInfo();
    return;
  }
  window_.SetCommandState(model::kStateEmulatorsPresent);
  pd.status_text =
      QStringLiteral("Port #") + hex3(pd.port_address) + QStringLiteral(" Tested Successfully.");
  show_message(&window_, pd.status_text, QStringLiteral("Communication"), Icon::kInformation,
               Buttons::kOk, Beep::kDefault);
  // Once busy is cleared, the selectors are rebuilt for the new count. The port controls follow
  // any port change the service made, then the labels and the trigger address follow the selected
  // emulator.
  pd.busy = 0;
  RebuildEmulatorSelectors();
  RefreshPortControls();
  ShowEmulatorInfo();
  send_trigger_address_when_capable();
  if (monitor::THMonitor* monitor = this->monitor()) monitor->EmulatorChosen(QStringLiteral(")"));
}

monitor::THMonitor* EmulatorPages::monitor() const {
  // Null until the later forms have been attached.
  const LaterForms* forms = window_.later_forms();
  return forms ? &forms->monitor : nullptr;
}

void EmulatorPages::send_trigger_address_when_capable() {
  model::records::TVXPdata& pd = state_.session;
  // Nothing is sent without emulators or with a selection outside 1..count; for example, a count
  // of 2 with selection 3 returns here.
  if (pd.emulator_count == 0 || pd.selected_emulator < 1 ||
      pd.selected_emulator > pd.emulator_count)
    return;
  if (pd.emulators[pd.selected_emulator - 1].monitor_capable) vx_.SetTriggerAddress(pd);
}

// With count 0 the selector holds a single "0". A selection above the count is reset to 1. A
// selection below 1 shows index 0 without changing the session. For example, count 3 with
// selection 5 becomes selection 1 at index 0.
void EmulatorPages::RebuildEmulatorSelectors() {
  model::records::TVXPdata& pd = state_.session;
  QComboBox& selector = *hardware_->CBemsel;
  const int count = pd.emulator_count;
  // No selector signal fires while it is cleared and refilled.
  const QSignalBlocker quiet(selector);
  selector.clear();
  if (count == 0) selector.addItem(QStringLiteral("0"));
  for (int n = 1; n <= count; ++n) selector.addItem(QString::number(n));
  if (pd.selected_emulator > count) pd.selected_emulator = 1;
  selector.setCurrentIndex(pd.selected_emulator >= 1 ? pd.selected_emulator - 1 : 0);
  if (monitor::THMonitor* monitor = this->monitor()) monitor->FollowEmulatorSelectors();
}

void EmulatorPages::CBemselChange() {
  model::records::TVXPdata& pd = state_.session;
  mark_modified();
  QComboBox& selector = *hardware_->CBemsel;
  // An empty current text means no entry is current, so the first one is selected.
  if (selector.currentText().isEmpty()) selector.setCurrentIndex(0);
  const int index = std::max(selector.currentIndex(), 0);
  // Index 0 is emulator 1; the number must lie in 1..kEmulatorRecords-1 as checked_range enforces.
  pd.selected_emulator = platform::checked_range<std::uint8_t>(
      index + 1, platform::ValueRange<std::uint8_t>{1, model::records::kEmulatorRecords - 1});
  model::records::TVXemcfg& selected = pd.emulators[pd.selected_emulator - 1];
  // A newly chosen emulator starts with no cached voltage readings.
  selected.monitor_cache[model::records::kEmulatorVolts] = kNoEmulatorVolts;
  selected.monitor_cache[model::records::kTargetVolts] = kUnknownTargetVolts;
  // The monitor keeps each emulator's ROM address text: the one it showed keeps the field's
  // text, the new one's comes back into the field.
  monitor::THMonitor* shown = monitor();
  // Swaps only when the monitor exists, its trigger selector shows another emulator and the new
  // one is monitor capable. For example, the monitor at index 1 and a choice of index 2:
  // emulators[1] keeps the field's text, the field gets emulators[2]'s text, and that text is
  // committed.
  if (shown && shown->CBemTrigNum().currentIndex() != index && selected.monitor_capable) {
    const int before = std::max(shown->CBemTrigNum().currentIndex(), 0);
    pd.emulators[std::size_t(before)].rom_address_text = shown->CB_romadd().text();
    shown->CB_romadd().set_text(selected.rom_address_text);
    shown->CommitRomAddress();
  }
  // The monitor's selectors follow first; then the labels, the trigger address and the monitor's
  // notice of the new choice follow.
  if (shown) shown->FollowEmulatorSelectors();
  ShowEmulatorInfo();
  send_trigger_address_when_capable();
  if (shown) shown->EmulatorChosen(QStringLiteral("}"));
}

void EmulatorPages::ShowEmulatorInfo() {
  model::records::TVXPdata& pd = state_.session;
  HardwarePage& hw = *hardware_;
  const int count = pd.emulator_count;
  hw.number_text->setText(QString::number(count));
  // The selector lists "1" ... n, or "0" alone; its last entry tells whether it still does.
  if (hw.CBemsel->count() != std::max(count, 1) ||
      hw.CBemsel->itemText(hw.CBemsel->count() - 1) != QString::number(count))
    RebuildEmulatorSelectors();

  const bool selected = count > 0 && pd.selected_emulator >= 1 && pd.selected_emulator <= count;
  // No record when nothing valid is selected; every label then shows the not-available text.
  model::records::TVXemcfg* emulator = selected ? &pd.emulators[pd.selected_emulator - 1] : nullptr;
  const model::IdentityTexts texts = model::identity_texts(emulator);
  hw.LABemtype->setText(texts.model);
  hw.LAB_mod_option->setText(texts.module);
  hw.LABaddmem->setText(texts.capacity);
  hw.LABid_text->setText(texts.silicon_id);
  hw.LABserialnum->setText(texts.serial_number);
  hw.LABfirmware->setText(texts.firmware);
  monitor::THMonitor* shown = monitor();
  if (shown) {
    // Without a record, the monitor gets the model text, which is then the not-available text.
    shown->HWMemtype().setText(emulator ? model::monitor_type_text(*emulator) : texts.model);
    shown->ArrangePanels();
  }
  if (!emulator) return;

  // The record takes the size the list choice settles on, so record and list agree; the blocker
  // keeps the index change from counting as a user choice.
  const model::SizeListChoice choice = model::size_list_choice(emulator->configured_size);
  emulator->configured_size = choice.configured_size;
  const QSignalBlocker quiet(hw.CBemcfgsize);
  hw.CBemcfgsize->setCurrentIndex(choice.index);
  if (shown) shown->ArrangePanels();
}

void EmulatorPages::SetEmulatorControlsEnabled(bool enabled) {
  hardware_->CBemsel->setEnabled(enabled);
  hardware_->CBemcfgsize->setEnabled(enabled);
  // The monitor's trigger selector is enabled and disabled together with the page's selectors.
  if (monitor::THMonitor* shown = monitor()) shown->CBemTrigNum().setEnabled(enabled);
}

// --- Configured size ---

void EmulatorPages::ShowConfiguredSizePending(bool pending) {
  // The visible CFG_image button marks a configured size chosen in the list but not yet applied to
  // the emulator.
  hardware_->CFG_image->setVisible(pending);
}

void EmulatorPages::CBemcfgsizeChange(int index) {
  model::records::TVXPdata& pd = state_.session;
  mark_modified();
  const int selected =
      platform::checked_range<int>(pd.selected_emulator, platform::kEmulatorNumberRange);
  // Only the record changes here; the emulator is reconfigured when CFG_image is clicked.
  pd.emulators[selected - 1].configured_size = model::size_list_bytes(index);
  ShowConfiguredSizePending(true);
}

void EmulatorPages::ACT_configemExecute() {
  model::records::TVXPdata& pd = state_.session;
  // With the link closed, the command only records a request for the link and stops.
  if (pd.link_closed) {
    pd.link_request = 1;
    return;
  }
  window_.project().CommitCurrentFile();
  // In editor mode, the command ends after the file is committed.
  if (pd.editor_mode) return;
  // Selecting the project root is what shows the option pages; the hardware page is then made
  // current and remembered as the project's page.
  if (QTreeWidgetItem* root = project_root(window_.ProjTree()))
    window_.ProjTree().setCurrentItem(root);
  window_.setupTabs().setCurrentIndex(kHardwarePage);
  pd.project_page = kHardwarePage;
  QComboBox& sizes = *hardware_->CBemcfgsize;
  // Focus and the pending marker are given only when the size list can be changed.
  if (sizes.isEnabled()) {
    sizes.setFocus();
    ShowConfiguredSizePending(true);
  }
}

void EmulatorPages::CFG_imageClick() {
  // The size list shows the selected emulator's size: that is the change the user applies,
  // whichever emulators the current file goes into.
  const model::records::TVXPdata& pd = state_.session;
  // BringToConfiguredSize runs only for a valid selection, and its failure ends the command.
  // Without a valid selection, the command goes straight to the check.
  if (pd.selected_emulator >= 1 && pd.selected_emulator <= pd.emulator_count &&
      !emulator_access().BringToConfiguredSize(pd.selected_emulator, true))
    return;
  // Shown until the check passes, also when it ends in an error box.
  ShowConfiguredSizePending(true);
  if (CheckEmulatorConfig(true)) ShowConfiguredSizePending(false);
}

bool EmulatorPages::CheckEmulatorConfig(bool auto_update) {
  return emulator_access().CheckEmulatorConfig(auto_update);
}

transfer::EmulatorAccess& EmulatorPages::emulator_access() const {
  // The emulator access belongs to the window's access bracket.
  return window_.access().emulators();
}

// --- Port choice ---

void EmulatorPages::show_custom_port_text(const QString& text) {
  QComboBox& field = *hardware_->Cportadd;
  // An unchanged text is not set again. The blocker keeps editTextChanged from running
  // CportaddChange, which would mark the files modified for a display update.
  if (field.currentText() == text) return;
  const QSignalBlocker quiet(field);
  field.setEditText(text);
}

void EmulatorPages::RefreshPortControls() {
  model::records::TVXPdata& pd = state_.session;
  // port_changed is the flag the service sets; the address is turned back into a radio item and,
  // for the custom item, its text.
  if (pd.port_changed) {
    // The service went back to the open port: show what that address stands for.
    pd.port_changed = 0;
    const model::PortDisplay display = model::port_display(pd.port_address);
    pd.port_index = display.item;
    if (display.item == model::kCustomPortItem) pd.custom_port_text = display.custom_text;
  }
  HardwarePage& hw = *hardware_;
  show_custom_port_text(pd.custom_port_text);
  // A port index without a radio button leaves the group as it was.
  if (QAbstractButton* item = hw.RGport->button(pd.port_index)) {
    const QSignalBlocker quiet(hw.RGport);
    item->setChecked(true);
  }
  // The address field can be edited only when the custom item is chosen.
  set_field_enabled(*hw.Cportadd, pd.port_index == model::kCustomPortItem);
}

void EmulatorPages::RGportClick(int item) {
  model::records::TVXPdata& pd = state_.session;
  HardwarePage& hw = *hardware_;
  model::PortChoice choice;
  try {
    // port_choice can throw on the field's text. The catch restores the radio group to the port in
    // use and passes the same exception on, leaving the session unchanged.
    choice = model::port_choice(item, hw.Cportadd->currentText());
  } catch (...) {
    // The radio group goes back to the port in use before the error is shown.
    RefreshPortControls();
    throw;
  }
  mark_modified();
  pd.port_index = item;
  pd.port_address = choice.address;
  pd.custom_port_text = choice.custom_text;
  show_custom_port_text(choice.custom_text);
  set_field_enabled(*hw.Cportadd, item == model::kCustomPortItem);
}

void EmulatorPages::CportaddKeyUp(int key) {
  model::records::TVXPdata& pd = state_.session;
  QLineEdit& field = *hardware_->Cportadd->lineEdit();
  // Clearing the field commits 0 at once.
  if (field.text().isEmpty()) key = model::kKeyEnter;
  // Any key but Enter or Tab leaves an edit pending; Enter commits it, and Tab leaves the flag as
  // it was. For example, typing "3" sets the flag and Enter clears it.
  if (key != model::kKeyTab) port_edit_pending_ = key != model::kKeyEnter;
  // Kind 0: hexadecimal with kCustomPortDigits digits, written into port_address.
  window_.ValidateField(field, pd.port_address, key, 0, model::kCustomPortDigits);
  pd.custom_port_text = field.text();
}

void EmulatorPages::CportaddExit() {
  QLineEdit& field = *hardware_->Cportadd->lineEdit();
  // An edit still pending on leaving the field is committed as if Enter had been pressed.
  if (port_edit_pending_) {
    CportaddKeyUp(model::kKeyEnter);
    field.deselect();
  }
  state_.session.custom_port_text = field.text();
}

void EmulatorPages::CportaddChange(const QString& text) {
  // Each text change, typed or chosen from the list, marks the files modified.
  mark_modified();
  state_.session.custom_port_text = text;
}

// --- Arbitration and the transfer options ---

void EmulatorPages::RG_arbClick(int item) {
  model::records::TVXPdata& pd = state_.session;
  mark_modified();
  // Only ids 0..2 are accepted, the three radio buttons.
  pd.arbitration_index = platform::checked_range<std::uint8_t>(item, {0, 2});
  pd.use_arbitration = flag(item != 0);
  ActionList& actions = window_.actions();
  QAction* arbitrated[] = {&actions[model::Command::ACT_Adownload],
                           &actions[model::Command::ACT_Averify],
                           &actions[model::Command::ACT_Aread]};
  // "NONE" disables the three arbitrated commands. Any other mode enables them only when emulators
  // are present and the project has files; with no emulators, the actions keep their state.
  // Example: mode 2, one emulator and no files disables them.
  if (item == 0) {
    for (QAction* action : arbitrated) action->setEnabled(false);
  } else if (pd.emulator_count > 0) {
    const bool files = project_has_files();
    for (QAction* action : arbitrated) action->setEnabled(files);
  }
}

void EmulatorPages::ShowProjectOptions() {
  const model::records::TVXPdata& pd = state_.session;
  AdvancedOptions& a = *advanced_;
  {
    const QSignalBlocker quiet(a.RG_arb);
    if (QAbstractButton* item = a.RG_arb->button(pd.arbitration_index)) {
      item->setChecked(true);
    } else {
      // An index no item stands for (a hand-edited project): none is shown as chosen.
      a.RG_arb->setExclusive(false);
      for (QAbstractButton* button : a.RG_arb->buttons()) button->setChecked(false);
      a.RG_arb->setExclusive(true);
    }
  }
  // setChecked does not emit clicked, so none of the write-back lambdas runs.
  a.Swapbytes->setChecked(pd.swap_bytes != 0);
  a.make8bit->setChecked(pd.eight_bit != 0);
  a.Checksums->setChecked(pd.checksums != 0);
  // The timing page shows the pending settings, which can differ from those in force.
  timing_->show(state_.timing.pending);
}

// --- Timing ---

void EmulatorPages::enable_timing_apply() {
  // Any timing edit enables Apply; Apply and Defaults disable it again.
  timing_->BChipApply->setEnabled(true);
}

void EmulatorPages::CK_SDfilterClick(bool checked) {
  state_.timing.pending.control_filter = checked;
  // The control filter's delay slider can be used only while its filter is on; the same holds for
  // the ALE delay below.
  TimingPage::set_slider_enabled(*timing_->CSFdelay, checked);
  enable_timing_apply();
}

void EmulatorPages::CK_HLalsoClick(bool checked) {
  state_.timing.pending.latch_byte_enables = checked;
  enable_timing_apply();
}

void EmulatorPages::CK_ALEfilterClick(bool checked) {
  state_.timing.pending.ale_filter = checked;
  TimingPage::set_slider_enabled(*timing_->ALEdelay, checked);
  enable_timing_apply();
}

void EmulatorPages::CK_FastOEClick(bool checked) {
  state_.timing.pending.fast_oe = checked;
  enable_timing_apply();
}

void EmulatorPages::CK_FastCSClick(bool checked) {
  state_.timing.pending.fast_cs = checked;
  enable_timing_apply();
}

void EmulatorPages::RG_ALEClick(int item) {
  state_.timing.pending.ale_mode = item;
  enable_timing_apply();
}

void EmulatorPages::ALEdelayChange(int position) {
  state_.timing.pending.ale_delay = position;
  // show_levels takes the filter delay first, then the ALE delay.
  timing_->show_levels(state_.timing.pending.filter_delay, position);
  enable_timing_apply();
}

void EmulatorPages::CSFdelayChange(int position) {
  state_.timing.pending.filter_delay = position;
  timing_->show_levels(position, state_.timing.pending.ale_delay);
  enable_timing_apply();
}

void EmulatorPages::BChipApplyClick() {
  model::TimingSettings& timing = state_.timing;
  // The word is built from the pending settings, which then count as in force whether or not the
  // emulator accepts them.
  const std::uint16_t word = model::TimingWord(timing.pending);
  timing.in_force = timing.pending;
  // The target is held in reset while the timing is written and is let go afterwards.
  window_.SetTargetReset(true);
  vx_.ApplyTiming(state_.session, word);  // a failure is not reported
  window_.SetTargetReset(false);
  timing_->BChipApply->setEnabled(false);
}

void EmulatorPages::BChipDefaultClick() {
  model::TimingSettings& timing = state_.timing;
  const std::uint16_t word = model::TimingWord(timing.defaults);
  // Pending and in-force settings both become the defaults, and the page shows them before they
  // are written.
  timing.pending = timing.defaults;
  timing.in_force = timing.defaults;
  timing_->show(timing.pending);
  window_.SetTargetReset(true);
  vx_.ApplyTiming(state_.session, word);
  // Between writing the timing and SetTargetReset(false), the Target menu's "&Release Reset" runs.
  window_.ReleaseReset2Click();
  window_.SetTargetReset(false);
  timing_->BChipApply->setEnabled(false);
}

// --- Self test ---

void EmulatorPages::ACT_testExecute() {
  model::records::TVXPdata& pd = state_.session;
  // A command already running refuses the self test.
  if (pd.busy) {
    window_.ReportBusy();
    return;
  }
  pd.busy = 1;
  // Cleared however the test ends, an arithmetic error included.
  struct ClearBusy {
    model::records::TVXPdata& pd;
    // The destructor clears busy on every return path, including the closed-link return.
    ~ClearBusy() { pd.busy = 0; }
  } clear_busy{pd};
  if (pd.link_closed) {
    pd.link_request = 1;
    return;
  }
  window_.project().CommitCurrentFile();
  // A visible monitor is closed before the port is let go.
  if (monitor::THMonitor* shown = monitor(); shown && shown->isVisible()) shown->close();
  window_.CheckAccess(workbench::ResetAccess::kHoldInReset);  // the test runs whatever it answers
  // The self test needs the port to itself; the next bus use initialises it afresh. The
  // link is let go, not lost: the next command runs instead of asking for detection.
  vx_.ReleasePort(pd);
  // The self test gets the port address as its arguments; the command does not wait for it or look
  // at its result.
  RunExternal(QString::fromLatin1(model::kSelfTestProgram),
              model::self_test_arguments(pd.port_address));
}

// Returns true only when the program was started. Each failure outcome shows its own message box
// and returns false.
bool EmulatorPages::RunExternal(const QString& program, const QStringList& arguments) {
  // The program's own folder is passed to start_in_terminal.
  const model::ExternalStart start =
      model::start_in_terminal(program, arguments, {QCoreApplication::applicationDirPath()});
  switch (start.outcome) {
    case model::ExternalStart::Outcome::kStarted:
      return true;
    case model::ExternalStart::Outcome::kProgramError:
      show_message(&window_, model::run_external_error(start.code, program),
                   QStringLiteral("Error"), Icon::kError, Buttons::kOk, Beep::kExclamation);
      return false;
    case model::ExternalStart::Outcome::kNoTerminal:
      show_message(
          &window_,
          QStringLiteral("No terminal program was found to show the report of ") + program +
              QStringLiteral(".\r") + QStringLiteral("Install a terminal emulator (") +
              QString::fromLatin1(model::kTerminalProgram) +
              QStringLiteral("), or run this in a terminal:\r") + program + QLatin1Char(' ') +
              arguments.join(QLatin1Char(' ')),
          QStringLiteral("Run Self Test"), Icon::kExclamation, Buttons::kOk, Beep::kExclamation);
      return false;
    case model::ExternalStart::Outcome::kTerminalFailed:
      show_message(
          &window_,
          start.terminal.isEmpty()
              ? program + QStringLiteral(" could not be started in a console window: ") +
                    start.reason
              : QStringLiteral("The terminal ") + start.terminal +
                    QStringLiteral(" could not be started to run ") + program + QStringLiteral("."),
          QStringLiteral("Run Self Test"), Icon::kExclamation, Buttons::kOk, Beep::kExclamation);
      return false;
  }
  // Reached only for an outcome outside the four cases.
  return false;
}

}  // namespace vantix::app
