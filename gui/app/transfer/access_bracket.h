// PrepareAccess, the bracket around every emulator access: the port opened and the
// emulators checked, then the target held in reset or the arbitration mode applied; at the
// end the reset released. SetTargetReset drives the reset line and the tray image.
#pragma once

#include "gui/workbench/app_state.h"
#include "gui/service/emulator_service.h"

namespace vantix::app {

class TSetupOP;

class AccessBracket {
 public:
  AccessBracket(AppState& state, TSetupOP& window, service::TVX2em& vx);

  // flag: in phases 1 and 2 the reset access (1 hold the target in reset, 0 arbitrated);
  // in phase 3 whether to release the reset. True when access may proceed.
  bool PrepareAccess(int flag, int phase);
  void SetTargetReset(bool hold);
  // The reset lamp: the target is held in reset.
  bool target_held_in_reset() const { return held_in_reset_; }

 private:
  AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
  bool held_in_reset_ = false;
};

}  // namespace vantix::app
