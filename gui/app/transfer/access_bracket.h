// The bracket around every emulator access: the port opened and the emulators checked,
// then the target held in reset or the arbitration mode applied; at the end the reset
// released. SetTargetReset drives the reset line and the tray image.
#pragma once

#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::app {

class TSetupOP;

class AccessBracket {
 public:
  AccessBracket(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx);

  // True when access may proceed (Workbench::BeginAccess, CheckAccess, EndAccess).
  bool BeginAccess(workbench::ResetAccess access);
  bool CheckAccess(workbench::ResetAccess access);
  bool EndAccess(bool release_reset);
  void SetTargetReset(bool hold);
  // The reset lamp: the target is held in reset.
  bool target_held_in_reset() const { return held_in_reset_; }

 private:
  workbench::AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
  bool held_in_reset_ = false;
};

}  // namespace vantix::app
