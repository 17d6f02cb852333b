// The emulator side of the main window: the "Hardware Settings", "Timing Parameters" and
// "Advanced Features" pages, emulator detection and selection, the configured device size
// and its check before transfers, and "Run Self Test".
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "gui/app/pages/advanced_options.h"
#include "gui/app/pages/hardware_page.h"
#include "gui/app/pages/timing_page.h"
#include "gui/service/emulator_service.h"
#include "gui/transfer/emulator_access.h"
#include "gui/workbench/app_state.h"

namespace vantix::monitor {
class THMonitor;
}

namespace vantix::app {

class TSetupOP;

class EmulatorPages : public QObject {
  Q_OBJECT

 public:
  // Fills pages 0 and 1 of the window and the top of page 2.
  EmulatorPages(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx);

  // "Detect Emulators": opens the port, identifies the emulators, reports the port and
  // shows what was found.
  void Act_detectExecute();
  // The detected count and the selected emulator's model, module, capacity, identity and
  // configured size.
  void ShowEmulatorInfo();
  // True when the emulators of the current file present their configured size and are
  // large enough for the transfer; `auto_update` reconfigures without asking
  // (transfer::EmulatorAccess).
  bool CheckEmulatorConfig(bool auto_update);
  // The apply icon beside the size list: the configured size still waits to be applied.
  void ShowConfiguredSizePending(bool pending);
  // The emulator selection handler: the selected emulator follows CBemsel.
  void CBemselChange();
  // CBemsel lists "1" ... n, or "0" without emulators, and shows the selected emulator.
  void RebuildEmulatorSelectors();
  // The port radio group and the custom port field show the session's values (after the
  // service reverted the port address, the values that address stands for).
  void RefreshPortControls();
  // The project-wide controls (arbitration, swap bytes, eight bit, checksums, the timing
  // settings) show the session's values.
  void ShowProjectOptions();
  // The emulator controls: the monitor's emulator selector, CBemsel and CBemcfgsize.
  void SetEmulatorControlsEnabled(bool enabled);

  // Configured size, "Configure Size" and the apply icon. The icon applies the selected
  // emulator's configured size, then checks the current file's emulators as a transfer would.
  void CBemcfgsizeChange(int index);
  void ACT_configemExecute();
  void CFG_imageClick();

  // Port choice: the radio item, and the custom field's key, exit, change and list choice.
  void RGportClick(int item);
  void CportaddKeyUp(int key);
  void CportaddExit();
  void CportaddChange(const QString& text);

  // Arbitration choice: 0 "NONE (RESET)", 1 "BUS Req/Grant", 2 "READY Line ".
  void RG_arbClick(int item);

  // Timing controls: each edit goes into the pending settings and enables Apply.
  void CK_SDfilterClick(bool checked);
  void CK_HLalsoClick(bool checked);
  void CK_ALEfilterClick(bool checked);
  void CK_FastOEClick(bool checked);
  void CK_FastCSClick(bool checked);
  void RG_ALEClick(int item);
  void ALEdelayChange(int position);
  void CSFdelayChange(int position);
  void BChipApplyClick();
  void BChipDefaultClick();

  // "Run Self Test": dptest32 on the session's port, in the desktop's terminal.
  void ACT_testExecute();
  // Starts `program` with `arguments`; false (after saying why) when it could not start.
  bool RunExternal(const QString& program, const QStringList& arguments);

  HardwarePage& hardware() { return *hardware_; }
  TimingPage& timing() { return *timing_; }
  AdvancedOptions& advanced() { return *advanced_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void wire();
  void mark_modified();
  void send_trigger_address_when_capable();
  monitor::THMonitor* monitor() const;
  transfer::EmulatorAccess& emulator_access() const;
  void enable_timing_apply();
  void show_custom_port_text(const QString& text);
  bool project_has_files() const;

  workbench::AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
  std::unique_ptr<HardwarePage> hardware_;
  std::unique_ptr<TimingPage> timing_;
  std::unique_ptr<AdvancedOptions> advanced_;
  bool port_edit_pending_ = false;  // a key went into Cportadd since the last Enter
};

}  // namespace vantix::app
