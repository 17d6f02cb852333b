// The monitor's three windows as the program creates and connects them (monitor, snapshot
// list, range filters), over a stand-in workbench that can raise the monitor. No port is
// opened: the suites that use it need none.
#pragma once

#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/monitor_windows.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"
#include "stand_in_workbench.h"

namespace vantix::monitor::testing {

struct MonitorWindows {
  workbench::AppState state;
  service::TVX2em vx;
  workbench::testing::StandInWorkbench workbench{state};
  THMonitor monitor{state, vx, workbench};
  TSSLform list{state, monitor, workbench};
  Tfilterform filters{state, workbench};

  MonitorWindows() {
    connect_monitor_windows(monitor, list, filters);
    workbench.name_window(workbench::Window::kMonitor, monitor);
  }
};

}  // namespace vantix::monitor::testing
