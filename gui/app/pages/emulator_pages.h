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

 private:
  AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
};

}  // namespace vantix::app
