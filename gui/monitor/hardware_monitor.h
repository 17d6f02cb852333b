// THMonitor, the hardware monitor: the selected emulator's supply and target voltages as
// gauges, the reset, activity, snapshot and trigger LEDs, the status lines as a waveform,
// the control lines with their buttons, the capture modes with the burst capture, and the
// ROM and trigger address fields. It owns no timer and no thread: the idle step polls it
// while it is visible and the program is active, and the hidden form's 500 ms tick paces
// the voltage readings.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QWidget>
#include <array>
#include <cstdint>

#include "gui/monitor/address_field.h"
#include "gui/monitor/monitor_status.h"
#include "gui/monitor/monitor_widgets.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::service {
class TVX2em;
}

namespace vantix::monitor {

class TSSLform;

// Texts the monitor lists and shows.
inline constexpr char kNoEmulatorText[] = "Emulator not available";
inline constexpr char kTimeoutText[] = "Communication Timeout";

class THMonitor : public QWidget {
  Q_OBJECT

 public:
  THMonitor(workbench::AppState& state, service::TVX2em& vx, workbench::Workbench& bench);

  // Once at start-up, after the forms exist.
  void InitMonitor();
  // Idle step while the window is shown: one round of readings.
  void PollMonitor();
  // Drives the target's reset line and shows it; holding waits one 500 ms tick.
  void SetTargetReset(bool asserted);
  // Shows the panels the selected emulator has and sizes the window to them.
  void ArrangePanels();
  // Arms capture mode `mode` (always, on reset, on trigger); capture_mode() is the one
  // chosen last.
  void SelectCaptureMode(int mode);
  int capture_mode() const { return capture_mode_; }
  // The snapshot list was closed by the user: the monitor no longer opens it.
  void ForgetListWish();
  // Reads the 2048-sample burst and lists it.
  void CaptureBurst();
  void UpdateVoltages(int n);
  void DrawStatusLines();

  // Commit the two address fields with Enter (after a project load, on another emulator).
  void CommitRomAddress();
  void CommitTriggerAddress();
  // After a project load: the fields show the loaded addresses, which belong to the loaded
  // ROM address, and are committed.
  void ShowLoadedAddresses();
  // The fields show the session's addresses (nothing is committed).
  void ShowAddressValues();

  // The main window's part: its selector entries changed, or another emulator was chosen
  // there ("}" after the main selector, ")" after detection).
  void FollowEmulatorSelectors();
  void EmulatorChosen(const QString& closing);
  // The model text the main window shows for the selected emulator.
  QLabel& HWMemtype() { return hw_memtype_; }

  // Event handlers.
  void CBemTrigNumChange();
  void BssSnapClick();
  void BfreezeClick();
  void BMONmainClick();
  void BcloseClick();
  void ControlLineClick(int line);  // 1..4
  void CB_romaddKeyUp(int key);
  void CB_trigaddKeyUp(int key);

  // Controls, for the main window and tests.
  QLabel& snaptext() { return snaptext_; }
  QComboBox& CBemTrigNum() { return selector_; }
  AddressField& CB_romadd() { return rom_field_; }
  AddressField& CB_trigadd() { return trigger_field_; }
  QPushButton& Bfreeze() { return freeze_; }
  QPushButton& BssSnap() { return snap_button_; }
  QPushButton& BMONmain() { return list_button_; }
  QCheckBox& CKfreeze() { return freeze_check_; }
  QButtonGroup& RG_capture() { return capture_group_; }
  QPushButton& control_button(int line) { return control_buttons_.at(std::size_t(line - 1)); }
  LinePicture& control_picture(int line) { return control_pictures_.at(std::size_t(line - 1)); }
  MonitorLed& led_reset() { return led_reset_; }
  MonitorLed& led_target() { return led_target_; }
  MonitorLed& led_snap() { return led_snap_; }
  MonitorLed& led_match() { return led_match_; }
  VoltageGauge& Evoltbmp() { return emulator_gauge_; }
  VoltageGauge& Tvoltbmp() { return target_gauge_; }
  QLabel& Labevolt() { return emulator_reading_; }
  QLabel& Labtvolt() { return target_reading_; }
  QLabel& emulator_warning() { return emulator_warning_; }
  QLabel& target_warning() { return target_warning_; }
  StatusLineBox& Statusbox() { return status_box_; }
  // A panel by its name (Panel1, Pset_buttons, PEVstatus, ... Pcontrol).
  QFrame* panel(const QString& name) const;

