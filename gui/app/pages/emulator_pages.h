// The emulator side of the main window: the "Hardware Settings", "Timing Parameters" and
// "Advanced Features" pages, emulator detection and selection, the configured device size
// and its check before transfers, and "Run Self Test".
#pragma once

#include <QObject>

#include "gui/app/app_state.h"
#include "gui/service/emulator_service.h"

namespace vantix::app {

class TSetupOP;

class EmulatorPages : public QObject {
  Q_OBJECT

 public:
  EmulatorPages(AppState& state, TSetupOP& window, service::TVX2em& vx);

  void Act_detectExecute();
  void ShowEmulatorInfo();
  bool CheckEmulatorConfig(int auto_update);
  // The emulator selection handler: the selected emulator follows CBemsel.
  void CBemselChange();
  // The port radio group and the custom port field show the session's values.
  void RefreshPortControls();
  // The project-wide controls (arbitration, swap bytes, eight bit, checksums, the timing
  // settings) show the session's values.
  void ShowProjectOptions();
  // The emulator controls: the monitor's emulator selector, CBemsel and CBemcfgsize.
  void SetEmulatorControlsEnabled(bool enabled);

 private:
  AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
};

}  // namespace vantix::app
