/*
 * Builds and drives the hardware monitor window: a column of named panels for the selected
 * emulator. They show voltages and warnings, reset and activity lamps, the address snapshot and
 * capture controls, the ROM and trigger address fields, and the status and control lines. The
 * session record in AppState is shared with the main window. Its busy flag guards commands,
 * selected_emulator (1-based) picks the emulator record, and each record's monitor_cache remembers
 * what the gauges and warnings already show, so they are redrawn only on change. PollMonitor
 * refreshes the voltages when voltage_refresh_due is set and reads the status. DecodeStatus turns
 * that status into a MonitorTick that decides the lamps, captures and line updates, and the tick
 * is decoded again after each step that can run the message loop. inside_message_loop_ stops a
 * poll while a reset hold or a capture burst is pumping events.
 */
#include "gui/monitor/hardware_monitor.h"

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/monitor/hex_address_rules.h"
#include "gui/monitor/monitor_pictures.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/platform/application.h"
#include "gui/platform/tray.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/application_title.h"

namespace vantix::monitor {

namespace {

// Minimum width of every panel, in pixels.
constexpr int kClientWidth = 392;
// A hold is never waited for longer than this, even without a running tick.
constexpr int kResetSettleLimitMs = 2000;

// Every panel in build order. ArrangePanels hides entries from index 2 on, everything below the
// selector and buttons, when no emulator is configured.
const char* const kPanelNames[] = {"Panel1",    "Pset_buttons", "PEVstatus",  "PEvoltage",
                                   "PTVstatus", "PTvoltage",    "Pcapture",   "Paddss",
                                   "Promadd",   "Ptrigadd",     "Pstatlines", "Pcontrol"};
// Shown only for a monitor-capable emulator.
const char* const kSnapshotPanels[] = {"Pcontrol", "Pstatlines", "Ptrigadd",
                                       "Promadd",  "Paddss",     "Pcapture"};
// Shown only for emulator types from kFirstVoltageType upward.
const char* const kVoltagePanels[] = {"PEVstatus", "PEvoltage", "PTVstatus", "PTvoltage"};

QLabel* caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// Warning texts and readouts: aqua on black.
void style_display(QWidget& widget, bool bold) {
  widget.setStyleSheet(QStringLiteral("color: #00FFFF; background: black;") +
                       (bold ? QStringLiteral(" font-weight: bold;") : QString()));
}

// kKeep leaves the lamp unchanged and kToggle inverts it; kOff and kOn set it.
void set_lamp(MonitorLed& led, Lamp lamp) {
  switch (lamp) {
    case Lamp::kKeep:
      break;
    case Lamp::kOff:
    case Lamp::kOn:
      led.set_lit(lamp == Lamp::kOn);
      break;
    case Lamp::kToggle:
      led.set_lit(!led.lit());
      break;
  }
}

// A panel's controls side by side.
QHBoxLayout* row(QFrame& frame) {
  auto* r = new QHBoxLayout(&frame);
  r->setContentsMargins(4, 2, 4, 2);
  return r;
}

}  // namespace

// Both address fields are built sorted, so their drop-downs stay in text order. The panels are
// built before the show action is connected.
THMonitor::THMonitor(workbench::AppState& state, service::TVX2em& vx, workbench::Workbench& bench)
    : state_(state),
      vx_(vx),
      bench_(bench),
      led_reset_(QStringLiteral("REDON"), QStringLiteral("REDOFF"), QStringLiteral("Reset ON"),
                 QStringLiteral("Reset OFF")),
      led_target_(QStringLiteral("SQGRNON"), QStringLiteral("SQGRNOFF"),
                  QStringLiteral("Target Activity"), QStringLiteral("No Active Target")),
      led_snap_(QStringLiteral("REDON"), QStringLiteral("REDOFF"), QStringLiteral("SnapShot ON"),
                QStringLiteral("SnapShot OFF")),
      led_match_(QStringLiteral("SQGRNON"), QStringLiteral("SQGRNOFF"),
                 QStringLiteral("Trigger Activity"), QStringLiteral("No Trigger")),
      rom_field_(nullptr, true),
      trigger_field_(nullptr, true) {
  setObjectName(QStringLiteral("HMonitor"));
  setWindowTitle(QStringLiteral("Hardware Monitor"));
  setWindowFlag(Qt::Window);
  build();
  connect_show_action();
}

// --- Window ---

QFrame& THMonitor::add_panel(const QString& name) {
  // Each panel is appended both to panels_ and to the column, so build order is screen order and
  // panel() can find it by its object name.
  auto* frame = new QFrame(this);
  frame->setObjectName(name);
  frame->setFrameShape(QFrame::StyledPanel);
  panels_.push_back(frame);
  layout()->addWidget(frame);
  return *frame;
}

// Linear search by object name; an unknown name gives nullptr.
QFrame* THMonitor::panel(const QString& name) const {
  for (QFrame* frame : panels_)
    if (frame->objectName() == name) return frame;
  return nullptr;
}

void THMonitor::build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);
  // SetFixedSize makes the window follow its layout's size hint, so it shrinks when ArrangePanels
  // hides panels and calls adjustSize.
  column->setSizeConstraint(QLayout::SetFixedSize);  // AutoSize, not resizable
  build_selector_panel();
  build_button_panel();
  build_status_panel(QStringLiteral("PEVstatus"), QStringLiteral(" Emulator Status"),
                     emulator_warning_);
  build_gauge_panel(QStringLiteral("PEvoltage"), emulator_gauge_, emulator_reading_);
  build_status_panel(QStringLiteral("PTVstatus"), QStringLiteral(" Target Status"),
                     target_warning_);
  build_gauge_panel(QStringLiteral("PTvoltage"), target_gauge_, target_reading_);
  emulator_gauge_.setObjectName(QStringLiteral("Evoltbmp"));
  target_gauge_.setObjectName(QStringLiteral("Tvoltbmp"));
  build_capture_panel();
  build_snapshot_panel();
  build_rom_address_panel();
  build_trigger_panel();
  build_status_lines_panel();
  build_control_panel();
  // At least the classic width; wider where the fonts need it.
  for (QFrame* frame : panels_) frame->setMinimumWidth(kClientWidth);
}

