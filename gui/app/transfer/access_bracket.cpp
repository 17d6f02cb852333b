#include "gui/app/transfer/access_bracket.h"

#include "gui/app/hidden_form.h"
#include "gui/app/main_window.h"
#include "gui/app/pages/emulator_pages.h"
#include "gui/app/port_opening.h"
#include "gui/model/command_state.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/platform/checked_arithmetic.h"
#include "gui/platform/dialogs.h"

namespace vantix::app {
namespace {

using platform::checked_add;
using platform::checked_sub;

}  // namespace

AccessBracket::AccessBracket(workbench::AppState& state, TSetupOP& window, service::TVX2em& vx)
    : state_(state), window_(window), vx_(vx) {}

bool AccessBracket::EndAccess(bool release_reset) {
  if (state_.session.emulator_count == 0) {
    window_.SetCommandState(model::kStateNoEmulators);
    return false;
  }
  if (release_reset) SetTargetReset(false);
  return true;
}

bool AccessBracket::BeginAccess(workbench::ResetAccess access) {
  if (!CheckAccess(access)) return false;
  if (access == workbench::ResetAccess::kHoldInReset) {
    SetTargetReset(true);
    return true;
  }
  return vx_.ApplyArbitration(state_.session, state_.files.current) >= 0;
}

bool AccessBracket::CheckAccess(workbench::ResetAccess access) {
  model::records::TVXPdata& pd = state_.session;
  const int found = open_port(vx_, pd, window_.service_boxes());
  if (pd.port_changed) window_.emulator_pages().RefreshPortControls();
  if (pd.emulator_count == 0 || found <= 0) {
    window_.SetCommandState(model::kStateNoEmulators);
    return false;
  }
  window_.SetCommandState(model::kStateEmulatorsPresent);

  const model::records::TVXfileopt& file = state_.files.current;
  const std::int32_t last_emulator =
      checked_sub(checked_add(file.first_emulator, file.emulator_count), std::int32_t{1});
  if (last_emulator > pd.emulator_count) {
    pd.status_text = QStringLiteral("Project configured for ") + QString::number(last_emulator) +
                     QStringLiteral(" emulators.") + QStringLiteral("\r") +
                     QStringLiteral(" Only ") + QString::number(pd.emulator_count) +
                     QStringLiteral(" Emulators Available.");
    platform::show_message(&window_, pd.status_text, QStringLiteral("Size Error"),
                           platform::Icon::kInformation, platform::Buttons::kOk,
                           platform::Beep::kExclamation);
    return false;
  }
  // Plain access reconfigures the emulators without asking.
  if (!window_.CheckEmulatorConfig(access == workbench::ResetAccess::kHoldInReset ? 1 : 0)) {
    pd.status_text = QStringLiteral("Emulator Size Error");
    if (const QString& why = window_.emulator_pages().ConfigCheckFailure(); !why.isEmpty())
      pd.status_text += QStringLiteral("\r") + why;
    return false;
  }
  return true;
}

void AccessBracket::SetTargetReset(bool hold) {
  held_in_reset_ = hold;
  // The monitor drives the line, its lamp and the tray image, and holds for one tick.
  if (const LaterForms* forms = window_.later_forms()) {
    forms->monitor.SetTargetReset(hold);
    return;
  }
  vx_.ResetTarget(state_.session, hold ? 1 : 0);
}

}  // namespace vantix::app
