#include "gui/app/pages/emulator_pages.h"

#include "gui/app/main_window.h"
#include "gui/platform/dialogs.h"

namespace vantix::app {
namespace {

using platform::Beep;
using platform::Buttons;
using platform::Icon;
using platform::show_message;

// Command states of the main window: no emulators found, emulators present.
constexpr std::int32_t kStateNoEmulators = 16;
constexpr std::int32_t kStateEmulatorsPresent = 18;

QString hex3(int value) {
  return QStringLiteral("%1").arg(value, 3, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

EmulatorPages::EmulatorPages(AppState& state, TSetupOP& window, service::TVX2em& vx)
    : state_(state), window_(window), vx_(vx) {}

void EmulatorPages::Act_detectExecute() {
  records::TVXPdata& pd = state_.session;
  pd.busy = 1;
  const int found = vx_.OpenPort(pd);
  if (found <= 0) {
    window_.SetCommandState(kStateNoEmulators);
    pd.busy = 0;
    return;
  }
  window_.SetCommandState(kStateEmulatorsPresent);
  pd.status_text =
      QStringLiteral("Port #") + hex3(pd.port_address) + QStringLiteral(" Tested Successfully.");
  show_message(&window_, pd.status_text, QStringLiteral("Communication"), Icon::kInformation,
               Buttons::kOk, Beep::kDefault);
  pd.busy = 0;
  if (pd.selected_emulator < 1 || pd.selected_emulator > found) pd.selected_emulator = 1;
  const records::TVXemcfg& selected = pd.emulators[pd.selected_emulator - 1];
  if (selected.monitor_capable) vx_.SetTriggerAddress(pd);
}

void EmulatorPages::ShowEmulatorInfo() {}

bool EmulatorPages::CheckEmulatorConfig(int) {
  return true;
}

void EmulatorPages::CBemselChange() {}

void EmulatorPages::RefreshPortControls() {}

void EmulatorPages::ShowProjectOptions() {}

void EmulatorPages::SetEmulatorControlsEnabled(bool) {}

}  // namespace vantix::app