void THMonitor::build_selector_panel() {
  QFrame& frame = add_panel(QStringLiteral("Panel1"));
  QHBoxLayout* r = row(frame);
  r->addWidget(caption(QStringLiteral(" Selected Emulator:"), &frame));
  r->addWidget(&hw_memtype_, 1);
  selector_.setObjectName(QStringLiteral("CBemTrigNum"));
  // Twenty items at first; FollowEmulatorSelectors rebuilds them to match the configured count.
  for (int n = 1; n <= 20; ++n) selector_.addItem(QString::number(n));
  r->addWidget(&selector_);
  connect(&selector_, &QComboBox::activated, this,
          platform::guarded([this] { CBemTrigNumChange(); }));
}

void THMonitor::build_button_panel() {
  QFrame& frame = add_panel(QStringLiteral("Pset_buttons"));
  QHBoxLayout* r = row(frame);
  auto* tools = new QToolBar(&frame);
  tools->setObjectName(QStringLiteral("monitor_tools"));
  // The pictures at their own size, as the main tool bar shows them: scaled down they
  // cannot be told apart.
  tools->setIconSize(QSize(30, 17));
  // These are the main window's own actions, so their enabled state and handlers are shared with
  // it.
  tools->addAction(&bench_.action(model::Command::ACT_exit));
  // Apart from the reset commands, so that "E&xit Program" is not hit for one of them.
  tools->addSeparator();
  for (model::Command command :
       {model::Command::ACT_hreset, model::Command::ACT_rreset, model::Command::ACT_reset})
    tools->addAction(&bench_.action(command));
  r->addWidget(tools);
  r->addStretch();
  r->addWidget(&led_reset_);
  r->addSpacing(8);
  r->addWidget(new QLabel(QStringLiteral("Activity "), &frame));
  r->addWidget(&led_target_);
  r->addSpacing(8);
  close_.setText(QStringLiteral("Cl&ose"));
  close_.setObjectName(QStringLiteral("Bclose"));
  r->addWidget(&close_);
  connect(&close_, &QPushButton::clicked, this, platform::guarded([this] { BcloseClick(); }));
}

// PEVstatus and PTVstatus: a title with the warning beside it.
void THMonitor::build_status_panel(const QString& name, const QString& title, QLabel& warning) {
  QFrame& frame = add_panel(name);
  style_display(frame, false);
  QHBoxLayout* r = row(frame);
  r->addWidget(new QLabel(title, &frame));
  warning.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  style_display(warning, true);
  r->addWidget(&warning, 1);
}

// PEvoltage and PTvoltage: the gauge with its reading.
void THMonitor::build_gauge_panel(const QString& name, VoltageGauge& gauge, QLabel& reading) {
  QFrame& frame = add_panel(name);
  QHBoxLayout* r = row(frame);
  r->addWidget(&gauge);
  reading.setMinimumWidth(28);
  reading.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  r->addWidget(&reading);
  r->addWidget(new QLabel(QStringLiteral("Volts "), &frame));
}

void THMonitor::build_capture_panel() {
  QFrame& frame = add_panel(QStringLiteral("Pcapture"));
  QHBoxLayout* r = row(frame);
  r->addWidget(caption(QStringLiteral(" Capture SnapShot"), &frame));
  int id = 0;
  for (const char* text : {"Always", "On Reset", "OnTrigger"}) {
    auto* button = new QRadioButton(QString::fromLatin1(text), &frame);
    capture_group_.addButton(button, id++);
    r->addWidget(button);
  }
  // The buttons get ids 0, 1 and 2 in order, and idClicked passes that id to SelectCaptureMode as
  // the mode.
  capture_group_.button(kCaptureAlways)->setChecked(true);
  connect(&capture_group_, &QButtonGroup::idClicked, this,
          platform::guarded([this](int mode) { SelectCaptureMode(mode); }));
}

void THMonitor::build_snapshot_panel() {
  QFrame& frame = add_panel(QStringLiteral("Paddss"));
  QHBoxLayout* r = row(frame);
  r->addWidget(caption(QStringLiteral(" Address SnapShot"), &frame));
  snaptext_.setText(QStringLiteral("FFFFFFFF"));
  snaptext_.setToolTip(QStringLiteral("Last Target Access"));
  snaptext_.setFont(QFont(QStringLiteral("Courier New"), 10, QFont::Bold));
  snaptext_.setMinimumWidth(90);
  style_display(snaptext_, false);
  r->addWidget(&snaptext_);
  r->addWidget(&led_snap_);
  // Clicking the snapshot lamp does the same as the Stop/Start button.
  led_snap_.set_click_handler([this] { BssSnapClick(); });
  snap_button_.setText(QStringLiteral("&Stop"));
  snap_button_.setObjectName(QStringLiteral("BssSnap"));
  r->addWidget(&snap_button_);
  list_button_.setText(QStringLiteral("SSList"));
  list_button_.setObjectName(QStringLiteral("BMONmain"));
  list_button_.setToolTip(QStringLiteral("Click to OPEN List Window"));
  r->addWidget(&list_button_);
  connect(&snap_button_, &QPushButton::clicked, this,
          platform::guarded([this] { BssSnapClick(); }));
  connect(&list_button_, &QPushButton::clicked, this,
          platform::guarded([this] { BMONmainClick(); }));
}

