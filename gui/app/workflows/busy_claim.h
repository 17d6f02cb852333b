// The start of every command that moves data alone: nothing after a fatal start-up, the
// refusal while another command runs, else the busy flag set.
#pragma once

#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;

// True when the command may run; the session is busy then and the command clears it.
bool claim_busy(workbench::AppState& state, TSetupOP& window);

}  // namespace vantix::app
