/*
 * Only the claim that set the session's busy flag clears it, so a refused claim never ends another
 * command's busy state.
 */
#include "gui/app/workflows/busy_claim.h"

#include "gui/app/main_window.h"

namespace vantix::app {

BusyClaim::BusyClaim(workbench::AppState& state, TSetupOP& window) : session_(state.session) {
  if (state.fatal_stop) return;
  if (session_.busy) {
    window.ReportBusy();
    return;
  }
  session_.busy = 1;
  claimed_ = true;
}

BusyClaim::~BusyClaim() {
  if (claimed_) session_.busy = 0;
}

}  // namespace vantix::app
