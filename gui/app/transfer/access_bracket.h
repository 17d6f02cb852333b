// The bracket around every emulator access (gui/transfer/emulator_access.h) in the main
// window: the command states follow what the port showed, the port controls a port that
// was kept, the hardware page the size still to apply, and the reset line goes through the
// monitor, which shows it in its lamp and the tray image.
#pragma once

#include "gui/service/emulator_service.h"
#include "gui/transfer/emulator_access.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::app {

class TSetupOP;

class AccessBracket final : private transfer::AccessUser {
 public:
  AccessBracket(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx);

  // True when access may proceed (Workbench::BeginAccess, CheckAccess, EndAccess).
  bool BeginAccess(workbench::ResetAccess access) { return access_.BeginAccess(access); }
  bool CheckAccess(workbench::ResetAccess access) { return access_.CheckAccess(access); }
  bool EndAccess(bool release_reset) { return access_.EndAccess(release_reset); }
  // The emulators of the current file at their configured sizes; see EmulatorAccess.
  transfer::EmulatorAccess& emulators() { return access_; }
  // Drives the reset line and the tray image.
  void SetTargetReset(bool hold) override;
  // The reset lamp: the target is held in reset.
  bool target_held_in_reset() const { return held_in_reset_; }

 private:
  platform::Answer Tell(const transfer::Notice& notice) override;
  void EmulatorsFound(bool found) override;
  service::PortChange AnswerPortChange(const service::ServiceReport& question) override;
  void PortReverted() override;
  void ConfiguredSizePending(bool pending) override;

  workbench::AppState& state_;
  TSetupOP& window_;
  service::TVX2em& vx_;
  transfer::EmulatorAccess access_;
  bool held_in_reset_ = false;
};

}  // namespace vantix::app
