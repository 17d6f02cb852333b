// The start of every command that moves data alone, as a scope: nothing after a fatal
// start-up, the refusal while another command runs, else the session busy until the scope
// closes, on every way out.
#pragma once

#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;

class BusyClaim {
 public:
  BusyClaim(workbench::AppState& state, TSetupOP& window);
  ~BusyClaim();
  BusyClaim(const BusyClaim&) = delete;
  BusyClaim& operator=(const BusyClaim&) = delete;

  // The command may run.
  bool claimed() const { return claimed_; }

 private:
  model::records::TVXPdata& session_;
  bool claimed_ = false;
};

}  // namespace vantix::app