void THMonitor::build_rom_address_panel() {
  QFrame& frame = add_panel(QStringLiteral("Promadd"));
  QHBoxLayout* r = row(frame);
  r->addWidget(caption(QStringLiteral(" ROM Address"), &frame));
  rom_field_.setObjectName(QStringLiteral("CB_romadd"));
  r->addWidget(&rom_field_, 1);
  auto* note = new QLabel(QStringLiteral("( Address Translation )"), &frame);
  note->setToolTip(QStringLiteral("8 Digit Max = $7FFFFFFF"));
  r->addWidget(note);
  // Every event of the field (keys, item picks, leaving it) reaches CB_romaddKeyUp through this
  // handler.
  rom_field_.set_key_handler([this](int key) { CB_romaddKeyUp(key); });
}

void THMonitor::build_trigger_panel() {
  QFrame& frame = add_panel(QStringLiteral("Ptrigadd"));
  QHBoxLayout* r = row(frame);
  r->addWidget(caption(QStringLiteral(" Trigger Address"), &frame));
  trigger_field_.setObjectName(QStringLiteral("CB_trigadd"));
  r->addWidget(&trigger_field_, 1);
  r->addWidget(&led_match_);
  freeze_check_.setText(QStringLiteral("Freeze Status"));
  // Freezing on a trigger starts on; decode reads the box on every tick.
  freeze_check_.setChecked(true);
  freeze_check_.setToolTip(QStringLiteral("Freezes Status Lines on a Trigger"));
  r->addWidget(&freeze_check_);
  trigger_field_.set_key_handler([this](int key) { CB_trigaddKeyUp(key); });
}

void THMonitor::build_status_lines_panel() {
  QFrame& frame = add_panel(QStringLiteral("Pstatlines"));
  QHBoxLayout* r = row(frame);
  r->addWidget(caption(QStringLiteral(" Staus Lines [1 - 4]"), &frame));
  status_box_.setObjectName(QStringLiteral("Statusbox"));
  r->addWidget(&status_box_);
  freeze_.setText(QStringLiteral("&UnFreeze Status"));
  freeze_.setObjectName(QStringLiteral("Bfreeze"));
  freeze_.setToolTip(QStringLiteral("UnFreeze Status Line Display"));
  // The button is enabled only while the status display is frozen. PollMonitor enables it,
  // BfreezeClick and a new emulator or trigger disable it, and decode reads its state as `frozen`.
  freeze_.setEnabled(false);
  r->addWidget(&freeze_);
  connect(&freeze_, &QPushButton::clicked, this, platform::guarded([this] { BfreezeClick(); }));
}

void THMonitor::build_control_panel() {
  QFrame& frame = add_panel(QStringLiteral("Pcontrol"));
  QHBoxLayout* r = row(frame);
  r->addWidget(caption(QStringLiteral(" Control Lines [1 - 4]"), &frame));
  for (int n = 1; n <= 4; ++n) {
    LinePicture& picture = control_pictures_[std::size_t(n - 1)];
    QPushButton& button = control_buttons_[std::size_t(n - 1)];
    picture.setObjectName(QStringLiteral("pic_c%1L").arg(n));
    // The picture and the numbered button both toggle line n.
    picture.set_click_handler([this, n] { ControlLineClick(n); });
    button.setText(QString::number(n));
    button.setObjectName(QStringLiteral("B_c%1").arg(n));
    button.setFixedWidth(24);
    r->addWidget(&picture);
    r->addWidget(&button);
    connect(&button, &QPushButton::clicked, this,
            platform::guarded([this, n] { ControlLineClick(n); }));
  }
  r->addStretch();
}

TSSLform* THMonitor::snapshot_list() const {
  return list_;
}

bool THMonitor::terminating() const {
  return state_.fatal_stop || state_.termination_requested;
}

model::records::TVXemcfg* THMonitor::selected_record() {
  model::records::TVXPdata& pd = state_.session;
  // Only selection 0 gives nullptr. Unlike selected_is_present, this does not compare the
  // selection with emulator_count.
  if (pd.selected_emulator < 1) return nullptr;
  return &pd.emulators[pd.selected_emulator - 1];
}

bool THMonitor::selected_is_present() const {
  const model::records::TVXPdata& pd = state_.session;
  return pd.selected_emulator >= 1 && pd.selected_emulator <= pd.emulator_count;
}

std::int64_t THMonitor::selected_size() const {
  const model::records::TVXPdata& pd = state_.session;
  // Zero when the selection names no configured emulator.
  return selected_is_present() ? pd.emulators[pd.selected_emulator - 1].configured_size : 0;
}

void THMonitor::list(const QString& text, std::int64_t address) {
  if (TSSLform* form = snapshot_list()) form->AddSnapshotEntry(text, address);
}

// The flag is kept here for decode and passed to the list window too.
void THMonitor::set_list_batch(bool on) {
  list_batch_ = on;
  if (TSSLform* form = snapshot_list()) form->SetListBatchMode(on);
}

void THMonitor::list_status(const QString& text) {
  if (TSSLform* form = snapshot_list()) form->status_label().setText(text);
}

void THMonitor::set_monitor_checks(bool checked) {
  bench_.action(model::Command::Act_Monitor).setChecked(checked);
}

// --- Start-up and window events ---

