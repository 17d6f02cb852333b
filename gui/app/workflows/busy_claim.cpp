#include "gui/app/workflows/busy_claim.h"

#include "gui/app/main_window.h"

namespace vantix::app {

bool claim_busy(workbench::AppState& state, TSetupOP& window) {
  if (state.fatal_stop) return false;
  model::records::TVXPdata& pd = state.session;
  if (pd.busy) {
    window.ReportBusy();
    return false;
  }
  pd.busy = 1;
  return true;
}

}  // namespace vantix::app
