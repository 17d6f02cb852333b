/*
 * Owns an EmulatorAccess built from the state's session, current file, transfer, work files, name
 * and the timing in force, and passes itself as the access user. EmulatorAccess calls the private
 * overrides, which forward to the main window's command state, boxes and emulator pages.
 */
#include "gui/app/transfer/access_bracket.h"

#include "gui/app/hidden_form.h"
#include "gui/app/main_window.h"
#include "gui/app/pages/emulator_pages.h"
#include "gui/app/transfer/dialog_transfer_user.h"
#include "gui/model/command_state.h"
#include "gui/monitor/hardware_monitor.h"

namespace vantix::app {

AccessBracket::AccessBracket(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx)
    : state_(state),
      window_(window),
      vx_(vx),
      access_({state.session, state.files.current, state.transfer, state.work_files,
               state.current_name},
              state.timing.in_force, vx, *this) {}

void AccessBracket::SetTargetReset(bool hold) {
  // The hold is recorded whichever path drives the line.
  held_in_reset_ = hold;
  // The monitor drives the line, its lamp and the tray image, and holds for one tick.
  if (const LaterForms* forms = window_.later_forms()) {
    forms->monitor.SetTargetReset(hold);
    return;
  }
  vx_.ResetTarget(state_.session, hold ? 1 : 0);
}

platform::Answer AccessBracket::Tell(const transfer::Notice& notice) {
  return show_notice(&window_, notice);
}

void AccessBracket::EmulatorsFound(bool found) {
  window_.SetCommandState(found ? model::kStateEmulatorsPresent : model::kStateNoEmulators);
}

service::PortChange AccessBracket::AnswerPortChange(const service::ServiceReport& question) {
  return window_.service_boxes().AnswerPortChange(question);
}

void AccessBracket::PortReverted() {
  window_.emulator_pages().RefreshPortControls();
}

void AccessBracket::ConfiguredSizePending(bool pending) {
  window_.emulator_pages().ShowConfiguredSizePending(pending);
}

}  // namespace vantix::app