// The main window's "&Hardware Monitor" command.
void THMonitor::connect_show_action() {
  QAction& action = bench_.action(model::Command::Act_Monitor);
  action.setEnabled(true);  // the command itself refuses while busy or without a link
  connect(&action, &QAction::triggered, this, platform::guarded([this] {
    model::records::TVXPdata& pd = state_.session;
    // With the link closed, only a link request is raised, and the menu check is put back to
    // whether the window is showing.
    if (pd.link_closed) {
      pd.link_request = 1;
      set_monitor_checks(isVisible());
      return;
    }
    if (pd.busy) {
      set_monitor_checks(isVisible());
      bench_.ReportBusy();
      return;
    }
    // busy is held from the file commit through show(); FormShow runs inside show() while it is
    // set, so other commands refuse meanwhile.
    pd.busy = 1;
    bench_.CommitCurrentFile();
    bench_.CheckAccess(workbench::ResetAccess::kArbitrated);
    set_monitor_checks(true);
    if (!state_.application_restored) bench_.RestoreApplication();
    show();
    raise();
    activateWindow();
    pd.busy = 0;
  }));
}

void THMonitor::InitMonitor() {
  // Runs once; a fatal stop prevents it entirely.
  if (state_.fatal_stop || initialised_) return;
  initialised_ = true;
  previous_rom_ = 0;
  emulator_gauge_.fill(Qt::white);
  if (model::records::TVXemcfg* record = selected_record()) {
    // Clearing both warning flags lets the next refresh blank any stale warning text.
    record->monitor_cache[model::records::kEmulatorWarningShown] = 0;
    record->monitor_cache[model::records::kTargetWarningShown] = 0;
  }
  FollowEmulatorSelectors();
}

void THMonitor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  platform::run_guarded([this] { FormShow(); });
}

void THMonitor::FormShow() {
  set_snapshot_running();
  workbench::set_application_title(QString::fromLatin1(workbench::kIdleApplicationTitle));
  set_monitor_checks(true);
  model::records::TVXPdata& pd = state_.session;
  // The selector's row becomes the session's selection, counted from 1.
  if (selector_.currentIndex() >= 0)
    pd.selected_emulator = std::uint8_t(selector_.currentIndex() + 1);
  // The voltage tick runs from the first time the monitor is up.
  if (QTimer& tick = bench_.HardwareTimer(); !tick.isActive()) {
    // The refresh flag is cleared before the tick starts, so the poll below reads the status
    // without redrawing the voltages.
    pd.editor_monitor.voltage_refresh_due = 0;
    tick.start();
  }
  PollMonitor();
  const model::records::TVXemcfg* record = selected_is_present() ? selected_record() : nullptr;
  if (record && record->monitor_capable) {
    list(QStringLiteral("{ START AUTO }"));
    list_button_.setEnabled(true);
    vx_.SetTriggerAddress(pd);
    show_list_if_wished();
  } else {
    list_button_.setEnabled(false);
    if (TSSLform* form = snapshot_list()) form->hide();
  }
  ArrangePanels();
}

void THMonitor::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide, such as minimising with the program, keeps the menu check and the list
  // window.
  if (event->spontaneous()) return;  // minimised with the program
  platform::run_guarded([this] {
    set_monitor_checks(false);
    if (TSSLform* form = snapshot_list()) form->hide();
  });
}

void THMonitor::closeEvent(QCloseEvent* event) {
  platform::run_guarded([this] {
    // The list is closed with the monitor only while it is showing and the program is not
    // terminating.
    if (TSSLform* form = snapshot_list(); form && form->isVisible() && !terminating())
      form->close();
  });
  QWidget::closeEvent(event);
}

void THMonitor::keyPressEvent(QKeyEvent* event) {
  // F8 raises the first window that is showing: the snapshot list, then the editor, then the main
  // window.
  if (event->key() != Qt::Key_F8) return QWidget::keyPressEvent(event);
  event->accept();
  bench_.RaiseFirstShown(
      {workbench::Window::kSnapshotList, workbench::Window::kEditor, workbench::Window::kMain});
}

bool THMonitor::event(QEvent* event) {
  // Activating the monitor takes the product icon and title and starts the voltage tick
  // afresh.
  if (event->type() == QEvent::WindowActivate) {
    platform::run_guarded([this] {
      setWindowIcon(QApplication::windowIcon());
      workbench::set_application_title(QString::fromLatin1(workbench::kIdleApplicationTitle));
      state_.session.editor_monitor.voltage_refresh_due = 0;
      if (QTimer& tick = bench_.HardwareTimer(); !tick.isActive()) tick.start();
    });
  }
  return QWidget::event(event);
}

void THMonitor::BcloseClick() {
  hide();
  set_monitor_checks(false);
}

void THMonitor::BMONmainClick() {
  list_wished_ = true;
  if (TSSLform* form = snapshot_list()) {
    form->show();
    form->raise();
    form->activateWindow();
  }
}

void THMonitor::ForgetListWish() {
  list_wished_ = false;
}

void THMonitor::show_list_if_wished() {
  if (TSSLform* form = snapshot_list(); form && list_wished_) form->show();
}

void THMonitor::ArrangePanels() {
  const model::records::TVXPdata& pd = state_.session;
  const auto set = [this](const char* name, bool shown) {
    if (QFrame* frame = panel(QString::fromLatin1(name))) frame->setVisible(shown);
  };
  // With no emulator configured, everything below the selector and button panels is hidden.
  if (pd.emulator_count == 0) {
    for (std::size_t i = 2; i < std::size(kPanelNames); ++i) set(kPanelNames[i], false);
  } else {
    const model::records::TVXemcfg* record =
        pd.selected_emulator >= 1 ? &pd.emulators[pd.selected_emulator - 1] : nullptr;
    const bool capable = record && record->monitor_capable;
    const bool voltages = record && record->type_code >= kFirstVoltageType;
    for (const char* name : kVoltagePanels) set(name, voltages);
    for (const char* name : kSnapshotPanels) set(name, capable);
  }
  // The fixed-size window is resized to the panels left visible.
  adjustSize();
}

// --- Polling ---