  bool capture_done() const { return capture_done_; }
  bool snapshot_stopped() const { return snapshot_stopped_; }
  // How long the last burst spent reading the bus and formatting the list, in ns.
  std::int64_t burst_read_ns() const { return burst_read_ns_; }
  std::int64_t burst_format_ns() const { return burst_format_ns_; }
  // Passes that read the status word since start-up.
  std::uint64_t poll_passes() const { return poll_passes_; }

  // The snapshot list the monitor fills; the list attaches itself when it is created and
  // detaches when it goes.
  void attach_list(TSSLform& list) { list_ = &list; }
  void detach_list(const TSSLform& list) {
    if (list_ == &list) list_ = nullptr;
  }

 signals:
  // The reset line was driven: held (true) or released.
  void resetLineChanged(bool held);
  // The user chose emulator `row` (0-based) in the monitor's selector.
  void selectedEmulatorChanged(int row);
  // A project's trigger and ranges are shown: the filter window and the list follow.
  void loadedAddressesShown();
  // The ROM address moved from `old_rom` to `new_rom`: addresses given for it move along.
  void romAddressRebased(std::int64_t old_rom, std::int64_t new_rom);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The window, panel by panel from the top.
  void build();
  void build_selector_panel();
  void build_button_panel();
  void build_status_panel(const QString& name, const QString& title, QLabel& warning);
  void build_gauge_panel(const QString& name, VoltageGauge& gauge, QLabel& reading);
  void build_capture_panel();
  void build_snapshot_panel();
  void build_rom_address_panel();
  void build_trigger_panel();
  void build_status_lines_panel();
  void build_control_panel();
  void connect_show_action();
  QFrame& add_panel(const QString& name);
  TSSLform* snapshot_list() const;
  model::records::TVXemcfg* selected_record();
  bool selected_is_present() const;
  std::int64_t selected_size() const;
  void list(const QString& text, std::int64_t address = -1);
  void set_list_batch(bool on);
  void list_status(const QString& text);
  void show_no_emulator_voltages(const QString& text, model::records::TVXemcfg& record);
  void clear_unwarned_texts(const model::records::TVXemcfg& record);
  bool poll_voltages();
  void set_snapshot_running();
  void show_list_if_wished();
  void set_monitor_checks(bool checked);
  void FormShow();
  bool terminating() const;

  workbench::AppState& state_;
  service::TVX2em& vx_;
  workbench::Workbench& bench_;

  QLabel hw_memtype_;
  QComboBox selector_;
  MonitorLed led_reset_;
  MonitorLed led_target_;
  MonitorLed led_snap_;
  MonitorLed led_match_;
  QPushButton close_;
  QLabel emulator_warning_;
  QLabel target_warning_;
  VoltageGauge emulator_gauge_;
  VoltageGauge target_gauge_;
  QLabel emulator_reading_;
  QLabel target_reading_;
  QButtonGroup capture_group_;
  QLabel snaptext_;
  QPushButton snap_button_;
  QPushButton list_button_;
  AddressField rom_field_;
  AddressField trigger_field_;
  QCheckBox freeze_check_;
  StatusLineBox status_box_;
  QPushButton freeze_;
  std::array<QPushButton, 4> control_buttons_;
  std::array<LinePicture, 4> control_pictures_;
  std::array<bool, 4> control_high_{};
  std::array<bool, 4> status_levels_{};
  std::vector<QFrame*> panels_;

  int capture_mode_ = kCaptureAlways;
  bool capture_done_ = false;
  bool snapshot_stopped_ = false;
  bool trigger_state_ = false;
  bool list_wished_ = false;  // the user opened the snapshot list (tag of BMONmain)
  bool list_batch_ = false;
  bool inside_message_loop_ = false;  // a burst or a reset hold processes messages
  bool initialised_ = false;
  std::int64_t previous_rom_ = 0;
  std::int64_t burst_read_ns_ = 0;
  std::int64_t burst_format_ns_ = 0;
  std::uint64_t poll_passes_ = 0;
  TSSLform* list_ = nullptr;
};

}  // namespace vantix::monitor