void THMonitor::clear_unwarned_texts(const model::records::TVXemcfg& record) {
  // A warning whose flag UpdateVoltages set stays; only texts without the flag are blanked.
  if (!record.monitor_cache[model::records::kEmulatorWarningShown])
    emulator_warning_.setText(QStringLiteral(" "));
  if (!record.monitor_cache[model::records::kTargetWarningShown])
    target_warning_.setText(QStringLiteral(" "));
}

// The voltages and warnings when their tick is due; false when no status is to be read.
bool THMonitor::poll_voltages() {
  model::records::TVXPdata& pd = state_.session;
  std::uint8_t& due = pd.editor_monitor.voltage_refresh_due;
  // Selection 0 has nothing to read. When a refresh is due, the reset line is reported off and a
  // visible monitor shows "no emulator", using record 0's cache.
  if (pd.selected_emulator == 0) {
    if (!due) return false;
    emit resetLineChanged(false);
    if (isVisible()) {
      UpdateVoltages(0);
      clear_unwarned_texts(pd.emulators[0]);
    }
    led_target_.set_lit(false);
    return false;
  }
  // A hidden monitor reads nothing more.
  if (!isVisible()) return false;
  if (pd.selected_emulator > pd.emulator_count) {
    if (due) {
      UpdateVoltages(0);
      clear_unwarned_texts(pd.emulators[0]);
      led_target_.set_lit(false);
      due = 0;
      return false;
    }
  } else if (due) {
    UpdateVoltages(pd.selected_emulator);
    clear_unwarned_texts(pd.emulators[pd.selected_emulator - 1]);
    due = 0;
  }
  return true;
}

void THMonitor::PollMonitor() {
  // Returns before any read while a reset hold or a burst is pumping events, so one poll never
  // runs inside another.
  if (state_.fatal_stop || inside_message_loop_ || !poll_voltages()) return;
  model::records::TVXPdata& pd = state_.session;
  ++poll_passes_;
  const int status = vx_.ReadStatus(pd, false);
  const model::records::TVXemcfg& record = pd.emulators[pd.selected_emulator - 1];
  // Only the type and capability come from the record; decode fills in the rest from the current
  // members.
  MonitorState in{.type_code = record.type_code, .monitor_capable = record.monitor_capable != 0};
  // The burst and a capture read can run the message loop (the list's pump, a box): what
  // comes after them is decided on the state they leave.
  const auto decode = [&] {
    in.capture_mode = capture_mode_;
    in.capture_done = capture_done_;
    in.snapshot_stopped = snapshot_stopped_;
    in.list_batch = list_batch_;
    in.last_status = pd.monitor.last_status;
    in.control_lines = pd.monitor.control_lines;
    in.frozen = freeze_.isEnabled();
    in.freeze_on_trigger = freeze_check_.isChecked();
    return DecodeStatus(status, in);
  };
  MonitorTick tick = decode();
  set_lamp(led_target_, tick.activity_lamp);
  // A tick without captures stops after the activity lamp.
  if (!tick.captures) return;

  // The trigger state and the match lamp change only on ticks that capture.
  trigger_state_ = tick.trigger;
  led_match_.set_lit(tick.trigger);
  if (tick.start_burst) {
    CaptureBurst();
    tick = decode();
  }

  set_lamp(led_target_, tick.capture_lamp);
  // The capture lamp is set before this read.
  if (tick.read_capture) {
    const std::int32_t captured = vx_.ReadCapture(pd);
    tick = decode();
    // A failed read (time-out, lost bus) is no address.
    if (captured >= 0 && tick.list_capture) list(QString(), captured);
  }

  // With an unchanged status there is nothing more to store or draw.
  if (!tick.status_changed) return;
  pd.monitor.last_status = tick.last_status;
  if (tick.lines_changed) {
    pd.monitor.control_lines = tick.control_lines;
    status_levels_ = tick.status_levels;
    control_high_ = tick.control_levels;
    // The control pictures follow the decoded levels, and the status box is redrawn from
    // status_levels_.
    for (std::size_t k = 0; k < 4; ++k) control_pictures_[k].set_high(control_high_[k]);
    DrawStatusLines();
  }
  // Enabling UnFreeze is how the frozen state is kept: decode reads it back through
  // freeze_.isEnabled().
  if (tick.freeze) freeze_.setEnabled(true);
}

void THMonitor::DrawStatusLines() {
  status_box_.set_levels(status_levels_);
}

// --- Voltages ---

void THMonitor::show_no_emulator_voltages(const QString& text, model::records::TVXemcfg& record) {
  // Readings always become "?". When the same text is already shown, the gauges and flags are left
  // as they are, so repeated polls do not refill them. Clearing the drawn values makes any nonzero
  // reading later redraw its gauge.
  emulator_reading_.setText(QStringLiteral("?"));
  target_reading_.setText(QStringLiteral("?"));
  if (emulator_warning_.text() == text) return;
  emulator_warning_.setText(text);
  record.monitor_cache[model::records::kEmulatorWarningShown] = 1;
  record.monitor_cache[model::records::kTargetWarningShown] = 0;
  record.monitor_cache[model::records::kTargetVoltsDrawn] = 0;
  record.monitor_cache[model::records::kEmulatorVoltsDrawn] = 0;
  emulator_gauge_.fill(kGaugeSilver);
  target_gauge_.fill(kGaugeSilver);
}

void THMonitor::UpdateVoltages(int n) {
  model::records::TVXPdata& pd = state_.session;
  if (n <= 0) {
    show_no_emulator_voltages(QString::fromLatin1(kNoEmulatorText), pd.emulators[0]);
    return;
  }
  model::records::TVXemcfg& e = pd.emulators[std::size_t(n - 1)];
  auto& cache = e.monitor_cache;
  const bool reports = e.type_code >= kFirstVoltageType;
  // Types below kFirstVoltageType are not asked: they take the fixed power status 0x3 and voltages
  // of 0.
  const int power = reports ? vx_.GetPowerStatus(pd, std::uint8_t(n)) : 0x3;
  // A negative power status is a failed read and shows the time-out text.
  if (power < 0) {
    show_no_emulator_voltages(QString::fromLatin1(kTimeoutText), e);
    return;
  }
  int ev = 0, tv = 0;
  // After a successful GetVoltages the readings are taken from the record's cache; a -1 result
  // leaves both at 0.
  if (reports && vx_.GetVoltages(pd, std::uint8_t(n)) != -1) {
    ev = cache[model::records::kEmulatorVolts];
    tv = cache[model::records::kTargetVolts];
  }
  // The emulator gauge is redrawn only when its reading differs from the one last drawn. Its
  // warning flag follows the new look.
  if (ev != cache[model::records::kEmulatorVoltsDrawn]) {
    cache[model::records::kEmulatorWarningShown] = 0;
    cache[model::records::kEmulatorVoltsDrawn] = std::uint8_t(ev);
    const GaugeLook look = EmulatorGaugeLook(ev, power & kSupplySufficientBit);
    if (!look.warning.isEmpty()) {
      emulator_warning_.setText(look.warning);
      cache[model::records::kEmulatorWarningShown] = 1;
    }
    emulator_gauge_.draw(look);
    emulator_reading_.setText(look.reading);
  }
  // The target gauge is also redrawn while its warning is showing, so the warning is checked again
  // on each refresh.
  if (tv != cache[model::records::kTargetVoltsDrawn] ||
      cache[model::records::kTargetWarningShown] == 1) {
    cache[model::records::kTargetWarningShown] = 0;
    cache[model::records::kTargetVoltsDrawn] = std::uint8_t(tv);
    const GaugeLook look = TargetGaugeLook(tv, power & kTargetPowerBit);
    if (!look.warning.isEmpty()) {
      target_warning_.setText(look.warning);
      cache[model::records::kTargetWarningShown] = 1;
    }
    target_gauge_.draw(look);
    target_reading_.setText(look.reading);
  }
}

// --- Reset, control lines, snapshot, capture ---

void THMonitor::SetTargetReset(bool asserted) {
  model::records::TVXPdata& pd = state_.session;
  led_reset_.set_lit(asserted);
  // The lamp is repainted at once because the hold below may keep the loop busy.
  led_reset_.repaint();
  emit resetLineChanged(asserted);
  if (asserted) {
    vx_.ResetTarget(pd, 1);
    // The reset is held for one tick before the caller goes on; input and paints go on.
    bench_.HardwareTimer().start();
    pd.editor_monitor.voltage_refresh_due = 0;
    QElapsedTimer waited;
    waited.start();
    // Set while events are processed, so PollMonitor returns without reading.
    inside_message_loop_ = true;
    while (!pd.editor_monitor.voltage_refresh_due && waited.elapsed() < kResetSettleLimitMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    inside_message_loop_ = false;
    return;
  }
  vx_.ResetTarget(pd, 0);
  // In On Reset mode, releasing the reset starts the burst unless a capture has already been
  // taken.
  if (capture_mode_ == kCaptureOnReset && !capture_done_) CaptureBurst();
}

void THMonitor::ControlLineClick(int line) {
  if (terminating() || line < 1 || line > 4) return;
  model::records::TVXPdata& pd = state_.session;
  const std::size_t i = std::size_t(line - 1);
  const auto bit = static_cast<std::uint8_t>(1u << i);
  control_high_[i] = !control_high_[i];
  control_pictures_[i].set_high(control_high_[i]);
  if (control_high_[i])
    pd.monitor.control_lines |= bit;
  else
    pd.monitor.control_lines &= static_cast<std::uint8_t>(~bit);
  // The whole control byte is sent, not only the changed bit.
  vx_.SetControlLines(pd);
}

void THMonitor::set_snapshot_running() {
  led_snap_.set_lit(false);
  snapshot_stopped_ = false;
  snap_button_.setText(QStringLiteral("&Stop"));
}

// While stopped, the click restarts. In Always mode it stops and lists STOP. In the reset and
// trigger modes it only marks the capture done.
void THMonitor::BssSnapClick() {
  if (snapshot_stopped_) {
    if (capture_mode_ == kCaptureAlways) list(QStringLiteral("{ START }"));
    set_snapshot_running();
    return;
  }
  if (capture_mode_ == kCaptureAlways) {
    list(QStringLiteral("{ STOP }"));
    led_snap_.set_lit(true);
    snapshot_stopped_ = true;
    snap_button_.setText(QStringLiteral("&Start"));
    capture_done_ = false;
    return;
  }
  capture_done_ = true;  // disarms the waiting capture
}

void THMonitor::BfreezeClick() {
  freeze_.setEnabled(false);
}

void THMonitor::SelectCaptureMode(int mode) {
  if (mode < kCaptureAlways || mode > kCaptureOnTrigger) return;
  capture_mode_ = mode;
  // setChecked does not emit idClicked, so checking the button here does not call this method
  // again.
  if (QAbstractButton* button = capture_group_.button(mode); button && !button->isChecked())
    button->setChecked(true);
  capture_done_ = false;
  // The list window's capture button stays disabled until a burst finishes in the reset or trigger
  // mode.
  if (TSSLform* form = snapshot_list()) form->Bcap().setEnabled(false);
  switch (mode) {
    case kCaptureAlways:
      list(QStringLiteral("{ Mode: ALWAYS }"));
      list_status(QString());
      set_snapshot_running();
      snap_button_.setEnabled(true);
      break;
    case kCaptureOnReset:
      list(QStringLiteral("{ Mode: RESET }"));
      list_status(QStringLiteral("Waiting for... RESET"));
      snap_button_.setEnabled(false);
      break;
    default:
      list(QStringLiteral("{ Mode: TRIGGER }"));
      list_status(QStringLiteral("Waiting for... TRIGGER"));
      snap_button_.setEnabled(false);
      break;
  }
}

// Reads all samples first, then formats them into the list; the two phases are timed separately
// into burst_read_ns_ and burst_format_ns_.
void THMonitor::CaptureBurst() {
  model::records::TVXPdata& pd = state_.session;
  set_snapshot_running();
  TSSLform* form = snapshot_list();
  if (form) form->Bcap().setEnabled(false);
  const auto framed = [](const QString& text) {
    return QStringLiteral("{ ") + text + QStringLiteral(" }");
  };
  const auto pump = [this] {
    inside_message_loop_ = true;
    QCoreApplication::processEvents();
    inside_message_loop_ = false;
  };
  // Four bytes per sample, least significant first, sample n at offset 4*n.
  QByteArray samples(kBurstBytes, '\0');
  list_status(QStringLiteral("Capturing..."));
  list(framed(QStringLiteral("Capturing...")));
  pump();
  set_list_batch(true);

  QString closing;
  // Without an open port and link nothing is read and capture_done_ keeps its value.
  if (!pd.port_open || pd.link_closed) {
    closing = QStringLiteral("{ Emulator Not Available }");
  } else {
    QElapsedTimer clock;
    clock.start();
    auto* bytes = reinterpret_cast<unsigned char*>(samples.data());
    for (int n = 0; n < kBurstSamples; ++n) {
      const int s = vx_.ReadStatus(pd, false);
      // A failed status read (negative) carries the bit too: its capture read fails as
      // well and the sample is listed as a failed one, not as "no address".
      const std::int32_t sample = (s & kCaptureReadyBit) ? vx_.ReadCapture(pd) : kNoSample;
      const auto u = static_cast<std::uint32_t>(sample);
      // Example: sample 0x12345678 is stored as 78 56 34 12.
      for (int b = 0; b < 4; ++b) bytes[4 * n + b] = static_cast<unsigned char>(u >> (8 * b));
    }
    burst_read_ns_ = clock.nsecsElapsed();
    // The capture counts as done as soon as the reading ends, before formatting.
    capture_done_ = true;
    set_list_batch(false);
    list_status(QStringLiteral("Formatting..."));
    list(framed(QStringLiteral("Formatting...")));
    pump();
    set_list_batch(true);
    clock.restart();
    // Updates are paused while each sample is listed and resumed after the last one.
    if (form) form->setUpdatesEnabled(false);
    for (int n = 0; n < kBurstSamples; ++n) {
      std::uint32_t u = 0;
      // Reassembles the sample from its four bytes, most significant first.
      for (int b = 3; b >= 0; --b) u = (u << 8) | bytes[4 * n + b];
      const BurstLine line = BurstSampleLine(n, static_cast<std::int32_t>(u));
      list(line.text, line.address);
    }
    if (form) form->setUpdatesEnabled(true);
    burst_format_ns_ = clock.nsecsElapsed();
  }
  // In the reset and trigger modes the list says "Ready..." and capturing is enabled again, even
  // when nothing could be read.
  if (capture_mode_ == kCaptureOnReset || capture_mode_ == kCaptureOnTrigger) {
    list_status(QStringLiteral("Ready..."));
    if (form) form->Bcap().setEnabled(true);
    // Without a port nothing was read: the list keeps saying so instead of "ready".
    if (closing.isEmpty()) closing = framed(QStringLiteral("Ready..."));
  }
  set_list_batch(false);
  // The closing line is listed after batch mode ends. In Always mode with a port there is none.
  if (!closing.isEmpty()) list(closing);
  pump();
}

// --- Emulator selection ---

void THMonitor::FollowEmulatorSelectors() {
  const model::records::TVXPdata& pd = state_.session;
  // Signals are blocked so that rebuilding and reselecting the selector do not emit its signals.
  const QSignalBlocker quiet(selector_);
  const int count = pd.emulator_count;
  // The items are rebuilt only when their count or last item differs. Example: 3 emulators give
  // "1", "2", "3"; none gives a single "0".
  if (selector_.count() != std::max(count, 1) ||
      selector_.itemText(selector_.count() - 1) != QString::number(count)) {
    selector_.clear();
    if (count == 0) selector_.addItem(QStringLiteral("0"));
    for (int n = 1; n <= count; ++n) selector_.addItem(QString::number(n));
  }
  // Selection 0 shows the first item.
  selector_.setCurrentIndex(std::max(pd.selected_emulator - 1, 0));
}

void THMonitor::EmulatorChosen(const QString& closing) {
  model::records::TVXPdata& pd = state_.session;
  FollowEmulatorSelectors();
  if (!selected_is_present()) return;
  const model::records::TVXemcfg& record = pd.emulators[pd.selected_emulator - 1];
  if (record.monitor_capable) {
    list(QStringLiteral("{ Emulator# ") + QString::number(pd.selected_emulator) + closing);
    freeze_.setEnabled(false);
    list_button_.setEnabled(true);
    // The list window is shown only when the monitor is visible, the program is active, and the
    // user has asked for the list.
    if (isVisible() && QGuiApplication::applicationState() == Qt::ApplicationActive)
      show_list_if_wished();
  } else {
    list_button_.setEnabled(false);
    if (TSSLform* form = snapshot_list()) form->hide();
  }
  ArrangePanels();
}

void THMonitor::CBemTrigNumChange() {
  if (terminating()) return;
  model::records::TVXPdata& pd = state_.session;
  pd.busy = 1;
  // Choosing an emulator marks the project modified.
  state_.files.modified = true;
  // An empty text is set back to the first item.
  if (selector_.currentText().isEmpty()) selector_.setCurrentIndex(0);
  const int index = std::max(selector_.currentIndex(), 0);
  pd.selected_emulator = static_cast<std::uint8_t>(index + 1);
  model::records::TVXemcfg& chosen = pd.emulators[std::size_t(index)];
  chosen.monitor_cache[model::records::kEmulatorVoltsDrawn] = 0;
  // Drawn values of 0 and 255 make the next refresh redraw both gauges, unless the readings happen
  // to be exactly those values.
  chosen.monitor_cache[model::records::kTargetVoltsDrawn] = 255;
  // When the main window shows another row, the ROM text being left is stored in that row's record
  // (row 0 when there is none). The chosen record's text is then loaded and committed.
  if (const int other = bench_.SelectedEmulatorRow(); other != index) {
    if (chosen.monitor_capable) {
      const int shown = std::max(other, 0);
      pd.emulators[std::size_t(shown)].rom_address_text = rom_field_.text();
      rom_field_.set_text(chosen.rom_address_text);
      CommitRomAddress();
    }
    emit selectedEmulatorChanged(index);
  }
  // busy is cleared on both exits.
  if (!selected_is_present()) {
    pd.busy = 0;
    return;
  }
  bench_.ShowEmulatorInfo();
  if (chosen.monitor_capable) {
    list(QStringLiteral("{ Emulator# ") + QString::number(pd.selected_emulator) +
         QStringLiteral(")"));
    freeze_.setEnabled(false);
    vx_.SetTriggerAddress(pd);
    list_button_.setEnabled(true);
    show_list_if_wished();
  } else {
    list_button_.setEnabled(false);
    if (TSSLform* form = snapshot_list()) form->hide();
  }
  ArrangePanels();
  pd.busy = 0;
}

// --- Address fields ---

void THMonitor::CommitRomAddress() {
  // Marks the field as a user edit would, then commits through the field's own handler with Enter.
  rom_field_.set_tag(1);
  rom_field_.run_key_handler(model::kKeyEnter);
  rom_field_.clear_selection();
}

void THMonitor::CommitTriggerAddress() {
  trigger_field_.set_tag(1);
  trigger_field_.run_key_handler(model::kKeyEnter);
  trigger_field_.clear_selection();
}

void THMonitor::ShowAddressValues() {
  const model::records::TVXPdata& pd = state_.session;
  rom_field_.set_text(HexAddressText(pd.rom_address));
  trigger_field_.set_text(HexAddressText(pd.trigger_address));
}

void THMonitor::ShowLoadedAddresses() {
  const model::records::TVXPdata& pd = state_.session;
  ShowAddressValues();
  // The filter window and the list's "Use Filters" box show the loaded ranges.
  emit loadedAddressesShown();
  // The loaded trigger and ranges are addresses for the loaded ROM address: nothing moves.
  previous_rom_ = pd.rom_address;
  // previous_rom_ already equals the loaded address, so this commit rebases nothing unless
  // clamping changes the address.
  CommitRomAddress();
  CommitTriggerAddress();
}

void THMonitor::CB_romaddKeyUp(int key) {
  model::records::TVXPdata& pd = state_.session;
  // Passing the bench makes an Enter recompute the transfer range.
  HexFieldKeyUp(rom_field_, pd.rom_address, key, state_, &bench_);
  if (key != model::kKeyEnter || state_.termination_requested) return;
  // An address that does not fit the selected emulator's size is replaced by the clamped one and
  // committed again.
  const std::int64_t clamped = ClampedRomAddress(pd.rom_address, selected_size());
  if (clamped != pd.rom_address) {
    rom_field_.set_text(HexAddressText(clamped));
    HexFieldKeyUp(rom_field_, pd.rom_address, model::kKeyEnter, state_, &bench_);
  }
  // Only committed addresses are remembered in the drop-down.
  rom_field_.add_committed_item(rom_field_.text());
  // Nothing moves when the ROM address is unchanged.
  if (pd.rom_address == previous_rom_) return;
  const std::int64_t old_rom = previous_rom_;
  // The trigger's commit below reads the new ROM address: mark it as rebased first.
  previous_rom_ = pd.rom_address;
  RebaseAddressList(trigger_field_, old_rom, pd.rom_address);
  // The signal lets other windows move their addresses from old_rom to the new ROM address.
  emit romAddressRebased(old_rom, pd.rom_address);
}

void THMonitor::CB_trigaddKeyUp(int key) {
  model::records::TVXPdata& pd = state_.session;
  HexFieldKeyUp(trigger_field_, pd.trigger_address, key, state_, &bench_);
  if (key != model::kKeyEnter || state_.termination_requested) return;
  // Each correction is committed again until the address is accepted (at most three).
  for (int step = 0; step < 4; ++step) {
    // Each correction is checked against the current ROM address and the selected emulator's size.
    const TriggerCorrection fix =
        CorrectTriggerAddress(pd.trigger_address, pd.rom_address, selected_size());
    if (!fix.needed) break;
    trigger_field_.set_text(HexAddressText(fix.address));
    HexFieldKeyUp(trigger_field_, pd.trigger_address, model::kKeyEnter, state_, &bench_);
  }
  // A newly committed trigger unfreezes the status display.
  freeze_.setEnabled(false);
  trigger_field_.add_committed_item(trigger_field_.text());
  // The trigger is sent only to a selected, configured, monitor-capable emulator.
  if (selected_is_present() && pd.emulators[pd.selected_emulator - 1].monitor_capable)
    vx_.SetTriggerAddress(pd);
}

}  // namespace vantix::monitor
